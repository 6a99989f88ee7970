/*
 * User actions are checked here and passed to the sheet, whose writes start the bound rules'
 * cascades; Activate and Leave run their single rule inside RunContained.
 */
#include "calc/engine.hpp"

#include "calc/rules.hpp"
#include "calc/steps.hpp"
#include "sheet/text.hpp"

namespace gh {

Engine::Engine(SheetHost* host) : sheet_(&RuleBindings(), host) {}

void Engine::Activate() {
  sheet_.RunContained([&] { ActivationReset(sheet_); });
}

bool Engine::Choose(CellId list, int index) { return sheet_.UserChoose(list, index); }

bool Engine::Edit(CellId input, std::string_view text) {
  if (!IsInputCell(input) || FirstInvalidByte(text) != std::string_view::npos ||
      CodePointCount(text, kMaxCellText + 1) > kMaxCellText)
    return false;
  sheet_.UserEdit(input, text);
  return true;
}

bool Engine::Leave(CellId input) {
  if (!IsInputCell(input)) return false;
  // Only DesiredTemp has a leave rule; other input cells are accepted and run nothing.
  if (input == cell::DesiredTemp) sheet_.RunContained([&] { TemperatureCheck(sheet_); });
  return true;
}

}  // namespace gh
