#include "calc/engine.hpp"

#include "calc/rules.hpp"
#include "calc/steps.hpp"

namespace gh {

Engine::Engine(SheetHost* host) : sheet_(&RuleBindings(), host) {}

void Engine::Activate() {
  sheet_.RunContained([&] { ActivationReset(sheet_); });
}

void Engine::Choose(CellId list, int index) { sheet_.UserChoose(list, index); }

void Engine::Edit(CellId input, std::string_view text) { sheet_.UserEdit(input, text); }

void Engine::Leave(CellId input) {
  if (input == cell::DesiredTemp) sheet_.RunContained([&] { TemperatureCheck(sheet_); });
}

}  // namespace gh
