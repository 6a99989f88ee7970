/*
 * Builds a `Report` from a sheet and writes it in three layouts: tab-separated, aligned for a
 * terminal, and CSV. `MakeReport` copies the texts out of the `Sheet`: the figures in `kFigures`
 * order, and for each column its twelve month texts plus an optional total. The writers only read
 * the `Report`. Each writer prints the month table and the figures, and splits the figures into a
 * header part and a footer part at the first figure of the footer block. The totals row is matched
 * to its column by the column's first cell and labelled with `kTotalsLabel`.
 */
#include "sheet/report.hpp"

#include <algorithm>
#include <stdexcept>

#include "sheet/text.hpp"

namespace gh {

namespace {

// The totals row: each total stands under its column.
struct Total {
  CellId cell;
  Column column;
};
// A total is matched to its column by comparing `column.first`, the column's first cell, never by
// the whole column.
constexpr Total kTotals[] = {{cell::SystemEnergyTotal, col::SystemEnergy},
                             {cell::SystemWaterTotal, col::SystemWater}};
constexpr std::string_view kTotalsLabel = "TOPLAM";

// For a collector figure the collector heading's words come before the cell label; for any other
// figure the title is the label alone.
std::string FigureTitle(const Figure& figure) {
  std::string title;
  if (figure.block == FigureBlock::Collector) AppendWords(title, kCollectorHeading);
  AppendWords(title, Info(figure.cell).label);
  return title;
}

// Matches on the first cell of the column. Returns `kColumns.size()` when no column matches.
std::size_t ColumnIndexOf(Column column) {
  for (std::size_t c = 0; c < kColumns.size(); ++c)
    if (kColumns[c].column.first == column.first) return c;
  return kColumns.size();
}

}  // namespace

// The header part ends at the first figure of the footer block, so every later figure counts as
// footer whatever its block. Without a footer figure, the header is the whole list.
std::span<const ReportFigure> Report::HeaderFigures() const {
  const auto footer = std::find_if(figures.begin(), figures.end(), [](const ReportFigure& f) {
    return f.block == FigureBlock::Footer;
  });
  return {figures.data(), static_cast<std::size_t>(footer - figures.begin())};
}

// The footer is whatever follows the header, so the two spans always cover `figures` exactly once.
std::span<const ReportFigure> Report::FooterFigures() const {
  const std::size_t header = HeaderFigures().size();
  return {figures.data() + header, figures.size() - header};
}

// A linear search for the first figure with this cell. It throws `std::out_of_range` when no
// figure has the cell.
const ReportFigure& Report::Figure(CellId cell) const {
  for (const ReportFigure& f : figures)
    if (f.cell == cell) return f;
  throw std::out_of_range("no figure of this cell");
}

// Returns `columns.size()` when no column has a total. `AppendMonthTable` relies on that to leave
// the totals label out.
std::size_t Report::FirstTotalColumn() const {
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].total) return c;
  return columns.size();
}

// `kColumns` and `report.columns` share one index `c`. The sheet's month cells are numbered
// 1..kMonths, while the stored texts are numbered 0..kMonths-1. A column gets a total only when a
// `kTotals` entry matches its first cell; any other column keeps an empty optional.
Report MakeReport(const Sheet& sheet) {
  Report report;
  report.figures.reserve(kFigures.size());
  for (const gh::Figure& f : kFigures)
    report.figures.push_back({f.cell, f.block, Info(f.cell).label, FigureTitle(f), sheet.Text(f.cell)});
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    const ColumnInfo& info = kColumns[c];
    ReportColumn& column = report.columns[c];
    column.name = info.name;
    column.column = info.column;
    column.heading = info.heading;
    column.title = ColumnHeading(c);
    for (int m = 1; m <= kMonths; ++m)
      column.texts[static_cast<std::size_t>(m - 1)] = sheet.Text(info.column[m]);
    for (const Total& total : kTotals)
      if (total.column.first == info.column.first) column.total = sheet.Text(total.cell);
  }
  return report;
}

