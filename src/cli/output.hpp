// The scripting tool's JSON texts, and the economic figures in its outputs.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "session/economics.hpp"
#include "sheet/sheet.hpp"

namespace gh::cli {

// Appends `text` as a JSON string literal (quotes included). Quotes,
// backslashes and control characters are escaped; a byte that is not part of
// well-formed UTF-8 becomes U+FFFD, so the result is always valid JSON.
void AppendJsonString(std::string& out, std::string_view text);

// {"Edit1":"…", … all 163 cells in sheet order}
void AppendCellsJson(std::string& out, const Sheet& sheet);
// {"ComboBox1":N,"COMBOBOX2":N,"ComboBox3":N,"ComboBox5":N}
void AppendSelectedJson(std::string& out, const Sheet& sheet);
// ["Edit117", …] the cells' control names in the given order; [] when none
void AppendCellListJson(std::string& out, std::span<const CellId> cells);

// {"demand_kwh":N, …} the figures of session::kEconomicFigures under their
// JSON keys, in their order, "fuel_unit" ("m3", "kWh", "kg") after
// "fuel_saved"; each a JSON number rounded to 2 decimals, or null when it
// is none (or too large to be a number).
void AppendEconomicsJson(std::string& out, const session::Economics& economics);

// The CSV rows after the sized installation's: an empty line, then
// "caption;text;unit" for each figure, the text in Turkish writing ("—"
// when none).
std::string EconomicsCsv(const session::Economics& economics);

// The block after the default output: an empty line, "EKONOMİ", then each
// figure's caption, text (right-aligned) and unit (none beside "—"), the
// captions indented under the heading.
std::string EconomicsText(const session::Economics& economics);

}  // namespace gh::cli
