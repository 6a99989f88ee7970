#include "cli/output.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "sheet/text.hpp"

namespace gh::cli {

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    // Copy the longest run that needs no escaping in one go.
    std::size_t j = i;
    while (j < text.size()) {
      const auto b = static_cast<unsigned char>(text[j]);
      if (b < 0x20 || b == '"' || b == '\\') break;
      if (b < 0x80) {
        ++j;
        continue;
      }
      const std::size_t len = SequenceLength(text.substr(j));
      if (len == 0 || IsInvisibleFormat(CodePointAt(text.substr(j), len))) break;
      j += len;
    }
    out.append(text.substr(i, j - i));
    if (j == text.size()) break;
    const auto b = static_cast<unsigned char>(text[j]);
    // An invisible format character stands escaped (its value the same).
    if (const std::size_t len = b >= 0x80 ? SequenceLength(text.substr(j)) : 0; len > 0) {
      const char32_t c = CodePointAt(text.substr(j), len);
      char buf[16];
      if (c > 0xFFFF)
        std::snprintf(buf, sizeof buf, "\\u%04x\\u%04x", 0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF));
      else
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
      i = j + len;
      continue;
    }
    switch (b) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (b < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", b);
          out += buf;
        } else {
          out += "\\ufffd";  // a byte outside well-formed UTF-8
        }
    }
    i = j + 1;
  }
  out += '"';
}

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
  if (!value || !std::isfinite(*value)) {
    out += "null";
    return;
  }
  const std::string fixed = session::FormatFixed(*value, 2);
  if (fixed.empty()) {
    out += "null";
    return;
  }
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
  for (const session::EconomicFigure& figure : session::kEconomicFigures) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, figure.jsonKey);
    out += ':';
    AppendJsonNumber(out, economics.*figure.value);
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
  return text.find_first_of(";\"\r\n\t") == std::string_view::npos &&
         (text.empty() || std::string_view("=+-@ ").find(text.front()) == std::string_view::npos);
}
static_assert([] {
  for (const session::EconomicFigure& figure : session::kEconomicFigures)
    if (!PlainCsv(figure.caption) || !PlainCsv(figure.unit)) return false;
  for (const session::FuelInfo& fuel : session::kFuels)
    if (!PlainCsv(fuel.unit)) return false;
  return true;
}());

}  // namespace

std::string EconomicsCsv(const session::Economics& economics) {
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

}  // namespace gh::cli
