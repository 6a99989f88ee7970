// Everything a sheet holds, for comparing two sheets: the texts of all cells
// and the chosen item of each list.
#pragma once

#include <string>
#include <vector>

#include "calc/engine.hpp"
#include "sheet/text.hpp"

namespace gh::test {

struct SheetState {
  std::vector<std::string> texts;  // in the order of kCells
  std::vector<int> selected;       // in the order of kListCells
  bool operator==(const SheetState&) const = default;
};

inline SheetState StateOf(const Engine& engine) {
  SheetState s;
  for (const CellInfo& c : kCells) s.texts.push_back(engine.Text(c.id));
  for (const CellId list : kListCells) s.selected.push_back(engine.Selected(list));
  return s;
}

// The cells and chosen items in which two sheets differ, one a line.
inline std::string Differences(const SheetState& a, const SheetState& b) {
  std::string out;
  for (std::size_t i = 0; i < kCells.size(); ++i)
    if (a.texts[i] != b.texts[i])
      out += std::string(kCells[i].control) + ": " + Quoted(a.texts[i]) + " vs " + Quoted(b.texts[i]) + "\n";
  for (std::size_t i = 0; i < kListCells.size(); ++i)
    if (a.selected[i] != b.selected[i])
      out += std::string(Info(kListCells[i]).control) + " position " + std::to_string(a.selected[i]) + " vs " +
             std::to_string(b.selected[i]) + "\n";
  return out;
}

}  // namespace gh::test
