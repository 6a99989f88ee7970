// The binding of the on-change rules to their cells (calc/rules.cpp).
#pragma once

#include <string>

#include "sheet/sheet.hpp"

namespace gh {

// What runs when each cell changes, for Sheet.
const Bindings& RuleBindings();

// The name of the rule a change of `c` runs ("Edit42Change"), or "" when a
// change of `c` runs nothing.
std::string RuleName(CellId c);

}  // namespace gh
