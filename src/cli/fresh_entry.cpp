/*
 * Rebuilds a sheet's results by replaying its inputs as user actions. EntryActions walks the
 * inputs in the window's order and emits Set, Type, Choose or Leave actions whose texts live in
 * the caller's vector. Recompute replays them on the same engine; FreshEntry::Compare replays them
 * on its own engine, then lists each computed cell whose text differs from the given sheet.
 */
#include "cli/fresh_entry.hpp"

#include <array>

#include "sheet/text.hpp"

namespace gh::cli {

namespace {

// The inputs in the window's order; the temperature box is left after it is
// typed.
constexpr std::array<CellId, 19> kEntryOrder{
    cell::CollectorType, cell::City,        cell::Persons,     cell::UnitConsumption, cell::DesiredTemp,
    col::Occupancy[1],   col::Occupancy[2], col::Occupancy[3], col::Occupancy[4],     col::Occupancy[5],
    col::Occupancy[6],   col::Occupancy[7], col::Occupancy[8], col::Occupancy[9],     col::Occupancy[10],
    col::Occupancy[11],  col::Occupancy[12], cell::DesignMonth, cell::District};

// Typed over the box's text as it stands: the first character replaces it,
// every further one is a keystroke at the end.
void TypeOver(std::vector<Action>& actions, CellId cell, std::string_view text) {
  // First is the byte length of the first UTF-8 sequence: "45" becomes Set "4" then Type "5", and
  // an empty text becomes a lone Set of "".
  const std::size_t first = text.empty() ? 0 : SequenceLength(text);
  Action set;
  set.verb = Verb::Set;
  set.cell = cell;
  set.text = text.substr(0, first == 0 ? text.size() : first);
  actions.push_back(set);
  if (set.text.size() < text.size()) {
    Action type;
    type.verb = Verb::Type;
    type.cell = cell;
    type.text = text.substr(set.text.size());
    actions.push_back(type);
  }
}

}  // namespace

std::vector<Action> EntryActions(const Sheet& sheet, std::vector<std::string>& texts) {
  texts.clear();
  texts.reserve(kEntryOrder.size());  // the actions point into them: no reallocation
  std::vector<Action> actions;
  for (const CellId cell : kEntryOrder) {
    const CellInfo& info = Info(cell);
    const std::string& text = sheet.Text(cell);
    if (info.kind == CellKind::List) {
      const int selected = sheet.Selected(cell);
      // A choice is replayed only while the chosen item still reads as the cell's text; otherwise
      // a non-empty text is typed, and an empty unchosen list needs nothing.
      if (selected >= 0 && info.items[static_cast<std::size_t>(selected)] == text) {
        Action choose;
        choose.verb = Verb::Choose;
        choose.cell = cell;
        choose.number = static_cast<std::uint64_t>(selected);
        actions.push_back(choose);
      } else if (!text.empty()) {
        TypeOver(actions, cell, texts.emplace_back(text));
      }
      continue;
    }
    // Restart already puts this text back.
    if (text == info.startText) continue;
    TypeOver(actions, cell, texts.emplace_back(text));
    // Leaving the box runs the temperature check, as moving on in the window does.
    if (cell == cell::DesiredTemp) {
      Action leave;
      leave.verb = Verb::Leave;
      leave.cell = cell;
      actions.push_back(leave);
    }
  }
  return actions;
}

void Recompute(Engine& engine) {
  std::vector<std::string> texts;
  // The actions are built before Restart because they read this engine's own sheet; texts keeps
  // their strings alive during the replay.
  const std::vector<Action> actions = EntryActions(engine.sheet(), texts);
  engine.Restart();
  engine.Activate();
  std::string scratch;
  for (const Action& action : actions) Perform(engine, action, scratch);
}

const std::vector<CellId>& FreshEntry::Compare(const Sheet& sheet) {
  const std::vector<Action> actions = EntryActions(sheet, texts_);
  engine_.Restart();
  engine_.Activate();
  std::string scratch;
  for (const Action& action : actions) Perform(engine_, action, scratch);
  stale_.clear();
  for (const CellInfo& info : kCells)
    if (info.entry == Entry::Computed && sheet.Text(info.id) != engine_.Text(info.id)) stale_.push_back(info.id);
  return stale_;
}

}  // namespace gh::cli
