/*
 * Turns SizingInputs into the Action list a person would perform in the window, and maps a
 * District list position to its province header. A list input becomes one Choose. A typed text
 * becomes a Set that replaces the box with its first character, then a Type for the rest.
 */
#include "cli/inputs.hpp"

#include "cli/names.hpp"
#include "sheet/text.hpp"

namespace gh::cli {

namespace {

void TypeOver(std::vector<Action>& actions, CellId cell, std::string_view text) {
  // The first character's byte length goes into the Set. An empty text gives a single Set with
  // empty text, which clears the box.
  const std::size_t first = text.empty() ? 0 : SequenceLength(text);
  Action set;
  set.verb = Verb::Set;
  set.cell = cell;
  set.text = text.substr(0, first);
  actions.push_back(set);
  // Only a text longer than its first character gets a Type action.
  if (first < text.size()) {
    Action type;
    type.verb = Verb::Type;
    type.cell = cell;
    type.text = text.substr(first);
    actions.push_back(type);
  }
}

void Choose(std::vector<Action>& actions, CellId list, std::size_t index) {
  Action choose;
  choose.verb = Verb::Choose;
  choose.cell = list;
  choose.number = index;
  actions.push_back(choose);
}

}  // namespace

std::vector<Action> FillActions(const SizingInputs& inputs) {
  std::vector<Action> actions;
  if (inputs.model) Choose(actions, cell::CollectorType, *inputs.model);
  if (inputs.city) Choose(actions, cell::City, *inputs.city);
  if (inputs.persons) TypeOver(actions, cell::Persons, *inputs.persons);
  if (inputs.litres) TypeOver(actions, cell::UnitConsumption, *inputs.litres);
  if (inputs.temp) {
    TypeOver(actions, cell::DesiredTemp, *inputs.temp);
    Action leave;
    leave.verb = Verb::Leave;
    leave.cell = cell::DesiredTemp;
    actions.push_back(leave);
  }
  // col::Occupancy is indexed by month 1 to 12, while the occupancy array holds January at index
  // 0.
  for (int m = 1; m <= kMonths; ++m) {
    if (const auto& ratio = inputs.occupancy[static_cast<std::size_t>(m - 1)])
      TypeOver(actions, col::Occupancy[m], *ratio);
  }
  if (inputs.month) Choose(actions, cell::DesignMonth, *inputs.month);
  if (inputs.district) Choose(actions, cell::District, *inputs.district);
  return actions;
}

std::size_t DistrictProvince(std::size_t position) {
  // Built once, on the first call. Each item maps to the nearest header at or before it, and item
  // 0 counts as a header whatever its text: headers at 0 and 3 with districts at 1, 2, 4 and 5
  // give 0,0,0,3,3,3.
  static const std::vector<std::size_t> headers = [] {
    const auto items = Info(cell::District).items;
    std::vector<std::size_t> header(items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i)
      header[i] = i == 0 || IsUpperCaseName(items[i]) ? i : header[i - 1];
    return header;
  }();
  // `position` must be below the District list's size; it is used as an index unchecked.
  return headers[position];
}

}  // namespace gh::cli
