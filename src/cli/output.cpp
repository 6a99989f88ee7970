/*
 * Formats the sheet's cells, list selections, economic figures and sizing comparisons as JSON
 * fragments, CSV rows and aligned text blocks for the scripting tool's outputs. The Append
 * functions write into a string the caller owns, so one can nest inside another: AppendOptionsJson
 * calls AppendEconomicsJson for an option that has economics. The Csv and Text functions return
 * whole blocks that begin with an empty line, ready to follow other output. JSON keys come from
 * cell control names and figure keys. Text columns are aligned by code-point count, and JSON
 * numbers are rounded to two decimals.
 */
#include "cli/output.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "session/texts.hpp"
#include "sheet/report.hpp"
#include "sheet/text.hpp"

namespace gh::cli {

// Walks kCells in table order, so the keys keep the sheet's order. The `first` flag puts a comma
// before every entry but the first, and an empty table gives "{}". Each value is the sheet's
// current text for that cell.
void AppendCellsJson(std::string& out, const Sheet& sheet) {
  out += '{';
  bool first = true;
  for (const CellInfo& info : kCells) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, info.control);
    out += ':';
    AppendJsonString(out, sheet.Text(info.id));
  }
  out += '}';
}

void AppendSelectedJson(std::string& out, const Sheet& sheet) {
  out += '{';
  bool first = true;
  // Each value is the sheet's selected index written with std::to_string, so a negative selection
  // comes out as a negative JSON number.
  for (const CellId list : kListCells) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, Info(list).control);
    out += ':';
    out += std::to_string(sheet.Selected(list));
  }
  out += '}';
}

void AppendCellListJson(std::string& out, std::span<const CellId> cells) {
  out += '[';
  // Commas go only between entries, so an empty span gives "[]".
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    AppendJsonString(out, Info(cells[i]).control);
  }
  out += ']';
}

namespace {

// A JSON number rounded to 2 decimals, without trailing zeros ("1234.5",
// "-12", "0"); null when none or not finite.
void AppendJsonNumber(std::string& out, const std::optional<double>& value) {
  // JSON has no literal for NaN or infinity, so those are written as null, the same as a missing
  // value.
  if (!value || !std::isfinite(*value)) {
    out += "null";
    return;
  }
  const std::string fixed = session::FormatFixed(*value, 2);
  if (fixed.empty()) {
    out += "null";
    return;
  }
  // Trailing zeros and then a bare point are cut off, so "1234.50" becomes "1234.5" and "12.00"
  // becomes "12". A small negative value that rounds to "-0.00" ends up as "-0", which is written
  // as "0".
  std::string_view text(fixed);
  while (text.ends_with('0')) text.remove_suffix(1);
  if (text.ends_with('.')) text.remove_suffix(1);
  if (text == "-0") text = "0";
  out += text;
}

}  // namespace

void AppendEconomicsJson(std::string& out, const session::Economics& economics) {
  out += '{';
  bool first = true;
  // The member pointer figure.value picks each figure out of Economics, so the JSON order and keys
  // follow kEconomicFigures.
  for (const session::EconomicFigure& figure : session::kEconomicFigures) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, figure.jsonKey);
    out += ':';
    AppendJsonNumber(out, economics.*figure.value);
    // Comparing member pointers finds the fuelSaved figure wherever it sits in the table, so
    // "fuel_unit" always follows it directly. The unit is null when no fuel is set.
    if (figure.value == &session::Economics::fuelSaved) {
      out += R"(,"fuel_unit":)";
      if (economics.fuel)
        AppendJsonString(out, session::FuelInfoOf(*economics.fuel).plainUnit);
      else
        out += "null";
    }
  }
  out += '}';
}

namespace {

// Neither a caption nor a unit needs quoting in CSV, and none begins like a
// formula; the texts are numbers or "—". So the rows are written as they
// are: a negative figure stays a number for the spreadsheet.
constexpr bool PlainCsv(std::string_view text) {
  // Refuses the CSV separator ';', a quote, CR, LF and tab anywhere, and '=', '+', '-', '@' or a
  // space as the first character.
  return text.find_first_of(";\"\r\n\t") == std::string_view::npos &&
         (text.empty() || std::string_view("=+-@ ").find(text.front()) == std::string_view::npos);
}
// Checked at compile time: a caption or unit added to the tables that would need quoting stops the
// build instead of producing a broken row.
static_assert([] {
  for (const session::EconomicFigure& figure : session::kEconomicFigures)
    if (!PlainCsv(figure.caption) || !PlainCsv(figure.unit)) return false;
  for (const session::FuelInfo& fuel : session::kFuels)
    if (!PlainCsv(fuel.unit)) return false;
  return true;
}());

}  // namespace

