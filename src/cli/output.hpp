// The scripting tool's JSON texts.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "calc/engine.hpp"

namespace gh::cli {

// Appends `text` as a JSON string literal (quotes included). Quotes,
// backslashes and control characters are escaped; a byte that is not part of
// well-formed UTF-8 becomes U+FFFD, so the result is always valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

// {"Edit1":"…", … all 163 cells in sheet order}
void AppendCellsJson(std::string& out, const Engine& engine);
// {"ComboBox1":N,"COMBOBOX2":N,"ComboBox3":N,"ComboBox5":N}
void AppendSelectedJson(std::string& out, const Engine& engine);
// ["Edit117", …] the cells' control names in the given order; [] when none
void AppendCellListJson(std::string& out, std::span<const CellId> cells);

}  // namespace gh::cli
