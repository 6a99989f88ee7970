// The sheet: the texts of all cells, the write procedure and failure
// containment. The rules themselves live in calc/; the sheet is handed a
// table of what runs when each cell changes and knows nothing else of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/cells.hpp"
#include "sheet/value_text.hpp"

namespace gh {

// What a message box shows: the six failure kinds and the two range messages.
enum class MessageKind : std::uint8_t {
  Conversion,
  Integer,
  ZeroDivide,
  Invalid,
  Overflow,
  Occupancy,    // "Lütfen 0-1 arası bir değer giriniz"
  Temperature,  // "Lütfen 35 ile 100 arası bir değer giriniz"
  Cascade,      // rule runs nested beyond Sheet::kMaxNesting, the innermost stopped
};

// "conversion", "integer", "zerodivide", "invalid", "overflow", "occupancy",
// "temperature", "cascade"
std::string_view MessageKindName(MessageKind kind);
MessageKind MessageKindOf(FailureKind kind);
bool IsErrorMessage(MessageKind kind);  // the six failure kinds: error box with icon

enum class Origin : std::uint8_t { User, Rule };

// A modal message: its kind, the text its box shows and, when that text
// does not quote a cell's text as it is (shortened, a line break shown as a
// blank), the whole cell text for the box's details (empty otherwise).
struct Message {
  MessageKind kind = MessageKind::Conversion;
  std::string_view text;
  std::string_view details;
};

// The side of the program that shows the sheet: the window, the scripting
// tool, a test. Every call happens synchronously inside the cascade.
class SheetHost {
 public:
  virtual ~SheetHost() = default;
  // A cell's text changed; called after the text is stored and before the
  // cell's rule runs.
  virtual void CellChanged(CellId /*cell*/, const std::string& /*text*/, Origin /*origin*/) {}
  // A modal message; returns once it has been acknowledged with OK.
  virtual void ShowMessage(const Message& /*message*/) {}
  // The temperature check puts the input focus back into `cell`.
  virtual void ReturnFocus(CellId /*cell*/) {}
};

class Sheet;

// What runs when a cell's text changes: a procedure and the month of the
// cell's row it runs for (0 outside the monthly table). Failures inside it
// propagate as RuleFailure and are contained by the sheet.
struct OnChange {
  void (*run)(Sheet& sheet, int month) = nullptr;
  int month = 0;
};
using Bindings = std::array<OnChange, kCellSlots>;

class Sheet {
 public:
  // The deepest nesting of rule runs the sheet allows. Real cascades nest
  // at most about ten deep; a run that would be nested deeper is not
  // started: it ends at once with a Cascade failure, reported like any
  // other, so that a cycle of writes cannot exhaust the stack.
  static constexpr int kMaxNesting = 64;

  // `bindings` (which must outlive the sheet) says what runs when each cell
  // changes; without it no write runs anything.
  explicit Sheet(const Bindings* bindings = nullptr, SheetHost* host = nullptr);

  void SetHost(SheetHost* host) { host_ = host; }

  // Every cell back to its start text, every list cell to position -1.
  void Reset();
  // The same, telling the host of each text that changes (as a rule's write);
  // no rule runs.
  void Restart();

  // Every function below takes any CellId. An id that is no cell reads as
  // the empty text and position -1, and writes and user changes to it are
  // ignored.
  const std::string& Text(CellId c) const { return slots_[c].text; }
  bool IsEmpty(CellId c) const { return slots_[c].text.empty(); }
  int Selected(CellId list) const { return slots_[list].selected; }

  // ParseNumber of the cell's current text. The value is kept with the
  // text until the text changes, so a text is converted at most once.
  Real Number(CellId c) const {
    const Slot& s = slots_[c];
    return s.known ? s.value : ReadNumber(c);
  }

  // The write procedure: an equal text does nothing; otherwise the text is
  // stored and, for an edit cell with a rule, the rule runs to its end before
  // the write returns. A program write to a list cell runs no rule.
  void Write(CellId c, std::string_view text);
  // Write of FormatNumber(value), formatted into the cell without a
  // temporary string.
  void WriteNumber(CellId c, Real value);

  // A change the user makes to the text of a cell (one keystroke, a paste,
  // an erase). Returns false when the text was already `text` or `c` is no
  // cell. A list cell's selected position becomes -1. The cell's rule runs
  // once.
  bool UserEdit(CellId c, std::string_view text);

  // The user picks item `index` of a list cell: text and selected position
  // are set, then the rule runs once (also when the item was already
  // chosen). False, and nothing happens, when `list` is no list cell or
  // `index` no item of it.
  bool UserChoose(CellId list, int index);

  // Runs `c`'s rule as one contained unit: a failure ends only this run and
  // is shown as an error message.
  void RunRule(CellId c);

  // Runs any procedure as a contained unit (activation, the exit check, a
  // rule): a RuleFailure ends it and is reported. The nesting count is
  // restored however the procedure ends; any other exception passes on.
  template <typename F>
  void RunContained(F&& f) {
    const Nesting nesting(*this);
    try {
      if (depth_ > kMaxNesting) [[unlikely]]
        Fail(FailureKind::Cascade);
      f();
    } catch (const RuleFailure& failure) {
      Report(failure);
    }
  }

  // Shows a range message through the host.
  void ShowMessage(MessageKind kind, std::string_view text);
  void ReturnFocus(CellId c);

  // Nesting of rule runs in progress, and the deepest seen since the last
  // ResetDepthRecord().
  int depth() const { return depth_; }
  int max_depth() const { return max_depth_; }
  void ResetDepthRecord() { max_depth_ = depth_; }
  std::uint64_t rule_runs() const { return rule_runs_; }

 private:
  class Nesting {
   public:
    explicit Nesting(Sheet& sheet) : sheet_(sheet) {
      ++sheet_.rule_runs_;
      if (++sheet_.depth_ > sheet_.max_depth_) sheet_.max_depth_ = sheet_.depth_;
    }
    ~Nesting() { --sheet_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Sheet& sheet_;
  };

  enum class Kind : std::uint8_t { None, Edit, List };

  // One cell, or an id that is no cell (kind None, text always empty). The
  // value is ParseNumber(text) while `known`.
  struct Slot {
    std::string text;
    mutable Real value = 0;
    int selected = -1;
    Kind kind = Kind::None;
    mutable bool known = false;
  };

  Real ReadNumber(CellId c) const;
  void RunBound(CellId c);  // RunRule of a cell
  // Stores a changed text; its value is not known yet.
  void Store(Slot& slot, std::string_view text);
  // What follows a program write that changed a text: the host hears of
  // it, then the cell's rule runs (not for a list cell).
  void AfterWrite(CellId c, Kind kind);
  void Report(const RuleFailure& failure);
  void Changed(CellId c, Origin origin);

  // One slot for every value a CellId can take.
  std::array<Slot, 256> slots_{};
  const Bindings* bindings_ = nullptr;
  SheetHost* host_ = nullptr;
  int depth_ = 0;
  int max_depth_ = 0;
  std::uint64_t rule_runs_ = 0;
};

}  // namespace gh
