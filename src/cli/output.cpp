#include "cli/output.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "cli/utf8.hpp"

namespace gh::cli {

namespace {

constexpr std::array<CellId, 4> kListCells{cell::CollectorType, cell::City, cell::DesignMonth,
                                           cell::District};

// Texts longer than this do not widen their column; they overflow it.
constexpr std::size_t kWidestAligned = 40;

std::size_t Width(std::string_view text) { return CodePointCount(text); }

void Pad(std::string& out, std::size_t n) { out.append(n, ' '); }

void AppendLeft(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  const std::size_t w = Width(text);
  if (w < width) Pad(out, width - w);
}

void AppendRight(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t w = CodePointCount(text, width);
  if (w < width) Pad(out, width - w);
  out += text;
}

void AppendCentred(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t w = Width(text);
  const std::size_t left = w < width ? (width - w) / 2 : 0;
  Pad(out, left);
  AppendLeft(out, text, width - left);
}

void EndLine(std::string& out) {
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += '\n';
}

}  // namespace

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
      if (len == 0) break;
      j += len;
    }
    out.append(text.substr(i, j - i));
    if (j == text.size()) break;
    const auto b = static_cast<unsigned char>(text[j]);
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

void AppendCellsJson(std::string& out, const Engine& engine) {
  out += '{';
  bool first = true;
  for (const CellInfo& info : kCells) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, info.control);
    out += ':';
    AppendJsonString(out, engine.Text(info.id));
  }
  out += '}';
}

void AppendSelectedJson(std::string& out, const Engine& engine) {
  out += '{';
  bool first = true;
  for (const CellId list : kListCells) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, Info(list).control);
    out += ':';
    out += std::to_string(engine.Selected(list));
  }
  out += '}';
}

std::string Visible(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x20 && b != 0x7F) {
      out += ch;
    } else if (b == '\t') {
      out += "\\t";
    } else if (b == '\r') {
      out += "\\r";
    } else if (b == '\n') {
      out += "\\n";
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
    }
  }
  return out;
}

namespace {

// A labelled figure of the header or the footer, or a heading line.
struct Line {
  std::string_view label;
  int indent;
  CellId cell;  // 0: a heading without a cell, or an empty line
};

// The header figures a block after another, an empty line between blocks
// and the collector block under its heading; then the footer figures.
std::vector<Line> HeaderLines() {
  std::vector<Line> lines;
  FigureBlock block = FigureBlock::Choices;
  for (const Figure& f : kFigures) {
    if (f.block == FigureBlock::Footer) break;
    if (f.block != block) {
      lines.push_back({{}, 0, 0});
      if (f.block == FigureBlock::Collector) lines.push_back({kCollectorHeading, 0, 0});
      block = f.block;
    }
    const int indent = f.block == FigureBlock::Collector ? 2 : 0;
    lines.push_back({Info(f.cell).label, indent, f.cell});
  }
  return lines;
}

std::vector<Line> FooterLines() {
  std::vector<Line> lines;
  for (const Figure& f : kFigures)
    if (f.block == FigureBlock::Footer) lines.push_back({Info(f.cell).label, 0, f.cell});
  return lines;
}

// The header and footer figures with their labels, values in one column.
class Figures {
 public:
  Figures() : header_(HeaderLines()), footer_(FooterLines()) {
    for (const Line& l : header_) width_ = std::max(width_, l.indent + Width(l.label));
    for (const Line& l : footer_) width_ = std::max(width_, l.indent + Width(l.label));
    width_ += 2;
  }
  void AppendHeader(std::string& out, const Engine& engine) const {
    for (const Line& l : header_) Append(out, engine, l);
  }
  void AppendFooter(std::string& out, const Engine& engine) const {
    for (const Line& l : footer_) Append(out, engine, l);
  }
  // Every figure as a label and its cell, the heading over an indented label
  // put in front of it ("KOLLEKTÖR ADET"), blanks as Trimmed leaves them.
  template <typename F>
  void ForEachLabelled(F&& f) const {
    std::string_view heading;
    auto each = [&](const Line& l) {
      if (l.cell == 0) {
        heading = l.label;
        return;
      }
      std::string label;
      if (l.indent > 0) {
        label = heading;
        label += ' ';
      }
      label += Trimmed(l.label);
      f(label, l.cell);
    };
    for (const Line& l : header_) each(l);
    for (const Line& l : footer_) each(l);
  }

