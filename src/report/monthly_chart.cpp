#include "report/monthly_chart.hpp"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "sheet/value_text.hpp"
#include "report/look.hpp"
#include "report/utf8.hpp"

namespace gh::report {

namespace {

const QColor kRequiredColour(178, 58, 52);
const QColor kSystemColour(31, 78, 150);
const QColor kCoverageColour(22, 120, 48);
const QColor kGridColour(208, 208, 208);
const QColor kAxisColour(96, 96, 96);

using Axis = session::ChartAxis;

// A legend entry: a swatch (a box, or a line with a dot) and its text.
struct LegendEntry {
  const char* text;
  QColor colour;
  bool line;
};

}  // namespace

PointScale PointScale::Of(const QPaintDevice& device, qreal shrink) {
  PointScale scale;
  scale.perPoint = device.logicalDpiY() / 72.0 * shrink;
  scale.textScale = shrink;
  return scale;
}

QFont PointScale::Font(qreal points, bool bold) const { return FaceFont(points * textScale, bold); }

const MonthlyChartCache::Laid& MonthlyChartCache::Text(const QFont& font, const QString& text) {
  Slot* slot = nullptr;
  for (Slot& s : slots_)
    if (s.used && s.font == font) slot = &s;
  if (!slot) {
    slot = &slots_[next_];
    next_ = (next_ + 1) % slots_.size();
    *slot = Slot{font, {}, true};
  }
  if (slot->texts.size() > 256) slot->texts.clear();  // tick labels of many scales
  auto it = slot->texts.find(text);
  if (it == slot->texts.end()) {
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    laid.prepare(QTransform(), font);
    const QFontMetricsF metrics(font);
    it = slot->texts.insert(text, Laid{laid, QSizeF(metrics.horizontalAdvance(text), metrics.height())});
  }
  return *it;
}

const QImage& MonthlyChartCache::Marker(qreal radius, qreal outline, qreal ratio) {
  if (marker_.isNull() || markerRadius_ != radius || markerOutline_ != outline || markerRatio_ != ratio) {
    const int side = static_cast<int>(std::ceil((radius + outline / 2) * 2 * ratio)) + 2;
    marker_ = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    marker_.setDevicePixelRatio(ratio);
    marker_.fill(Qt::transparent);
    QPainter painter(&marker_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kCoverageColour, outline));
    painter.setBrush(kCoverageColour);
    const qreal centre = side / ratio / 2;
    painter.drawEllipse(QPointF(centre, centre), radius, radius);
    markerRadius_ = radius;
    markerOutline_ = outline;
    markerRatio_ = ratio;
  }
  return marker_;
}

namespace {

// One line of text in `box`, placed as QPainter::drawText places it with
// `align` (left, right or centred; centred vertically). With `kept` (the
// window's view, on a screen) the text is laid out once and kept; without
// (a page, a PDF: devices of another resolution) it is laid out for the
// painter's device each time.
void Label(QPainter& painter, MonthlyChartCache* kept, const QRectF& box, int align, const QString& text) {
  if (!kept) {
    painter.drawText(box, align, text);
    return;
  }
  const MonthlyChartCache::Laid& laid = kept->Text(painter.font(), text);
  const QSizeF size = laid.size;
  qreal x = box.left();
  if (align & Qt::AlignRight) {
    x = box.right() - size.width();
  } else if (align & Qt::AlignHCenter) {
    x = box.left() + (box.width() - size.width()) / 2;
  }
  painter.drawStaticText(QPointF(x, box.top() + (box.height() - size.height()) / 2), laid.text);
}

// The coverage point at `at`: a disc of `radius` with an outline of
// `outline`. On a raster device without a world scaling it is copied from
// one drawn disc (drawing each costs as much as the rest of the chart); on
// paper and in a PDF it stays a drawn circle.
void Marker(QPainter& painter, MonthlyChartCache& cache, const QPointF& at, qreal radius, qreal outline) {
  const QPaintEngine* engine = painter.paintEngine();
  if (engine && engine->type() == QPaintEngine::Raster && painter.worldTransform().type() <= QTransform::TxTranslate) {
    const QImage& disc = cache.Marker(radius, outline, painter.device()->devicePixelRatio());
    const QSizeF size = disc.deviceIndependentSize();
    painter.drawImage(at - QPointF(size.width() / 2, size.height() / 2), disc);
    return;
  }
  painter.setPen(QPen(kCoverageColour, outline));
  painter.setBrush(kCoverageColour);
  painter.drawEllipse(at, radius, radius);
}

}  // namespace