std::string EconomicsCsv(const session::Economics& economics) {
  // The leading CRLF is the empty line that separates these rows from the rows before them. Each
  // figure then gets one "caption;text;unit" row ending in CRLF.
  std::string out = "\r\n";
  for (const session::EconomicFigure& figure : session::kEconomicFigures) {
    out += figure.caption;
    out += ';';
    out += session::FigureText(figure, economics);
    out += ';';
    out += session::FigureUnit(figure, economics);
    out += "\r\n";
  }
  return out;
}

std::string EconomicsText(const session::Economics& economics) {
  constexpr std::size_t kIndent = 2, kGap = 2;
  struct Line {
    std::string_view caption;
    std::string text, unit;
  };
  std::vector<Line> lines;
  std::size_t captionWidth = 0, textWidth = 0;
  // First pass: collect each line and track the widest caption and the widest text, counted in
  // code points so that letters such as "İ" count once.
  for (const session::EconomicFigure& figure : session::kEconomicFigures) {
    Line line{figure.caption, session::FigureText(figure, economics), session::FigureUnit(figure, economics)};
    captionWidth = std::max(captionWidth, CodePointCount(line.caption));
    textWidth = std::max(textWidth, CodePointCount(line.text));
    lines.push_back(std::move(line));
  }
  std::string out = "\nEKONOMİ\n";
  for (const Line& line : lines) {
    out.append(kIndent, ' ');
    out += line.caption;
    // Captions are left-aligned and texts right-aligned. With captionWidth 20, a 15-point caption,
    // textWidth 8 and a 5-point text, 5 + 2 + 3 = 10 spaces are written. Both widths are maxima,
    // so the unsigned subtraction never goes below zero.
    out.append(captionWidth - CodePointCount(line.caption) + kGap + textWidth - CodePointCount(line.text), ' ');
    out += line.text;
    if (!line.unit.empty() && line.text != "—") {  // no unit beside "none"
      out += ' ';
      out += line.unit;
    }
    out += '\n';
  }
  return out;
}

namespace {

// A row's caption with its unit: "Yıllık tasarruf (ilk yıl) (TL)".
std::string CaptionWithUnit(const session::ComparisonRow& row) {
  std::string caption = row.caption;
  // A row without a unit keeps its bare caption.
  if (row.unit.empty()) return caption;
  caption += " (";
  caption += row.unit;
  caption += ')';
  return caption;
}

}  // namespace

void AppendOptionsJson(std::string& out, const session::Comparison& comparison,
                       const std::vector<session::SizingOption>& options) {
  out += '[';
  // Column 0 of the comparison is the current sizing, so options[i] pairs with columns[i + 1]. The
  // loop stops at whichever of the two runs out first.
  for (std::size_t i = 0; i < options.size() && i + 1 < comparison.columns.size(); ++i) {
    const session::SizingOption& option = options[i];
    const session::ComparedColumn& column = comparison.columns[i + 1];
    if (i > 0) out += ',';
    out += R"({"name":)";
    AppendJsonString(out, option.name);
    out += R"(,"recommended":)";
    out += column.recommended ? "true" : "false";
    out += R"(,"inputs":{)";
    for (const std::size_t row : session::kOptionInputRows) {
      AppendJsonString(out, session::kInputs[row].fileKey);
      out += ':';
      const auto& item = option.Item(row);
      // A list input is written as the text of the option's chosen item, or "" when none is
      // chosen. Any other input is written as the option's typed text.
      AppendJsonString(out, session::kInputs[row].kind != session::InputKind::List ? std::string_view(option.Text(row))
                            : item ? Info(session::kInputs[row].cell).items[*item]
                                   : std::string_view());
      // Every input row ends with a comma, because the price is always appended after the rows as
      // the last key of "inputs".
      out += ',';
    }
    AppendJsonString(out, session::kEconomicInputs[session::econ::Price].fileKey);
    out += ':';
    AppendJsonString(out, option.price);
    out += R"(},"cells":{)";
    // column.cells is indexed in step with kComparedCells, so each value sits under its cell's
    // control name.
    for (std::size_t c = 0; c < session::kComparedCells.size(); ++c) {
      if (c > 0) out += ',';
      AppendJsonString(out, Info(session::kComparedCells[c]).control);
      out += ':';
      AppendJsonString(out, column.cells[c]);
    }
    out += R"(},"surplus_months":[)";
    for (std::size_t m = 0; m < column.surplusMonths.size(); ++m)
      {
      if (m > 0) out += ',';
      out += std::to_string(column.surplusMonths[m]);
    }
    out += ']';
    // The economics object appears only when the column's economics has a fuel. Otherwise the key
    // is left out.
    if (column.economics.values.fuel) {
      out += R"(,"economics":)";
      AppendEconomicsJson(out, column.economics);
    }
    out += '}';
  }
  out += ']';
}