 private:
  // The label without blanks at its ends and with inner runs of blanks made
  // one ("KOLLEKTÖR   TİPİ" → "KOLLEKTÖR TİPİ").
  static std::string Trimmed(std::string_view s) {
    std::string out;
    bool blank = false;
    for (const char ch : s) {
      if (ch == ' ') {
        blank = !out.empty();
        continue;
      }
      if (blank) out += ' ';
      blank = false;
      out += ch;
    }
    return out;
  }
  void Append(std::string& out, const Engine& engine, const Line& l) const {
    Pad(out, static_cast<std::size_t>(l.indent));
    if (l.cell == 0) {
      out += l.label;
    } else {
      AppendLeft(out, l.label, width_ - static_cast<std::size_t>(l.indent));
      out += Visible(engine.Text(l.cell));
    }
    EndLine(out);
  }

  std::vector<Line> header_;
  std::vector<Line> footer_;
  std::size_t width_ = 0;
};

// The positions in kColumns of the columns the totals row fills, and of the
// column that carries its label ("TOPLAM", left of SystemEnergy); n when
// there is none.
struct TotalsPlace {
  std::size_t energy, water, label;
};
TotalsPlace FindTotals() {
  const std::size_t n = kColumns.size();
  TotalsPlace t{n, n, n};
  for (std::size_t c = 0; c < n; ++c) {
    if (kColumns[c].column.first == col::SystemEnergy.first) t.energy = c;
    if (kColumns[c].column.first == col::SystemWater.first) t.water = c;
  }
  t.label = t.energy > 0 && t.energy < n ? t.energy - 1 : n;
  return t;
}

// The monthly table: the heading lines, the twelve month rows and the totals
// row.
void AppendMonthTable(std::string& out, const Engine& engine) {
  // The month names, then the columns in window order.
  constexpr std::size_t kGap = 2;
  const std::size_t n = kColumns.size();
  std::vector<std::array<std::string, kMonths>> texts(n);
  std::vector<std::size_t> width(n, 1);
  std::size_t monthWidth = Width(kMonthsHeading);
  for (const auto name : kMonthNames) monthWidth = std::max(monthWidth, Width(name));
  const std::string_view totalsLabel = Info(cell::SystemEnergyTotal).label;  // "TOPLAM"
  monthWidth = std::max(monthWidth, Width(totalsLabel));

  const TotalsPlace place = FindTotals();
  for (std::size_t c = 0; c < n; ++c) {
    const ColumnInfo& column = kColumns[c];
    for (int m = 1; m <= kMonths; ++m) {
      auto& text = texts[c][static_cast<std::size_t>(m - 1)];
      text = Visible(engine.Text(column.column[m]));
      width[c] = std::max(width[c], CodePointCount(text, kWidestAligned));
    }
  }
  std::vector<std::string> totals(n);
  if (place.label < n) totals[place.label] = totalsLabel;
  if (place.energy < n) totals[place.energy] = Visible(engine.Text(cell::SystemEnergyTotal));
  if (place.water < n) totals[place.water] = Visible(engine.Text(cell::SystemWaterTotal));
  for (std::size_t c = 0; c < n; ++c)
    width[c] = std::max(width[c], CodePointCount(totals[c], kWidestAligned));

  // A heading line left empty is covered by the heading of the column to its
  // left; widen the last column of a span until the shared heading fits.
  const std::size_t lines = kColumns[0].heading.size();
  auto spanEnd = [&](std::size_t c, std::size_t l) {
    std::size_t e = c + 1;
    while (e < n && kColumns[e].heading[l].empty()) ++e;
    return e;
  };
  for (std::size_t l = 0; l < lines; ++l) {
    for (std::size_t c = 0; c < n; ++c) {
      if (kColumns[c].heading[l].empty()) continue;
      const std::size_t e = spanEnd(c, l);
      std::size_t span = (e - c - 1) * kGap;
      for (std::size_t k = c; k < e; ++k) span += width[k];
      const std::size_t need = Width(kColumns[c].heading[l]);
      if (need > span) width[e - 1] += need - span;
    }
  }

  for (std::size_t l = 0; l < lines; ++l) {
    AppendLeft(out, l == 0 ? kMonthsHeading : std::string_view{}, monthWidth);
    for (std::size_t c = 0; c < n;) {
      const std::size_t e = kColumns[c].heading[l].empty() ? c + 1 : spanEnd(c, l);
      std::size_t span = (e - c - 1) * kGap;
      for (std::size_t k = c; k < e; ++k) span += width[k];
      Pad(out, kGap);
      if (e - c > 1)
        AppendCentred(out, kColumns[c].heading[l], span);
      else
        AppendRight(out, kColumns[c].heading[l], span);
      c = e;
    }
    EndLine(out);
  }
  for (int m = 1; m <= kMonths; ++m) {
    AppendLeft(out, kMonthNames[static_cast<std::size_t>(m - 1)], monthWidth);
    for (std::size_t c = 0; c < n; ++c) {
      Pad(out, kGap);
      AppendRight(out, texts[c][static_cast<std::size_t>(m - 1)], width[c]);
    }
    EndLine(out);
  }
  Pad(out, monthWidth);
  for (std::size_t c = 0; c < n; ++c) {
    Pad(out, kGap);
    AppendRight(out, totals[c], width[c]);
  }
  EndLine(out);
}

// One CSV field: quoted, with its quotes doubled, when it holds the
// separator, a quote or a line break, or begins or ends with a blank (which
// a spreadsheet would otherwise drop).
void AppendCsvField(std::string& out, std::string_view field) {
  const bool quote = field.find_first_of(";\"\r\n") != std::string_view::npos ||
                     (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!quote) {
    out += field;
    return;
  }
  out += '"';
  for (const char ch : field) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

void AppendCsvRow(std::string& out, const std::vector<std::string_view>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ';';
    AppendCsvField(out, fields[i]);
  }
  out += "\r\n";
}

}  // namespace

