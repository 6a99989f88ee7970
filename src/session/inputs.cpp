/*
 * Turns SizingInputs into the steps a person would take, in kInputs order, and plays them on a
 * restarted engine. Other helpers find an input's row and read back the inputs' current state.
 */
#include "session/inputs.hpp"

#include "sheet/report.hpp"
#include "sheet/text.hpp"

namespace gh::session {

namespace {

void TypeOver(std::vector<Action>& actions, CellId cell, std::string_view text) {
  // The first character sets the box: "12,5" gives Set "1", then Type "2,5". An empty text still
  // gives one Set with "", which clears the box.
  const std::size_t first = text.empty() ? 0 : SequenceLength(text);
  Action set;
  set.verb = Verb::Set;
  set.cell = cell;
  set.text = text.substr(0, first);
  actions.push_back(set);
  if (first < text.size()) {
    Action type;
    type.verb = Verb::Type;
    type.cell = cell;
    type.text = text.substr(first);
    actions.push_back(type);
  }
}

}  // namespace

std::string Caption(const InputInfo& input) { return CellTitle(input.cell); }

std::string_view DefaultText(const InputInfo& input) { return Info(input.cell).startText; }

std::optional<std::size_t> InputRow(CellId cell) {
  for (std::size_t row = 0; row < kInputs.size(); ++row)
    if (kInputs[row].cell == cell) return row;
  return std::nullopt;
}

std::vector<Action> FillActions(const SizingInputs& inputs) {
  std::vector<Action> actions;
  for (std::size_t row = 0; row < kInputs.size(); ++row) {
    const InputInfo& input = kInputs[row];
    if (input.kind == InputKind::List) {
      // With no item chosen, only a typed text is entered; with neither, the list is left
      // untouched.
      if (!inputs.items[row]) {
        // A text typed into the list, no item chosen: typed as it was.
        if (inputs.texts[row]) TypeOver(actions, input.cell, *inputs.texts[row]);
        continue;
      }
      Action choose;
      choose.verb = Verb::Choose;
      choose.cell = input.cell;
      choose.number = *inputs.items[row];
      actions.push_back(choose);
      continue;
    }
    if (!inputs.texts[row]) continue;
    TypeOver(actions, input.cell, *inputs.texts[row]);
    // Leave follows the typing so that the box's check on leaving runs, as it does for a person.
    if (input.kind == InputKind::TypedThenLeft) {
      Action leave;
      leave.verb = Verb::Leave;
      leave.cell = input.cell;
      actions.push_back(leave);
    }
  }
  return actions;
}

void EnterSizing(Engine& engine, const SizingInputs& inputs) {
  engine.Restart();
  // Activation comes after the restart and before any input, as when the window opens.
  engine.Activate();
  std::string scratch;
  // One scratch string is shared by every action.
  for (const Action& action : FillActions(inputs)) Perform(engine, action, scratch);
}

InputsState InputsNow(const Engine& engine) {
  InputsState state;
  for (std::size_t row = 0; row < kInputs.size(); ++row) {
    state.texts[row] = engine.Text(kInputs[row].cell);
    // Non-list inputs record -1, so InputsState compares only their texts.
    state.chosen[row] = kInputs[row].kind == InputKind::List ? engine.Selected(kInputs[row].cell) : -1;
  }
  return state;
}

}  // namespace gh::session
