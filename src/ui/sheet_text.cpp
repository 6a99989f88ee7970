/*
 * Builds the text forms of the sheet from the layout tables (kFigures, kColumns, kTotals) and the
 * engine's cell texts. CellTitle looks for the cell among the figures first, then the totals, then
 * the monthly columns, and falls back to the cell's bare label. SheetAsTabText walks the same
 * tables in the window's order, with the non-footer figures first and the footer figures last, and
 * passes each cell text through AppendField.
 */
#include "ui/sheet_text.hpp"

#include <string>
#include <string_view>

#include "ui/layout.hpp"

namespace gh::ui {

namespace {

// The totals row: each total stands under its column.
struct Total {
  CellId cell;
  Column column;
};
constexpr Total kTotals[] = {{cell::SystemEnergyTotal, col::SystemEnergy},
                             {cell::SystemWaterTotal, col::SystemWater}};

// Appends the words of `text`, one blank between them and before them when
// `out` is not empty.
void AppendWords(std::string& out, std::string_view text) {
  // Example: appending "  A  B" to "X" gives "X A B": i skips to 2 and "A" is added with a blank,
  // then i skips to 5 and "B" is added. An empty or all-blank text leaves `out` unchanged.
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end > i) {
      if (!out.empty()) out += ' ';
      out.append(text, i, end - i);
    }
    i = end;
  }
}


// Matches a column by its first cell only, and returns kColumns.size() when no column starts with
// that cell.
std::size_t ColumnIndexOf(Column column) {
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    if (kColumns[c].column.first == column.first) return c;
  }
  return kColumns.size();
}

std::string FigureTitle(const Figure& figure) {
  std::string title;
  if (figure.block == FigureBlock::Collector) AppendWords(title, kCollectorHeading);
  AppendWords(title, Info(figure.cell).label);
  return title;
}

void AppendField(std::string& out, std::string_view text) {
  // Each tab, LF or CR becomes one blank, and runs are not collapsed, so "a\r\nb" becomes "a  b".
  for (const char ch : text) out += (ch == '\t' || ch == '\n' || ch == '\r') ? ' ' : ch;
}

void AppendFigures(std::string& out, const Engine& engine, bool footer) {
  for (const Figure& figure : kFigures) {
    // With footer false every non-footer figure is written, and with true only the footer ones, so
    // the two calls together write each figure once.
    if ((figure.block == FigureBlock::Footer) != footer) continue;
    out += FigureTitle(figure);
    out += '\t';
    AppendField(out, engine.Text(figure.cell));
    out += '\n';
  }
}

}  // namespace

std::string CellTitle(CellId cell) {
  for (const Figure& figure : kFigures) {
    if (figure.cell == cell) return FigureTitle(figure);
  }
  // Totals are checked before the monthly columns, so a total cell is never named by a month.
  for (const Total& total : kTotals) {
    if (total.cell == cell) {
      std::string title(Info(cell).label);
      AppendWords(title, ColumnHeading(ColumnIndexOf(total.column), false));
      return title;
    }
  }
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    if (kColumns[c].column.Contains(cell)) {
      // MonthOf is 1-based: month 2 reads kMonthNames[1].
      std::string title(kMonthNames[static_cast<std::size_t>(kColumns[c].column.MonthOf(cell) - 1)]);
      AppendWords(title, ColumnHeading(c, false));
      return title;
    }
  }
  return std::string(Info(cell).label);
}

std::string SheetAsTabText(const Engine& engine) {
  std::string out;
  AppendFigures(out, engine, false);
  out += '\n';

  out += kMonthsHeading;
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    out += '\t';
    out += ColumnHeading(c);
  }
  out += '\n';
  for (int m = 1; m <= kMonths; ++m) {
    out += kMonthNames[static_cast<std::size_t>(m - 1)];
    for (const ColumnInfo& column : kColumns) {
      out += '\t';
      // column[m] takes the month m, from 1 to kMonths, as MonthOf counts it.
      AppendField(out, engine.Text(column.column[m]));
    }
    out += '\n';
  }
  out += Info(kTotals[0].cell).label;  // "TOPLAM"
  for (const ColumnInfo& column : kColumns) {
    out += '\t';
    // Every column gets its tab, and only a column that has a total gets text, so each total stays
    // under its own heading.
    for (const Total& total : kTotals) {
      if (total.column.first == column.column.first) AppendField(out, engine.Text(total.cell));
    }
  }
  out += '\n';
  out += '\n';

  AppendFigures(out, engine, true);
  return out;
}

}  // namespace gh::ui