std::string RenderSheet(const Engine& engine) {
  const Figures figures;
  std::string out;
  figures.AppendHeader(out, engine);
  out += '\n';
  AppendMonthTable(out, engine);
  out += '\n';
  figures.AppendFooter(out, engine);
  return out;
}

std::string RenderSizing(const Engine& engine) {
  const Figures figures;
  std::string out;
  AppendMonthTable(out, engine);
  out += '\n';
  figures.AppendHeader(out, engine);
  out += '\n';
  figures.AppendFooter(out, engine);
  return out;
}

std::string RenderSizingCsv(const Engine& engine) {
  const std::size_t n = kColumns.size();
  std::string out;
  std::vector<std::string_view> fields;

  std::vector<std::string> headings;
  for (std::size_t c = 0; c < n; ++c) headings.push_back(ColumnHeading(c));
  fields.push_back(kMonthsHeading);
  for (const auto& h : headings) fields.push_back(h);
  AppendCsvRow(out, fields);

  for (int m = 1; m <= kMonths; ++m) {
    fields.clear();
    fields.push_back(kMonthNames[static_cast<std::size_t>(m - 1)]);
    for (std::size_t c = 0; c < n; ++c) fields.push_back(engine.Text(kColumns[c].column[m]));
    AppendCsvRow(out, fields);
  }

  const TotalsPlace place = FindTotals();
  fields.assign(n + 1, std::string_view{});
  fields[0] = Info(cell::SystemEnergyTotal).label;  // "TOPLAM"
  if (place.energy < n) fields[place.energy + 1] = engine.Text(cell::SystemEnergyTotal);
  if (place.water < n) fields[place.water + 1] = engine.Text(cell::SystemWaterTotal);
  AppendCsvRow(out, fields);

  out += "\r\n";
  Figures().ForEachLabelled([&](const std::string& label, CellId cell) {
    AppendCsvRow(out, {label, engine.Text(cell)});
  });
  return out;
}

}  // namespace gh::cli
