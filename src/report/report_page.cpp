/*
 * Paints the report's sheet page and, for a quote with a fuel, the quote page, and turns them into
 * PDF bytes or a file. PaintSheetPage marks the stale cells once and hands that array to Figures
 * and Table. It then stacks the banner, the two figure blocks, the monthly table, the chart and
 * the footer down the page. PrintReport paints both pages onto any paged device, and
 * WriteReportPdf sets up a PDF writer for it. ReportPdfBytes first draws the quote page into a
 * throwaway PDF to find a figure that does not fit; SaveReportPdf writes the bytes and turns each
 * failure into error text.
 */
#include "session/surplus.hpp"
#include "report/report_page.hpp"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QBuffer>
#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <vector>

#include "session/file_writer.hpp"
#include "session/report_document.hpp"
#include "session/texts.hpp"
#include "sheet/text.hpp"
#include "report/look.hpp"
#include "report/monthly_chart.hpp"
#include "report/page.hpp"
#include "report/utf8.hpp"

namespace gh::report {

namespace {

// A cell text as one line: control characters escaped, as the terminal
// output shows them.
QString Shown(std::string_view text) { return QString::fromStdString(Escaped(text)); }

// The cells printed with a mark: figures that do not follow the inputs.
using Marked = std::array<bool, kCellSlots>;

// A block of labelled figures under a heading; returns its height.
qreal Figures(Page& page, qreal x, qreal y, qreal width, const QString& heading,
              const std::vector<const ReportFigure*>& figures, const Marked& marked) {
  // The height returned is 16 points of heading plus 12.5 per figure, so 6 figures give 91. The
  // label takes 58% of the width, and a stale figure's value gets the amber ground.
  constexpr qreal kRow = 12.5;
  page.Text(page.Rect(x, y, width, 13), heading, 9, Qt::AlignLeft, true, Navy());
  page.Rule(x, y + 14, x + width, y + 14, Navy(), 0.75);
  qreal row = y + 16;
  const qreal labelWidth = width * 0.58;
  for (const ReportFigure* f : figures) {
    if (marked[f->cell]) page.painter().fillRect(page.Rect(x + labelWidth, row, width - labelWidth, kRow), kStaleFill);
    page.Text(page.Rect(x, row, labelWidth, kRow), FromUtf8(f->title), 7.5, Qt::AlignLeft);
    page.Text(page.Rect(x + labelWidth, row, width - labelWidth, kRow), Shown(f->text), 7.5, Qt::AlignLeft, true,
              Navy());
    page.Rule(x, row + kRow, x + width, row + kRow, kHeadingFill, 0.5);
    row += kRow;
  }
  return row - y;
}

// The monthly table; returns its height.
qreal Table(Page& page, qreal y, const Report& report, const Marked& marked) {
  // Each data column gets an equal share of the width left after the 46-point month column. The
  // height returned is 45 points of headings plus 11.5 per month row and 11.5 for the totals row.
  constexpr qreal kMonthColumn = 46;
  constexpr qreal kHeadingRow = 15;
  constexpr qreal kRow = 11.5;
  const qreal column = (kPageWidth - kMonthColumn) / static_cast<qreal>(report.columns.size());
  const auto left = [&](std::size_t c) { return kMonthColumn + column * static_cast<qreal>(c); };
  QPainter& p = page.painter();

  // Headings: three rows; a first line shared by two columns spans both.
  const qreal headingHeight = 3 * kHeadingRow;
  p.fillRect(page.Rect(0, y, kPageWidth, headingHeight), kHeadingFill);
  page.Heading(page.Rect(0, y, kMonthColumn, headingHeight), FromUtf8(kMonthsHeading));
  for (std::size_t c = 0; c < report.columns.size(); ++c) {
    const ReportColumn& col = report.columns[c];
    // A first heading line spans its own column and each following column whose first line is
    // empty. With first lines "A", "", "B", the text A spans two columns.
    if (!col.heading[0].empty()) {
      std::size_t span = 1;
      while (c + span < report.columns.size() && report.columns[c + span].heading[0].empty()) ++span;
      page.Heading(page.Rect(left(c), y, column * static_cast<qreal>(span), kHeadingRow),
                   QString::fromStdString(Words(col.heading[0])));
    }
    for (int line = 1; line < 3; ++line)
      page.Heading(page.Rect(left(c), y + kHeadingRow * line, column, kHeadingRow),
                   QString::fromStdString(Words(col.heading[static_cast<std::size_t>(line)])));
  }

  // Month rows, then the totals row.
  qreal row = y + headingHeight;
  for (std::size_t m = 0; m < kMonths; ++m) {
    if (m % 2 == 1) p.fillRect(page.Rect(0, row, kPageWidth, kRow), QColor(246, 246, 246));
    page.Text(page.Rect(2, row, kMonthColumn - 2, kRow), FromUtf8(kMonthNames[m]), 7, Qt::AlignLeft, true);
    for (std::size_t c = 0; c < report.columns.size(); ++c) {
      // A month's cell is shaded when its cell id, found through kColumns, is among the stale
      // ones.
      if (marked[kColumns[c].column[static_cast<int>(m) + 1]])
        p.fillRect(page.Rect(left(c), row, column, kRow), kStaleFill);
      page.Text(page.Rect(left(c), row, column - 3, kRow), Shown(report.columns[c].texts[m]), 7, Qt::AlignRight,
                false, Navy());
    }
    row += kRow;
  }
  page.Rule(0, row, kPageWidth, row, kRuleColour, 0.75);
  const std::size_t first = report.FirstTotalColumn();
  // TOPLAM stands in the column just before the first one with a total, and only when such a
  // column exists and is not the first.
  if (first > 0 && first < report.columns.size())
    page.Text(page.Rect(left(first - 1), row, column - 3, kRow), QStringLiteral("TOPLAM"), 7, Qt::AlignRight, true);
  for (std::size_t c = 0; c < report.columns.size(); ++c) {
    // Only the system energy and system water columns have a total cell that can be marked. Every
    // other column gets 0, which the test below never shades.
    const CellId total = kColumns[c].column.first == col::SystemEnergy.first ? cell::SystemEnergyTotal
                         : kColumns[c].column.first == col::SystemWater.first ? cell::SystemWaterTotal
                                                                              : CellId{0};
    if (total != 0 && marked[total]) p.fillRect(page.Rect(left(c), row, column, kRow), kStaleFill);
  }
  for (std::size_t c = 0; c < report.columns.size(); ++c)
    if (report.columns[c].total)
      page.Text(page.Rect(left(c), row, column - 3, kRow), Shown(*report.columns[c].total), 7, Qt::AlignRight, true,
                Navy());
  row += kRow;

  // Column lines; under a shared first heading line only from the second.
  for (std::size_t c = 0; c <= report.columns.size(); ++c) {
    const bool shared = c < report.columns.size() && report.columns[c].heading[0].empty();
    // There is one more line than columns, to close the right edge. The lines stop above the
    // totals row, and under a shared first line they start one heading row down so the spanning
    // text is not crossed.
    page.Rule(left(c), shared ? y + kHeadingRow : y, left(c), row - kRow, kRuleColour, 0.4);
  }
  page.Rule(0, y, kPageWidth, y, kRuleColour, 0.75);
  page.Rule(0, y + headingHeight, kPageWidth, y + headingHeight, kRuleColour, 0.75);
  return row - y;
}

}  // namespace

void SetReportPageLayout(QPagedPaintDevice& device) {
  // A4 portrait less 15 mm all round is the same printable part that kPageWidth and kPageHeight
  // are worked out from.
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
}

void PaintReportPage(QPainter& painter, const QRectF& area, const Report& report, const QDate& date,
                     const session::Maker& maker) {
  PaintSheetPage(painter, area, report, date, 1, session::MakerLetterhead(maker));
}

void PaintSheetPage(QPainter& painter, const QRectF& area, const Report& report, const QDate& date, int pages,
                    const Letterhead& head) {
  const std::vector<CellId>& stale = report.stale;
  Marked marked{};
  for (const CellId cell : stale) marked[cell] = true;
  const PointScale pt = Page::ScaleFor(painter, area);
  // The Page covers just the scaled page at the area's top left. save and restore keep the
  // antialiasing, pens and fonts set here from staying on the caller's painter.
  Page page(painter, QRectF(area.topLeft(), QSizeF(pt(kPageWidth), pt(kPageHeight))), pt);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  DrawBanner(page, date, head);
  page.Text(page.Rect(0, 54, kPageWidth, 16), QString::fromUtf8(kReportTitle), 11, Qt::AlignLeft, true);

  // Inputs at the left, the installation at the right.
  const session::FigureBlocks split = session::SplitFigures(report);
  const qreal blockWidth = (kPageWidth - 24) / 2;
  const qreal top = 80;
  // The blocks stand side by side with a 24-point gap, and the taller one decides where the table
  // starts.
  const qreal blocks = std::max(
      Figures(page, 0, top, blockWidth, QString::fromUtf8(session::kInputsHeading), split.inputs, marked),
      Figures(page, blockWidth + 24, top, blockWidth, QString::fromUtf8(session::kInstallationHeading),
              split.installation, marked));

  // The monthly table and the chart beneath it.
  const qreal tableTop = top + blocks + 16;
  const qreal tableHeight = Table(page, tableTop, report, marked);
  const qreal chartTop = tableTop + tableHeight + 14;
  // Months of surplus heat said beneath the chart.
  const QString surplus = QString::fromStdString(session::SurplusSentence(session::SurplusMonths(report)));
  qreal chartBottom = kPageHeight - kFooter - 4;
  // The sentence is first measured without drawing, and the chart's bottom is raised by its height
  // plus 6. The sentence is then drawn in the space freed under the chart. Without surplus months,
  // the chart reaches to 4 points above the footer.
  if (!surplus.isEmpty()) {
    const qreal height = page.Paragraph(0, 0, kPageWidth, surplus, 8, true, Qt::black, 3, false);
    chartBottom -= height + 6;
    page.Paragraph(0, chartBottom + 4, kPageWidth, surplus, 8, true, Qt::black, 3);
  }
  DrawMonthlyChart(painter, page.Rect(0, chartTop, kPageWidth, chartBottom - chartTop), MonthlyFiguresOf(report), pt);
  DrawFooter(page,
             QString::fromStdString(session::text::ReportFooter(GH_VERSION, stale.size())),
             1, pages);
  painter.restore();
}

// Paints the quote page once into an in-memory PDF with the same resolution and page layout as
// WriteReportPdf. It returns Page::Cut, the first text cut, or empty. A quote without a fuel gets
// no quote page and is not checked, and a painter that cannot begin also gives empty.
QString QuoteFigureTooLarge(const session::Quotation& quote, const QDate& date, bool stale) {
  if (!quote.inputs.HasFuel()) return {};
  // Drawn once where nothing is kept: an A4 PDF in memory.
  QBuffer scratch;
  scratch.open(QIODevice::WriteOnly);
  QPdfWriter writer(&scratch);
  writer.setResolution(1200);
  SetReportPageLayout(writer);
  QPainter painter;
  if (!painter.begin(&writer)) return {};
  const QRect paint = writer.pageLayout().paintRectPixels(writer.logicalDpiX());
  const QString cut = PaintQuotePage(painter, QRectF(0, 0, paint.width(), paint.height()), date, quote, stale,
                                     session::LetterheadOf(session::BuiltInMaker(), &quote));
  painter.end();
  return cut;
}

QString FigureTooLargeText(const QString& figure, session::Language language) {
  return FromUtf8(session::text::FigureTooLarge(figure.toStdString(), language));
}

bool PrintReport(QPagedPaintDevice& device, const Report& report, const QDate& date,
                 const session::Quotation* quote, const session::Maker& maker) {
  // The quote page follows only for a quote with a fuel, the same test QuoteFigureTooLarge makes.
  // The sheet page's footer then shows 1/2, and the quote page's shows 2/2.
  const bool quoted = quote != nullptr && quote->inputs.HasFuel();
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&device)) return false;
  try {
    const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QRectF area(0, 0, paint.width(), paint.height());
    const Letterhead head = session::LetterheadOf(maker, quote);
    PaintSheetPage(*painter, area, report, date, quoted ? 2 : 1, head);
    if (quoted) {
      // The painter is ended before returning, so a failed new page leaves no painter active.
      if (!device.newPage()) {
        painter->end();
        return false;
      }
      PaintQuotePage(*painter, area, date, *quote, !report.stale.empty(), head, session::SurplusMonths(report));
    }
    return painter->end();
  } catch (const std::bad_alloc&) {
    // A painter that failed to finish its page (a PDF's end() compresses
    // it and may run out of memory) is still active: its destructor would
    // finish the page once more, throw again and end the program. It is
    // left as it is; the caller reports the lack of memory.
    (void)painter.release();
    throw;
  }
}