namespace {

// What the parts of one drawing share.
struct ChartPen {
  QPainter& painter;
  const PointScale& pt;
  MonthlyChartCache* keep;  // the window's, or none
  MonthlyChartCache& cache;
  QFont textFont;
  QFontMetricsF text;
};

// The title, then the legend, wrapping onto more lines when narrow, from
// the top of `inner`; the y below them.
qreal DrawTitleAndLegend(ChartPen& c, const QRectF& inner) {
  QPainter& painter = c.painter;
  const PointScale& pt = c.pt;
  const QFont titleFont = pt.Font(9, true);
  const QFontMetricsF titleMetrics(titleFont, painter.device());
  painter.setPen(Qt::black);
  painter.setFont(titleFont);
  qreal y = inner.top();
  Label(painter, c.keep, QRectF(inner.left(), y, inner.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(QString::fromUtf8(kChartTitle), Qt::ElideRight, inner.width()));
  y += titleMetrics.height() + pt(3);

  const LegendEntry legend[] = {{kRequiredLegend, kRequiredColour, false},
                                {kSystemLegend, kSystemColour, false},
                                {kCoverageLegend, kCoverageColour, true}};
  painter.setFont(c.textFont);
  const qreal swatch = pt(12);
  qreal x = inner.left();
  for (const LegendEntry& entry : legend) {
    const QString label = QString::fromUtf8(entry.text);
    const qreal width = swatch + pt(3) + c.text.horizontalAdvance(label);
    if (x > inner.left() && x + width > inner.right()) {
      x = inner.left();
      y += c.text.height() + pt(2);
    }
    const qreal mid = y + c.text.height() / 2;
    if (entry.line) {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(entry.colour, pt(1.5)));
      painter.drawLine(QPointF(x, mid), QPointF(x + swatch, mid));
      Marker(painter, c.cache, QPointF(x + swatch / 2, mid), pt(2.2), pt(1.5));
      painter.setRenderHint(QPainter::Antialiasing, false);
    } else {
      painter.fillRect(QRectF(x + pt(1), mid - pt(3.5), swatch - pt(2), pt(7)), entry.colour);
    }
    painter.setPen(Qt::black);
    Label(painter, c.keep, QRectF(x + swatch + pt(3), y, width, c.text.height()), Qt::AlignLeft | Qt::AlignVCenter,
          label);
    x += width + pt(12);
  }
  return y + c.text.height() + pt(5);
}

// The scales: energy on the left, coverage on the right, sharing gridlines.
struct Scales {
  Axis energy, coverage;
  bool anyEnergy = false, anyCoverage = false;
  std::vector<QString> energyTicks, coverageTicks;
  qreal leftLabels = 0, rightLabels = 0;  // the widths of the tick labels

