// The fresh entry of a sheet: the sheet a new window reaches when the inputs
// now on the sheet are entered in the order opening a sizing file uses. A
// cascade can leave figures that no longer follow the inputs (a count kept
// from before, the previous province's energy, the old results beside new
// inputs after a failure); the computed cells whose text differs from the
// fresh entry are the stale ones. Making the sheet its fresh entry is the
// window's "Yeniden hesapla" and the tool's `recompute`.
#pragma once

#include <string>
#include <vector>

#include "calc/engine.hpp"
#include "cli/action.hpp"

namespace gh::cli {

// The actions that enter the inputs of `sheet` on a sheet just restarted and
// activated, in the window's order (model, province, persons, litres,
// temperature and leaving its box, occupancy January to December, design
// month, district): a list cell's chosen item is chosen, a text typed into
// a list cell (no item chosen) is typed; an input box whose text differs
// from its start text is typed over. `texts` keeps the texts the actions
// point into.
std::vector<Action> EntryActions(const Sheet& sheet, std::vector<std::string>& texts);

// Makes the sheet of `engine` its fresh entry, as opening a file with these
// inputs does: Restart, activation, EntryActions; the host sees everything.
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
  std::vector<std::string> texts_;
  std::vector<CellId> stale_;
};

}  // namespace gh::cli
