/*
 * Gathers the inputs now on a sheet and enters them afresh, on the sheet's own engine (Recompute)
 * or on a private one that finds differing computed cells (Compare).
 */
#include "session/fresh_entry.hpp"

namespace gh::session {

SizingInputs InputsOf(const Sheet& sheet, std::array<std::string, kInputCount>& texts) {
  SizingInputs inputs;
  for (std::size_t row = 0; row < kInputs.size(); ++row) {
    const CellId cell = kInputs[row].cell;
    const CellInfo& info = Info(cell);
    texts[row] = sheet.Text(cell);
    if (kInputs[row].kind == InputKind::List) {
      const int selected = sheet.Selected(cell);
      // A chosen item counts only while its text still matches the cell's text.
      if (selected >= 0 && info.items[static_cast<std::size_t>(selected)] == texts[row]) {
        inputs.items[row] = static_cast<std::size_t>(selected);
        continue;
      }
      if (texts[row].empty()) continue;
    } else if (texts[row] == info.startText) {
      continue;
    }
    inputs.texts[row] = texts[row];
  }
  return inputs;
}

void Recompute(Engine& engine) {
  std::array<std::string, kInputCount> texts;
  EnterSizing(engine, InputsOf(engine.sheet(), texts));
}

const std::vector<CellId>& FreshEntry::Compare(const Sheet& sheet) {
  // texts_ is a member because the inputs' views point into it.
  EnterSizing(engine_, InputsOf(sheet, texts_));
  stale_.clear();
  for (const CellInfo& info : kCells)
    if (info.entry == Entry::Computed && sheet.Text(info.id) != engine_.Text(info.id)) stale_.push_back(info.id);
  return stale_;
}

}  // namespace gh::session
