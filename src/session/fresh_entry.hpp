// The fresh entry of a sheet: the sheet a new window reaches when the inputs
// now on the sheet are entered as opening a sizing file enters them
// (EnterSizing). A cascade can leave figures that no longer follow the
// inputs (a count kept from before, the previous province's energy, old
// results beside new inputs after a failure); the computed cells whose text
// differs from the fresh entry are the stale ones. Making the sheet its
// fresh entry is the window's "Yeniden hesapla" and the tool's `recompute`.
#pragma once

#include <string>
#include <vector>

#include "calc/engine.hpp"
#include "session/inputs.hpp"

namespace gh::session {

// The inputs now on `sheet`, as EnterSizing takes them: a list cell's
// chosen item, or the text typed into it when no item is chosen; an input
// box's text when it differs from its start text. The views point into
// `texts`, which must outlive the result.
SizingInputs InputsOf(const Sheet& sheet, std::array<std::string, kInputCount>& texts);

// Makes the sheet of `engine` its fresh entry, as opening a file with these
// inputs does: EnterSizing with InputsOf; the host sees all of it.
void Recompute(Engine& engine);

// The fresh entry computed on an engine of its own, silently (no host).
class FreshEntry {
 public:
  // Enters the inputs of `sheet` afresh and returns the computed cells of
  // `sheet` whose text differs from the fresh entry, in sheet order.
  const std::vector<CellId>& Compare(const Sheet& sheet);

  const Sheet& sheet() const { return engine_.sheet(); }
  const std::vector<CellId>& stale() const { return stale_; }

 private:
  Engine engine_;
  std::array<std::string, kInputCount> texts_;
  std::vector<CellId> stale_;
};

}  // namespace gh::session
