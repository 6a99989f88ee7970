// What the report's pages share: the printable part of A4 in points, a page
// drawn in points onto any device, the maker's banner and the footer. For
// the report library's own use.
#pragma once

#include <QColor>
#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <vector>

#include "report/monthly_chart.hpp"
#include "session/economics.hpp"
#include "session/report_document.hpp"
#include "sheet/report.hpp"

namespace gh::report {

// The printable part of A4 with 15 mm margins, in points.
inline constexpr qreal kPageWidth = (210.0 - 30.0) / 25.4 * 72.0;
inline constexpr qreal kPageHeight = (297.0 - 30.0) / 25.4 * 72.0;
inline constexpr qreal kMarginMm = 15.0;
// The footer's line at the foot of every page.
inline constexpr qreal kFooter = 12;

inline const QColor kRuleColour(150, 150, 150);
inline const QColor kHeadingFill(232, 232, 232);
inline const QColor kFooterColour(110, 110, 110);
// The ground of figures that do not follow the inputs.
inline const QColor kStaleFill(255, 214, 120);

class Page {
 public:
  Page(QPainter& painter, const QRectF& area, const PointScale& pt) : p_(painter), area_(area), pt_(pt) {}

  // A page of kPageWidth × kPageHeight points at the top left of `area`,
  // shrunk to fit when the paper is smaller than A4.
  static PointScale ScaleFor(const QPainter& painter, const QRectF& area);

  qreal X(qreal points) const { return area_.left() + pt_(points); }
  qreal Y(qreal points) const { return area_.top() + pt_(points); }
  QRectF Rect(qreal x, qreal y, qreal w, qreal h) const { return QRectF(X(x), Y(y), pt_(w), pt_(h)); }

  // One line of text in a box, cut with "…" when it is too long (then
  // `Cut` names the first text cut so).
  void Text(const QRectF& box, const QString& text, qreal size, Qt::Alignment align, bool bold = false,
            const QColor& colour = Qt::black) {
    const QFont font = pt_.Font(size, bold);
    p_.setFont(font);
    p_.setPen(colour);
    const QFontMetricsF metrics(font, p_.device());
    const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
    if (shown != text && cut_.isEmpty()) cut_ = text;
    p_.drawText(box, align | Qt::AlignVCenter, shown);
  }
  const QString& Cut() const { return cut_; }

  // The width of `text` in points, and the height of a line.
  qreal Width(const QString& text, qreal size, bool bold = false) const;
  qreal LineHeight(qreal size, bool bold = false) const;

  // Text wrapped into lines `width` points wide from (x, y) down: at blanks,
  // or within a word longer than a line; at most `maxLines`, the last one
  // cut with "…". Returns the height in points; draws only when `draw`.
  qreal Paragraph(qreal x, qreal y, qreal width, const QString& text, qreal size, bool bold = false,
                  const QColor& colour = Qt::black, int maxLines = 100, bool draw = true);

  // A heading in a box: wrapped at blanks, the size lowered until it fits.
  void Heading(const QRectF& box, const QString& text);

  void Rule(qreal x1, qreal y1, qreal x2, qreal y2, const QColor& colour, qreal width) {
    p_.setPen(QPen(colour, pt_(width)));
    p_.drawLine(QPointF(X(x1), Y(y1)), QPointF(X(x2), Y(y2)));
  }

  QPainter& painter() { return p_; }
  const PointScale& pt() const { return pt_; }

 private:
  QPainter& p_;
  QString cut_;
  QRectF area_;
  PointScale pt_;
};

using Letterhead = session::Letterhead;

// The letterhead and the date across the top, ruled off beneath.
void DrawBanner(Page& page, const QDate& date, const Letterhead& head);

// The footer line: `text` at the left and, on a page of several, "1/2" at
// the right.
void DrawFooter(Page& page, const QString& text, int number, int pages);

// The report's sheet page (PaintReportPage), the first of `pages`.
void PaintSheetPage(QPainter& painter, const QRectF& area, const Report& report, const QDate& date, int pages,
                    const Letterhead& head);

// The quote's page, the second of two: the customer and the installer, the
// yearly summary, the economics with the inputs used, the cumulative cash
// flow with the payback year, and the assumptions. `stale` tells that the
// sheet's figures do not follow its inputs (the economics are then none);
// `surplus`, the sheet's months of surplus heat, are said before the cash flow.
// A figure too long for its place is drawn smaller; the text of the first
// one that still does not fit (then drawn cut), or empty. `head` heads the page.
QString PaintQuotePage(QPainter& painter, const QRectF& area, const QDate& date, const session::Quotation& quote,
                       bool stale, const Letterhead& head, const std::vector<int>& surplus = {});

}  // namespace gh::report
