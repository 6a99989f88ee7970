// The binding of the on-change rules to their cells (calc/rules.cpp).
#pragma once

#include "sheet/sheet.hpp"

namespace gh {

// What runs when each cell changes, for Sheet.
const Bindings& RuleBindings();

}  // namespace gh