// Tries the figures first, then the totals, then the month cells of each column, and falls back to
// the bare label. A month cell is titled with the month name followed by its column heading.
std::string CellTitle(CellId cell) {
  for (const Figure& figure : kFigures)
    if (figure.cell == cell) return FigureTitle(figure);
  for (const Total& total : kTotals) {
    if (total.cell == cell) {
      std::string title(Info(cell).label);
      AppendWords(title, ColumnHeading(ColumnIndexOf(total.column), false));
      return title;
    }
  }
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    if (kColumns[c].column.Contains(cell)) {
      std::string title(kMonthNames[static_cast<std::size_t>(kColumns[c].column.MonthOf(cell) - 1)]);
      AppendWords(title, ColumnHeading(c, false));
      return title;
    }
  }
  return std::string(Info(cell).label);
}

// ---------------------------------------------------------------------------
// Tab-separated text

namespace {

// Tabs, line feeds and carriage returns become blanks, so a text can never add a field or a row.
void AppendTabField(std::string& out, std::string_view text) {
  for (const char ch : text) out += (ch == '\t' || ch == '\n' || ch == '\r') ? ' ' : ch;
}

void AppendTabFigures(std::string& out, std::span<const ReportFigure> figures) {
  for (const ReportFigure& figure : figures) {
    out += figure.title;
    out += '\t';
    AppendTabField(out, figure.text);
    out += '\n';
  }
}

}  // namespace

// The layout runs in this order: header figures, an empty line, a heading row, one row per month,
// the totals row, an empty line, then the footer figures. A column without a total leaves an empty
// field in the totals row.
std::string WriteTabText(const Report& report) {
  std::string out;
  AppendTabFigures(out, report.HeaderFigures());
  out += '\n';

  out += kMonthsHeading;
  for (const ReportColumn& column : report.columns) {
    out += '\t';
    out += column.title;
  }
  out += '\n';
  for (std::size_t m = 0; m < kMonths; ++m) {
    out += kMonthNames[m];
    for (const ReportColumn& column : report.columns) {
      out += '\t';
      AppendTabField(out, column.texts[m]);
    }
    out += '\n';
  }
  out += kTotalsLabel;
  for (const ReportColumn& column : report.columns) {
    out += '\t';
    if (column.total) AppendTabField(out, *column.total);
  }
  out += '\n';
  out += '\n';

  AppendTabFigures(out, report.FooterFigures());
  return out;
}

// ---------------------------------------------------------------------------
// Aligned text