bool WriteReportPdf(QIODevice& device, const Report& report, const QDate& date,
                    const session::Quotation* quote, const session::Maker& maker) {
  // This is the same 1200 dpi that QuoteFigureTooLarge uses, so the fit check measures at the
  // resolution the file is written at.
  QPdfWriter writer(&device);
  writer.setResolution(1200);
  writer.setCreator(QStringLiteral("gunes-hesap " GH_VERSION));
  writer.setTitle(QString::fromUtf8(kReportTitle));
  SetReportPageLayout(writer);
  return PrintReport(writer, report, date, quote, maker);
}

namespace {

// SOURCE_DATE_EPOCH as a moment, when it is set to a whole number of seconds.
std::optional<QDateTime> SourceDateEpoch() {
  // toLongLong fails on an unset, empty or non-numeric value. That, like a negative one, gives
  // nullopt, and the clock is used instead.
  bool ok = false;
  const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
  if (!ok || seconds < 0) return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

}  // namespace

QDate ReportDateToday() {
  const auto epoch = SourceDateEpoch();
  return epoch ? epoch->date() : QDate::currentDate();
}

std::optional<QByteArray> ReportPdfBytes(const Report& report, const QDate& date, const session::Quotation* quote,
                                         QString* tooLarge, const session::Maker& maker) {
  if (quote != nullptr) {
    // The fit check runs before anything is written, and a cut text fails the whole PDF. tooLarge
    // may be null when the caller has no use for the name.
    const QString cut = QuoteFigureTooLarge(*quote, date, !report.stale.empty());
    if (!cut.isEmpty()) {
      if (tooLarge != nullptr) *tooLarge = cut;
      return std::nullopt;
    }
  }
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  // A failure to draw or finish gives nullopt without setting tooLarge, so callers report it as
  // not drawn.
  if (!WriteReportPdf(pdf, report, date, quote, maker)) return std::nullopt;
  QByteArray bytes = pdf.data();
  // Qt writes the moment of writing as "/CreationDate (D:YYYYMMDDHHmmSS";
  // the same number of digits in its place keeps every offset of the file.
  if (const auto epoch = SourceDateEpoch()) {
    static constexpr char kKey[] = "/CreationDate (D:";
    const qsizetype at = bytes.indexOf(kKey);
    const QByteArray stamp = epoch->toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    // sizeof kKey counts the terminating null, so subtracting 1 puts digits just past "D:". With
    // the key's 17 characters found at 1000, bytes 1017 to 1030 are replaced. The stamp must be
    // exactly 14 characters and must not run past the end of the bytes.
    const qsizetype digits = at + qsizetype(sizeof kKey) - 1;
    if (at >= 0 && stamp.size() == 14 && digits + 14 <= bytes.size()) bytes.replace(digits, 14, stamp);
  }
  return bytes;
}

bool SaveReportPdf(const QString& path, const Report& report, const QDate& date, QString& error,
                   session::Language language, const session::Quotation* quote, const session::Maker& maker) {
  QString tooLarge;
  const std::optional<QByteArray> pdf = ReportPdfBytes(report, date, quote, &tooLarge, maker);
  if (!pdf) {
    // An empty tooLarge means the PDF could not be drawn at all, rather than that a figure did not
    // fit.
    error = !tooLarge.isEmpty() ? FigureTooLargeText(tooLarge, language)
                                : FromUtf8(session::text::ReportNotDrawn(language));
    return false;
  }
  const QByteArray& bytes = *pdf;
  // The path is encoded for the local file system. A text returned by the write is its failure and
  // becomes the error as it is.
  if (const auto failure = session::WriteWholeFile(QFile::encodeName(path).toStdString(),
                                                   std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                                   language)) {
    error = QString::fromStdString(*failure);
    return false;
  }
  return true;
}

}  // namespace gh::report
