// The scripting tool's JSON texts, and the economic figures in its outputs.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/comparison.hpp"
#include "session/economics.hpp"
#include "session/json.hpp"
#include "sheet/sheet.hpp"

namespace gh::cli {

using session::AppendJsonString;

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

// [{"name", "recommended", "inputs": {"model", "persons", "litres", "temp",
// "month", "price"}, "cells": {the compared cells by control name},
// "surplus_months": [1 … 12], "economics": {as AppendEconomicsJson}}, …]:
// the options of a comparison (its columns after the current sizing).
void AppendOptionsJson(std::string& out, const session::Comparison& comparison,
                       const std::vector<session::SizingOption>& options);

// The CSV rows after the others: an empty line, a heading row ("Seçenek"
// and each row's caption with its unit), then one row a column of the
// comparison, the current sizing first.
std::string ComparisonCsv(const session::Comparison& comparison);

// The block after the default output: an empty line, "SEÇENEKLER", the
// comparison with a column a sizing (the best of a row marked), its notes.
std::string ComparisonText(const session::Comparison& comparison);

}  // namespace gh::cli