  qreal EnergyY(const QRectF& plot, double v) const { return plot.bottom() - energy.Fraction(v) * plot.height(); }
  qreal CoverageY(const QRectF& plot, double v) const { return plot.bottom() - coverage.Fraction(v) * plot.height(); }
};

Scales MakeScales(ChartPen& c, const MonthlyFigures& figures) {
  const session::ChartScales document = session::ChartScalesOf(figures);
  Scales s;
  s.energy = document.energy;
  s.coverage = document.coverage;
  s.anyEnergy = document.anyEnergy;
  s.anyCoverage = document.anyCoverage;

  s.leftLabels = c.text.horizontalAdvance(QString::fromUtf8(kEnergyUnit));
  s.rightLabels = c.text.horizontalAdvance(QStringLiteral("%"));
  for (std::size_t i = 0; i < document.energyTicks.size(); ++i) {
    s.energyTicks.push_back(QString::fromStdString(document.energyTicks[i]));
    s.coverageTicks.push_back(QString::fromStdString(document.coverageTicks[i]));
    const auto width = [&](const QString& tick) {
      return c.keep ? c.keep->Text(c.textFont, tick).size.width() : c.text.horizontalAdvance(tick);
    };
    if (s.anyEnergy) s.leftLabels = std::max(s.leftLabels, width(s.energyTicks.back()));
    s.rightLabels = std::max(s.rightLabels, width(s.coverageTicks.back()));
  }
  return s;
}

// The units above the axes (at `y`), the gridlines, tick labels and frame.
void DrawAxes(ChartPen& c, const QRectF& inner, const QRectF& plot, qreal y, const Scales& s) {
  QPainter& painter = c.painter;
  const PointScale& pt = c.pt;
  const qreal height = c.text.height();
  painter.setPen(Qt::black);
  Label(painter, c.keep, QRectF(inner.left(), y, s.leftLabels + pt(30), height), Qt::AlignLeft | Qt::AlignVCenter,
        QString::fromUtf8(kEnergyUnit));
  Label(painter, c.keep, QRectF(inner.right() - s.rightLabels - pt(30), y, s.rightLabels + pt(30), height),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%"));

  for (int i = 0; i <= s.energy.steps; ++i) {
    const qreal gy = plot.bottom() - plot.height() * i / s.energy.steps;
    painter.setPen(QPen(kGridColour, pt(0.5)));
    painter.drawLine(QPointF(plot.left(), gy), QPointF(plot.right(), gy));
    painter.setPen(kAxisColour);
    const QRectF label(0, gy - height / 2, 0, height);
    const auto tick = static_cast<std::size_t>(i);
    if (s.anyEnergy)
      Label(painter, c.keep, QRectF(inner.left(), label.top(), s.leftLabels, label.height()),
            Qt::AlignRight | Qt::AlignVCenter, s.energyTicks[tick]);
    if (s.anyCoverage)
      Label(painter, c.keep, QRectF(plot.right() + pt(4), label.top(), s.rightLabels, label.height()),
            Qt::AlignLeft | Qt::AlignVCenter, s.coverageTicks[tick]);
  }
  painter.setPen(QPen(kAxisColour, pt(0.75)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(plot);
  if (s.energy.low < 0)
    painter.drawLine(QPointF(plot.left(), s.EnergyY(plot, 0)), QPointF(plot.right(), s.EnergyY(plot, 0)));
}

// The bars, the months below them and the coverage line.
void DrawMonths(ChartPen& c, const QRectF& plot, const Scales& s, const MonthlyFigures& figures) {
  QPainter& painter = c.painter;
  const PointScale& pt = c.pt;
  const qreal slot = plot.width() / kMonths;
  const qreal bar = slot * 0.34;
  // A narrow chart names every second (or third…) month, so that the names
  // never run into each other.
  qreal widest = 0;
  for (const char* name : kMonthAbbreviations)
    widest = std::max(widest, c.text.horizontalAdvance(QString::fromUtf8(name)));
  std::size_t every = 1;
  while (every < kMonths && widest + pt(2) > slot * static_cast<qreal>(every)) ++every;
  std::vector<QLineF> segments;
  std::vector<QPointF> points;
  bool drawing = false;
  for (std::size_t m = 0; m < kMonths; ++m) {
    const qreal centre = plot.left() + slot * (static_cast<qreal>(m) + 0.5);
    const auto drawBar = [&](const std::optional<double>& v, qreal left, const QColor& colour) {
      if (!v) return;
      const qreal top = s.EnergyY(plot, *v), base = s.EnergyY(plot, 0);
      painter.fillRect(QRectF(QPointF(left, std::min(top, base)), QPointF(left + bar, std::max(top, base))), colour);
    };
    drawBar(figures.required.values[m], centre - bar - pt(0.5), kRequiredColour);
    drawBar(figures.system.values[m], centre + pt(0.5), kSystemColour);
    painter.setPen(Qt::black);
    if (m % every == 0) {
      const qreal room = slot * static_cast<qreal>(every);
      Label(painter, c.keep, QRectF(centre - room / 2, plot.bottom() + pt(2), room, c.text.height()), Qt::AlignCenter,
            QString::fromUtf8(kMonthAbbreviations[m]));
    }
    if (const auto& v = figures.coverage.values[m]) {
      const QPointF point(centre, s.CoverageY(plot, *v));
      if (drawing) segments.emplace_back(points.back(), point);
      drawing = true;
      points.push_back(point);
    } else {
      drawing = false;  // a gap where a month has no coverage
    }
  }
  // The line as separate segments (a point covers each joint): stroking
  // them costs a third of stroking one path.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kCoverageColour, pt(1.5)));
  painter.setBrush(Qt::NoBrush);
  painter.drawLines(segments.data(), static_cast<int>(segments.size()));
  for (const QPointF& point : points) Marker(painter, c.cache, point, pt(2.2), pt(1.5));
}

}  // namespace

void DrawMonthlyChart(QPainter& painter, const QRectF& area, const MonthlyFigures& figures, const PointScale& pt,
                      MonthlyChartCache* keep) {
  MonthlyChartCache local;
  const QFont textFont = pt.Font(7.5);
  ChartPen c{painter, pt, keep, keep ? *keep : local, textFont, QFontMetricsF(textFont, painter.device())};
  painter.save();
  // Whatever runs along the pixel grid (the frame, the gridlines, the bars)
  // is drawn without antialiasing: crisp on a screen, far cheaper, and the
  // same on paper. Only the coverage line and its points are smoothed.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setClipRect(area);
  painter.fillRect(area, Qt::white);
  painter.setPen(QPen(kAxisColour, pt(0.75)));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area.adjusted(pt(0.375), pt(0.375), -pt(0.375), -pt(0.375)));

  const QRectF inner = area.adjusted(pt(7), pt(5), -pt(7), -pt(5));
  const qreal y = DrawTitleAndLegend(c, inner);
  const Scales scales = MakeScales(c, figures);
  const qreal unitRow = c.text.height() + pt(2);
  QRectF plot(inner.left() + scales.leftLabels + pt(4), y + unitRow + c.text.height() / 2, 0, 0);
  plot.setRight(inner.right() - scales.rightLabels - pt(4));
  plot.setBottom(inner.bottom() - c.text.height() - pt(3));
  if (plot.width() > pt(24) && plot.height() > pt(24)) {
    DrawAxes(c, inner, plot, y, scales);
    DrawMonths(c, plot, scales, figures);
    if (!scales.anyEnergy && !scales.anyCoverage) {
      painter.setPen(kAxisColour);
      painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(kNoFigures));
    }
  }
  painter.restore();
}

QString DescribeMonthlyChart(const MonthlyFigures& figures) { return FromUtf8(session::ChartDescription(figures)); }

}  // namespace gh::report
