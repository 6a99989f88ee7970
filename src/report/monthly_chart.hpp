// The monthly chart: for each month the energy the hot water needs against
// what the installation yields (the RequiredEnergy and SystemEnergy
// columns), and the coverage, drawn with QPainter from the cell texts. The
// window's chart and the printed report draw it with the same code. Qt Gui
// only: the scripting tool draws it without a window.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QString>
#include <array>
#include <optional>
#include <string>

#include "session/report_document.hpp"
#include "sheet/report.hpp"

class QPaintDevice;
class QPainter;
class QRectF;

namespace gh::report {

// Lengths given in points, on a device: `perPoint` device units make one
// point, and text sizes are multiplied by `textScale` (1 unless a page is
// shrunk to fit its paper).
struct PointScale {
  qreal perPoint = 1;
  qreal textScale = 1;

  // For `device` at its resolution, shrunk by `shrink`.
  static PointScale Of(const QPaintDevice& device, qreal shrink = 1);
  qreal operator()(qreal points) const { return points * perPoint; }
  // The window's face (Liberation Sans) at `points`.
  QFont Font(qreal points, bool bold = false) const;
};

// The chart's figures, texts and description are the report document's
// (session/report_document.hpp); this library only draws them.
using session::kChartTitle;
using session::kCoverageLegend;
using session::kEnergyUnit;
using session::kMonthAbbreviations;
using session::kNoFigures;
using session::kRequiredLegend;
using session::kSystemLegend;
using session::MonthlyFigures;
using session::MonthlyFiguresOf;

// What the window's chart keeps from one drawing to the next on its
// screen: its texts laid out (per font, at the screen's resolution) and its
// coverage point drawn once, so that a redraw after a user action costs a
// fraction. Drawings for another device (a page, a PDF) go without one.
class MonthlyChartCache {
 public:
  // A text laid out, with the width and line height QFontMetricsF gives it
  // (QStaticText's own size is rounded up to whole pixels).
  struct Laid {
    QStaticText text;
    QSizeF size;
  };
  const Laid& Text(const QFont& font, const QString& text);
  // The coverage point: a disc of `radius` with an outline `outline` wide
  // (device-independent pixels), drawn for `ratio` device pixels a pixel.
  const QImage& Marker(qreal radius, qreal outline, qreal ratio);

 private:
  struct Slot {
    QFont font;
    QHash<QString, Laid> texts;
    bool used = false;
  };
  std::array<Slot, 4> slots_;
  std::size_t next_ = 0;
  QImage marker_;
  qreal markerRadius_ = 0, markerOutline_ = 0, markerRatio_ = 0;
};

// Draws the chart filling `area` (in the painter's coordinates): title,
// legend, energy bars against the left axis (kcal/gün), the coverage line
// against the right axis (%), the months below. `cache` is given by the
// window's view only (see MonthlyChartCache).
void DrawMonthlyChart(QPainter& painter, const QRectF& area, const MonthlyFigures& figures,
                      const PointScale& scale, MonthlyChartCache* cache = nullptr);

// The chart in words, for screen readers (session::ChartDescription).
QString DescribeMonthlyChart(const MonthlyFigures& figures);

}  // namespace gh::report
