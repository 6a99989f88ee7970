// What the scripting tool prints: JSON texts and the sheet as a person reads it.
#pragma once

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

// A text for a terminal line: control characters shown as \t, \r, \xNN.
std::string Visible(std::string_view text);

// The header figures with their labels, the twelve-month table with month
// names and column headings, the totals row and the footer.
std::string RenderSheet(const Engine& engine);

// The sized installation: the twelve-month table with its headings and
// totals row, then the header figures and the footer with their labels.
std::string RenderSizing(const Engine& engine);

// The sized installation as CSV for a Turkish-locale spreadsheet: fields
// separated by ';', texts as the cells hold them (decimal comma), lines
// ended by CR LF, a field quoted (RFC 4180) when it holds ';', '"' or a line
// break or begins or ends with a blank. A heading row (AYLAR and the column
// headings), the twelve month rows, the totals row (TOPLAM in the first
// field), an empty line, then one "label;text" row per figure.
std::string RenderSizingCsv(const Engine& engine);

}  // namespace gh::cli
