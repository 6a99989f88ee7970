// The sizing engine: a sheet with every rule bound, and the user actions that
// start cascades. The window and the scripting tool drive the program only
// through this class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/sheet.hpp"

namespace gh {

class Engine {
 public:
  explicit Engine(SheetHost* host = nullptr);

  void SetHost(SheetHost* host) { sheet_.SetHost(host); }

  const Sheet& sheet() const { return sheet_; }
  const std::string& Text(CellId c) const { return sheet_.Text(c); }
  int Selected(CellId list) const { return sheet_.Selected(list); }

  // The window becomes active: FormActivate.
  void Activate();

  // Every cell back to its start text and no item chosen, as when the
  // program starts; the host is told of each text that changes, no rule
  // runs. (Opening a sizing file starts from here.)
  void Restart() { sheet_.Restart(); }

  // The user actions below check their arguments: a call no user could
  // make is refused, returns false and changes nothing. Otherwise they
  // return true.

  // The user picks item `index` of list cell `list` (0-based). Refused when
  // `list` is no list cell or `index` no item of it.
  bool Choose(CellId list, int index);

  // One change of an input cell's text by the user (a keystroke, an erase,
  // a paste over the whole text); `input` is an input edit cell or a list
  // cell. Nothing happens when the text is unchanged. Refused for any other
  // id, and for a text that is not valid UTF-8 or longer than kMaxCellText
  // code points.
  bool Edit(CellId input, std::string_view text);

  // The input focus leaves `input` for another control of the window
  // (Edit5Exit for DesiredTemp; nothing for the other cells). Refused when
  // `input` is not an input cell.
  bool Leave(CellId input);

  // Rule runs since the engine was made, the nesting of the runs in
  // progress, and the deepest nesting since the last ResetDepthRecord().
  std::uint64_t rule_runs() const { return sheet_.rule_runs(); }
  int depth() const { return sheet_.depth(); }
  int max_depth() const { return sheet_.max_depth(); }
  void ResetDepthRecord() { sheet_.ResetDepthRecord(); }

 private:
  Sheet sheet_;
};

}  // namespace gh