namespace {

// Texts longer than this do not widen their column; they overflow it.
constexpr std::size_t kWidestAligned = 40;
constexpr std::size_t kGap = 2;  // blanks between two columns
constexpr int kBlockIndent = 2;  // the collector block under its heading

// Width counts code points, not bytes, so multibyte UTF-8 letters take one place each.
std::size_t Width(std::string_view text) { return CodePointCount(text); }

void Pad(std::string& out, std::size_t n) { out.append(n, ' '); }

void AppendLeft(std::string& out, std::string_view text, std::size_t width) {
  out += text;
  const std::size_t w = Width(text);
  if (w < width) Pad(out, width - w);
}

// Pads on the left. A text at least as wide as `width` is written unpadded and overflows.
void AppendRight(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t w = CodePointCount(text, width);
  if (w < width) Pad(out, width - w);
  out += text;
}

// An odd blank goes to the right. For example, text of width 4 in width 7 gives left = 1, and
// `AppendLeft` then pads to 6, adding 2 blanks on the right.
void AppendCentred(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t w = Width(text);
  const std::size_t left = w < width ? (width - w) / 2 : 0;
  Pad(out, left);
  AppendLeft(out, text, width - left);
}

// Drops the trailing blanks left by padding, and with them any blanks that ended the text itself.
void EndLine(std::string& out) {
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += '\n';
}

// A line of the figures: a heading line (no figure), an empty line (neither)
// or a figure under its label.
struct FigureLine {
  std::string_view label;
  int indent = 0;
  const ReportFigure* figure = nullptr;
};

// The header figures a block after another, an empty line between blocks
// and the collector block under its heading.
std::vector<FigureLine> HeaderLines(const Report& report) {
  std::vector<FigureLine> lines;
  // Starting at `Choices` means a first block of that kind gets no empty line above it; a first
  // block of any other kind gets one.
  FigureBlock block = FigureBlock::Choices;
  for (const ReportFigure& f : report.HeaderFigures()) {
    if (f.block != block) {
      lines.push_back({});
      if (f.block == FigureBlock::Collector) lines.push_back({kCollectorHeading, 0, nullptr});
      block = f.block;
    }
    lines.push_back({f.label, f.block == FigureBlock::Collector ? kBlockIndent : 0, &f});
  }
  return lines;
}

std::vector<FigureLine> FooterLines(const Report& report) {
  std::vector<FigureLine> lines;
  for (const ReportFigure& f : report.FooterFigures()) lines.push_back({f.label, 0, &f});
  return lines;
}

// `width` covers the label column including the gap. Subtracting the indent keeps the texts of
// indented collector lines aligned with the rest.
void AppendFigureLines(std::string& out, const std::vector<FigureLine>& lines, std::size_t width) {
  for (const FigureLine& l : lines) {
    Pad(out, static_cast<std::size_t>(l.indent));
    if (l.figure == nullptr) {
      out += l.label;
    } else {
      AppendLeft(out, l.label, width - static_cast<std::size_t>(l.indent));
      AppendEscaped(out, l.figure->text);
    }
    EndLine(out);
  }
}

// The monthly table: the heading lines, the twelve month rows and the totals
// row.
void AppendMonthTable(std::string& out, const Report& report) {
  const std::size_t n = report.columns.size();
  std::vector<std::array<std::string, kMonths>> texts(n);
  // Every column is at least one place wide, even when all its texts are empty.
  std::vector<std::size_t> width(n, 1);
  std::size_t monthWidth = Width(kMonthsHeading);
  for (const auto name : kMonthNames) monthWidth = std::max(monthWidth, Width(name));
  monthWidth = std::max(monthWidth, Width(kTotalsLabel));

  for (std::size_t c = 0; c < n; ++c) {
    for (std::size_t m = 0; m < kMonths; ++m) {
      texts[c][m] = Escaped(report.columns[c].texts[m]);
      // The count is capped at `kWidestAligned`, so a longer text overflows its column instead of
      // widening it.
      width[c] = std::max(width[c], CodePointCount(texts[c][m], kWidestAligned));
    }
  }
  std::vector<std::string> totals(n);
  const std::size_t firstTotal = report.FirstTotalColumn();
  // The label goes into the column just left of the first total, so it reads next to the totals.
  // When the first total is in column 0, or no column has one, the label is not written.
  if (firstTotal > 0 && firstTotal < n) totals[firstTotal - 1] = kTotalsLabel;
  for (std::size_t c = 0; c < n; ++c) {
    if (report.columns[c].total) totals[c] = Escaped(*report.columns[c].total);
    width[c] = std::max(width[c], CodePointCount(totals[c], kWidestAligned));
  }

  // A heading line left empty is covered by the heading of the column to its
  // left; widen the last column of a span until the shared heading fits.
  const auto heading = [&](std::size_t c, std::size_t l) { return report.columns[c].heading[l]; };
  // Column 0 decides how many heading lines there are. An empty heading extends the span of the
  // heading to its left.
  const std::size_t lines = report.columns[0].heading.size();
  auto spanEnd = [&](std::size_t c, std::size_t l) {
    std::size_t e = c + 1;
    while (e < n && heading(e, l).empty()) ++e;
    return e;
  };
  for (std::size_t l = 0; l < lines; ++l) {
    for (std::size_t c = 0; c < n; ++c) {
      if (heading(c, l).empty()) continue;
      const std::size_t e = spanEnd(c, l);
      // Take a span of two columns 10 and 8 wide with a gap of 2: the span is 20 wide. A 24-wide
      // heading then widens the span's last column by 4.
      std::size_t span = (e - c - 1) * kGap;
      for (std::size_t k = c; k < e; ++k) span += width[k];
      const std::size_t need = Width(heading(c, l));
      if (need > span) width[e - 1] += need - span;
    }
  }

  for (std::size_t l = 0; l < lines; ++l) {
    AppendLeft(out, l == 0 ? kMonthsHeading : std::string_view{}, monthWidth);
    for (std::size_t c = 0; c < n;) {
      // An empty heading that has no heading to its left gets a blank span of its own column only.
      const std::size_t e = heading(c, l).empty() ? c + 1 : spanEnd(c, l);
      std::size_t span = (e - c - 1) * kGap;
      for (std::size_t k = c; k < e; ++k) span += width[k];
      Pad(out, kGap);
      // A heading shared by several columns is centred over them; a single column's heading is
      // right-aligned like its numbers.
      if (e - c > 1)
        AppendCentred(out, heading(c, l), span);
      else
        AppendRight(out, heading(c, l), span);
      c = e;
    }
    EndLine(out);
  }
  for (std::size_t m = 0; m < kMonths; ++m) {
    AppendLeft(out, kMonthNames[m], monthWidth);
    for (std::size_t c = 0; c < n; ++c) {
      Pad(out, kGap);
      AppendRight(out, texts[c][m], width[c]);
    }
    EndLine(out);
  }
  // In the totals row the month column is left blank.
  Pad(out, monthWidth);
  for (std::size_t c = 0; c < n; ++c) {
    Pad(out, kGap);
    AppendRight(out, totals[c], width[c]);
  }
  EndLine(out);
}

}  // namespace