// The table is written transposed. The heading row holds "Seçenek" and the row captions, then each
// comparison column becomes one CSV row whose field c + 1 comes from each row's texts.
std::string ComparisonCsv(const session::Comparison& comparison) {
  std::string out = "\r\n";
  std::vector<std::string> heading{"Seçenek"};
  for (const session::ComparisonRow& row : comparison.rows) heading.push_back(CaptionWithUnit(row));
  const auto row = [&](const std::vector<std::string>& fields) {
    // The views point into `fields`, which lives until AppendCsvRow returns.
    const std::vector<std::string_view> views(fields.begin(), fields.end());
    AppendCsvRow(out, views);
  };
  row(heading);
  for (std::size_t c = 0; c < comparison.columns.size(); ++c) {
    std::vector<std::string> fields{comparison.columns[c].name};
    for (const session::ComparisonRow& r : comparison.rows) fields.push_back(r.texts[c]);
    row(fields);
  }
  return out;
}

std::string ComparisonText(const session::Comparison& comparison) {
  constexpr std::size_t kIndent = 2, kGap = 2;
  const std::size_t columns = comparison.columns.size();
  std::vector<std::vector<std::string>> lines;  // caption, then a text a column
  // The empty first name is the corner cell above the captions, so every line has columns + 1
  // entries.
  std::vector<std::string> names{""};
  for (const session::ComparedColumn& column : comparison.columns) {
    std::string name = column.name;
    if (column.recommended) {
      name += " (";
      name += session::text::kRecommended;
      name += ')';
    }
    names.push_back(std::move(name));
  }
  lines.push_back(names);
  for (const session::ComparisonRow& row : comparison.rows) {
    std::vector<std::string> line{CaptionWithUnit(row)};
    for (std::size_t c = 0; c < columns; ++c)
    {
      std::string text = row.texts[c];
      // The best value of a row gets the best mark after its text, and that mark counts toward the
      // column width.
      if (row.best[c]) {
        text += ' ';
        text += session::text::kBestMark;
      }
      line.push_back(std::move(text));
    }
    lines.push_back(std::move(line));
  }
  std::vector<std::size_t> widths(columns + 1, 0);
  for (const auto& line : lines)
    for (std::size_t c = 0; c <= columns; ++c) widths[c] = std::max(widths[c], CodePointCount(line[c]));
  std::string out = "\nSEÇENEKLER\n";
  for (const auto& line : lines) {
    std::string text(kIndent, ' ');
    text += line[0];
    // The caption column is padded on the right, and every later column is padded on the left
    // after the gap, which right-aligns the values under their names.
    text.append(widths[0] - CodePointCount(line[0]), ' ');
    for (std::size_t c = 1; c <= columns; ++c) {
      text.append(kGap + widths[c] - CodePointCount(line[c]), ' ');
      text += line[c];
    }
    out += text;
    out += '\n';
  }
  // The notes follow after an empty line, each indented two spaces like the table. No empty line
  // is written when there are no notes.
  if (!comparison.notes.empty()) out += '\n';
  for (const std::string& note : comparison.notes) {
    out += "  ";
    out += note;
    out += '\n';
  }
  return out;
}

}  // namespace gh::cli
