// What the tool suggests for a misspelt option, action or control name.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sheet/cells.hpp"

namespace gh::cli {

// The text with the ASCII capitals A-Z made small, as code points (for
// names that are plain ASCII words: control names, actions).
std::u32string AsciiFolded(std::string_view text);

// What to suggest for a name that is none of `names` (ASCII words): the one
// that differs only in letter case, else those a slip of a letter or two
// away, closest first, at most four, as a sentence to append to a refusal
// ("; did you mean --city?"), or empty when none comes close.
std::string NameHint(std::string_view name, std::span<const std::string_view> names);

// What to suggest for a control name that names no cell, among the cells
// `fits` accepts: the one cell whose name differs only in letter case
// ("combobox2" → COMBOBOX2), else the cells a slip of a letter or two away,
// closest first, at most four. As a sentence to append to a refusal
// ("; did you mean COMBOBOX2?"), or empty when no cell comes close.
std::string CellNameHint(std::string_view name, bool (*fits)(CellId));

}  // namespace gh::cli