std::string WriteAlignedText(const Report& report, TextLayout layout) {
  const std::vector<FigureLine> header = HeaderLines(report);
  const std::vector<FigureLine> footer = FooterLines(report);
  std::size_t width = 0;
  // One width serves header and footer together, so all figure texts start in the same place.
  for (const auto* lines : {&header, &footer})
    for (const FigureLine& l : *lines)
      width = std::max(width, static_cast<std::size_t>(l.indent) + Width(l.label));
  width += kGap;

  std::string out;
  if (layout == TextLayout::FiguresFirst) {
    AppendFigureLines(out, header, width);
    out += '\n';
    AppendMonthTable(out, report);
  } else {
    AppendMonthTable(out, report);
    out += '\n';
    AppendFigureLines(out, header, width);
  }
  out += '\n';
  AppendFigureLines(out, footer, width);
  return out;
}

// ---------------------------------------------------------------------------
// CSV

namespace {

// A text a spreadsheet would take as the start of a formula (or a cell
// reference) when it opens the file: one that is not a number and begins
// with '=', '+', '-', '@', a tab or a carriage return. Such a text is
// written with a leading apostrophe, which makes it plain text.
bool StartsLikeFormula(std::string_view field) {
  // The apostrophe is added only when the text does not parse as a number. So "-5" is written as
  // it stands, while "-x" becomes "'-x".
  if (field.empty() || std::string_view("=+-@\t\r").find(field.front()) == std::string_view::npos)
    return false;
  Real value;
  return !TryParseNumber(field, value);
}

// One CSV field: control characters and bytes outside UTF-8 escaped as in
// the terminal table, a text that would start a formula made plain; then
// quoted, with its quotes doubled, when it holds the separator or a quote,
// or begins or ends with a blank (which a spreadsheet would otherwise drop).
void AppendCsvField(std::string& out, std::string_view raw) {
  // The check runs on the raw text, before escaping can change its first character.
  std::string field = StartsLikeFormula(raw) ? "'" : "";
  AppendEscaped(field, raw);
  // ';' is the field separator here, so it forces quoting.
  const bool quote = field.find_first_of(";\"") != std::string::npos ||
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

}  // namespace

// Fields are joined with ';' and each row ends with CR LF, including a row with no fields.
void AppendCsvRow(std::string& out, std::span<const std::string_view> fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += ';';
    AppendCsvField(out, fields[i]);
  }
  out += "\r\n";
}

// The same table as the other writers, then an empty row. Then every figure, header and footer
// alike, as a title;text row, in report order.
std::string WriteCsv(const Report& report) {
  std::string out;
  std::vector<std::string_view> fields;

  fields.push_back(kMonthsHeading);
  for (const ReportColumn& column : report.columns) fields.push_back(column.title);
  AppendCsvRow(out, fields);

  for (std::size_t m = 0; m < kMonths; ++m) {
    fields.clear();
    fields.push_back(kMonthNames[m]);
    for (const ReportColumn& column : report.columns) fields.push_back(column.texts[m]);
    AppendCsvRow(out, fields);
  }

  fields.clear();
  fields.push_back(kTotalsLabel);
  for (const ReportColumn& column : report.columns)
    fields.push_back(column.total ? std::string_view(*column.total) : std::string_view{});
  AppendCsvRow(out, fields);

  out += "\r\n";
  for (const ReportFigure& figure : report.figures) {
    const std::array<std::string_view, 2> row{figure.title, figure.text};
    AppendCsvRow(out, row);
  }
  return out;
}

}  // namespace gh
