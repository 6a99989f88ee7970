// The sheet as a report: what every output of the sheet shows (the copy text
// of the window, the scripting tool's table and CSV, the printed report),
// built once from the cell texts, with the writers for the text outputs.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/sheet.hpp"

namespace gh {

// A labelled figure outside the monthly table.
struct ReportFigure {
  CellId cell = 0;
  FigureBlock block = FigureBlock::Choices;
  std::string_view label;  // as the window shows it, blanks and all
  std::string title;       // on one line, with its block's heading: "KOLLEKTÖR ADET"
  std::string text;        // the cell's text
};

// A column of the monthly table.
struct ReportColumn {
  std::string_view name;                   // "RequiredEnergy"
  Column column{};                         // its cells
  std::array<std::string_view, 3> heading; // as it stands; "" where shared with the left
  std::string title;                       // on one line, unit included
  std::array<std::string, kMonths> texts;  // January first
  std::optional<std::string> total;        // the totals row's text, for the two totalled columns
};

struct Report {
  std::vector<ReportFigure> figures;  // header blocks in reading order, then the footer
  std::array<ReportColumn, 12> columns;  // in the window's left-to-right order
  // Computed cells whose figures do not follow the inputs, to be marked as
  // such where the report is printed (the one place every printed output
  // takes them from); MakeReport leaves it empty, session::Session's
  // ReportModel fills it.
  std::vector<CellId> stale;

  std::span<const ReportFigure> HeaderFigures() const;
  std::span<const ReportFigure> FooterFigures() const;
  const ReportFigure& Figure(CellId cell) const;  // a cell of kFigures
  // The column holding the first total; the totals label stands left of it.
  std::size_t FirstTotalColumn() const;
};

// The texts of `sheet` as a report.
Report MakeReport(const Sheet& sheet);

// What a cell is called, as the window labels it: a header or footer cell by
// its label ("KİŞİ SAYISI"; a figure of the collector block with that
// block's heading in front: "KOLLEKTÖR VERİM"), a cell of the monthly table
// by its month and its column's heading without the unit line ("ŞUBAT
// GEREKLİ ENERJİ"; a heading line shared with the column to the left is
// taken from there: "OCAK BİR KOLLEKTÖRÜN ÜRETTİĞİ SU MİKTARI"), a total by
// "TOPLAM" and its column. Runs of blanks in labels count as one blank.
// Every cell's name is different from every other's.
std::string CellTitle(CellId cell);

// The whole sheet as tab-separated text that pastes into a spreadsheet in
// one step: the header figures ("title TAB text", one a line), an empty
// line, the heading row ("AYLAR" and each column's heading with its unit),
// the twelve month rows, the totals row ("TOPLAM" and each total under its
// column), an empty line, the footer figures. Texts stand as the cells hold
// them (decimal comma and all); only a tab or line break inside a text
// becomes a blank, so that the table keeps its shape. Lines end with '\n'.
std::string WriteTabText(const Report& report);

// The sheet for a terminal: the figures with their labels in one column of
// values (the collector block indented under its heading, an empty line
// between blocks), and the monthly table with its heading lines, month rows
// and totals row, columns right-aligned. Control characters in a text are
// shown escaped. FiguresFirst: header figures, table, footer; TableFirst:
// table, header figures, footer.
enum class TextLayout { FiguresFirst, TableFirst };
std::string WriteAlignedText(const Report& report, TextLayout layout);

// The sized installation as CSV for a Turkish-locale spreadsheet: fields
// separated by ';', texts as the cells hold them (decimal comma), lines
// ended by CR LF, a field quoted (RFC 4180) when it holds ';' or '"' or
// begins or ends with a blank. Control characters stand escaped as in the
// terminal table, and a text that is not a number but begins with '=', '+',
// '-', '@', a tab or a carriage return gets a leading "'", so that a
// spreadsheet never takes a cell's text for a formula. A heading row (AYLAR and the column
// headings), the twelve month rows, the totals row (TOPLAM in the first
// field), an empty line, then one "title;text" row per figure.
std::string WriteCsv(const Report& report);

}  // namespace gh
