// The quote's page under the installer's letterhead: the customer with the
// quote's dates and the price with KDV, what the installation saves with
// the inputs it was worked out from, the cumulative cash flow with its
// payback year, the lines to sign on, and the assumptions.
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "session/surplus.hpp"
#include "report/look.hpp"
#include "report/page.hpp"
#include "report/utf8.hpp"
#include "session/report_document.hpp"
#include "session/texts.hpp"
#include "sheet/text.hpp"

namespace gh::report {

namespace {

using session::Economics;
using session::EconomicFigure;
namespace econ = session::econ;

constexpr qreal kRow = 12.5;
constexpr qreal kText = 7.5;
constexpr qreal kGap = 24;  // between the left and the right column
constexpr qreal kColumn = (kPageWidth - kGap) / 2;

const QColor kLoss(192, 57, 43);
const QColor kGain(39, 150, 86);
const QColor kGrid(225, 225, 225);

QString Q(std::string_view text) { return FromUtf8(text); }

// A block's heading, ruled beneath; returns the height it takes.
qreal BlockHeading(Page& page, qreal x, qreal y, qreal width, const QString& heading) {
  page.Text(page.Rect(x, y, width, 13), heading, 9, Qt::AlignLeft, true, Navy());
  page.Rule(x, y + 14, x + width, y + 14, Navy(), 0.75);
  return 16;
}

struct Detail {
  QString label, value;
};

// Labelled texts under a heading, a value wrapped over three lines at most;
// returns the height, 0 without a text.
qreal Details(Page& page, qreal x, qreal y, qreal width, const QString& heading, const std::vector<Detail>& details) {
  if (details.empty()) return 0;
  qreal row = y + BlockHeading(page, x, y, width, heading);
  const qreal labelWidth = width * 0.3;
  // The value's first line level with its label, centred in a row.
  const qreal inset = (kRow - page.LineHeight(kText, true)) / 2;
  for (const Detail& d : details) {
    page.Text(page.Rect(x, row, labelWidth, kRow), d.label, kText, Qt::AlignLeft);
    const qreal height = std::max(
        kRow, page.Paragraph(x + labelWidth, row + inset, width - labelWidth, d.value, kText, true, Navy(), 3) +
                  2 * inset);
    page.Rule(x, row + height, x + width, row + height, kHeadingFill, 0.5);
    row += height;
  }
  return row - y;
}

// One row of figures: a caption, then each value at the right of its
// column followed by its unit; `marked` puts the values on the amber ground.
struct Cell {
  QString value, unit;
};

void FigureRow(Page& page, qreal x, qreal y, qreal width, qreal captionShare, const QString& caption,
               const std::vector<Cell>& cells, bool marked = false) {
  const qreal captionWidth = width * captionShare;
  const qreal cellWidth = (width - captionWidth) / static_cast<qreal>(cells.size());
  if (marked) page.painter().fillRect(page.Rect(x + captionWidth, y, width - captionWidth, kRow), kStaleFill);
  page.Text(page.Rect(x, y, captionWidth, kRow), caption, kText, Qt::AlignLeft);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const qreal left = x + captionWidth + cellWidth * static_cast<qreal>(i);
    const qreal unitWidth = std::min(cellWidth * 0.4, 34.0);
    // A long figure is drawn smaller, never cut while it fits at 5 points.
    const qreal valueWidth = cellWidth - unitWidth - 3;
    qreal size = kText;
    while (size > 5 && page.Width(cells[i].value, size, true) > valueWidth) size -= 0.25;
    page.Text(page.Rect(left, y, valueWidth, kRow), cells[i].value, size, Qt::AlignRight, true, Navy());
    page.Text(page.Rect(left + cellWidth - unitWidth, y, unitWidth, kRow), cells[i].unit, kText, Qt::AlignLeft);
  }
  page.Rule(x, y + kRow, x + width, y + kRow, kHeadingFill, 0.5);
}

// A block of figures (session::QuoteBlock): its heading, its rows with the
// captions taking `captionShare` of the width, and its problems beneath.
qreal Block(Page& page, qreal x, qreal y, qreal width, qreal captionShare, const session::QuoteBlock& block) {
  qreal row = y + BlockHeading(page, x, y, width, Q(block.heading));
  for (const session::QuoteRow& r : block.rows) {
    std::vector<Cell> cells;
    for (const session::QuoteCell& c : r.cells) cells.push_back({Q(c.value), Q(c.unit)});
    FigureRow(page, x, row, width, captionShare, Q(r.caption), cells, r.marked);
    row += kRow;
  }
  for (const std::string& problem : block.problems)
    row += page.Paragraph(x, row + 2, width, Q(problem), 6.5, false, kLoss, 2) + 2;
  return row - y;
}

// The cumulative discounted cash flow as bars over the years 0 … N, with the
// zero line and the payback year marked; without figures a sentence why.
void CashFlow(Page& page, qreal x, qreal y, qreal width, qreal height, const Economics& e, bool stale) {
  QPainter& p = page.painter();
  const auto frame = [&](qreal h) {
    p.setPen(QPen(kRuleColour, page.pt()(0.75)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(page.Rect(x, y, width, h));
    page.Text(page.Rect(x + 6, y + 4, width - 12, 14), Q(session::kCashFlowTitle), 9, Qt::AlignLeft, true);
  };
  const std::vector<double>& flow = e.cumulativeTl;
  if (flow.size() < 2) {
    const QString why = Q(session::CashFlowMissing(stale));
    frame(std::min(height, page.Paragraph(x + 6, y + 24, width - 12, why, 8, false, Qt::black, 4, false) + 32));
    page.Paragraph(x + 6, y + 24, width - 12, why, 8, false, Qt::black, 4);
    return;
  }
  frame(height);

  const session::ChartAxis axis = session::CashFlowAxis(flow);
  const double step = axis.step;
  const double bottom = axis.low;
  const double top = axis.high();

  // The axis labels' width sets the plot's left edge.
  constexpr qreal kLabel = 6.5;
  qreal labelWidth = 0;
  for (double v = bottom; v <= top + step / 2; v += step)
    labelWidth = std::max(labelWidth, page.Width(Q(session::FormatTurkish(v, 0)), kLabel));
  const qreal plotLeft = x + 8 + labelWidth + 4;
  const qreal plotRight = x + width - 10;
  const qreal plotTop = y + 34;
  const qreal plotBottom = y + height - 26;
  const auto yOf = [&](double v) {
    return plotBottom - static_cast<qreal>((v - bottom) / (top - bottom)) * (plotBottom - plotTop);
  };

  page.Text(page.Rect(x + 8, plotTop - 14, labelWidth, 10), QStringLiteral("TL"), kLabel, Qt::AlignRight, true);
  for (double v = bottom; v <= top + step / 2; v += step) {
    page.Rule(plotLeft, yOf(v), plotRight, yOf(v), kGrid, 0.5);
    page.Text(page.Rect(x + 8, yOf(v) - 5, labelWidth, 10), Q(session::FormatTurkish(v, 0)), kLabel,
              Qt::AlignRight);
  }

  const qreal slot = (plotRight - plotLeft) / static_cast<qreal>(flow.size());
  const auto xOf = [&](double year) { return plotLeft + slot * static_cast<qreal>(year + 0.5); };
  int every = 1;
  for (const int k : {1, 2, 5, 10, 20, 25, 50}) {
    every = k;
    if (slot * k >= page.Width(QStringLiteral("100"), kLabel) + 6) break;
  }
  for (std::size_t t = 0; t < flow.size(); ++t) {
    const qreal x0 = xOf(static_cast<double>(t)) - slot * 0.35;
    const qreal zero = yOf(0), end = yOf(flow[t]);
    p.fillRect(page.Rect(x0, std::min(zero, end), slot * 0.7, std::abs(end - zero)), flow[t] < 0 ? kLoss : kGain);
    if (t % static_cast<std::size_t>(every) == 0)
      page.Text(page.Rect(xOf(static_cast<double>(t)) - 15, plotBottom + 2, 30, 10), QString::number(t), kLabel,
                Qt::AlignHCenter);
  }
  page.Text(page.Rect(plotLeft, plotBottom + 12, plotRight - plotLeft, 10), QStringLiteral("yıl"), kLabel,
            Qt::AlignHCenter, true);
  page.Rule(plotLeft, yOf(0), plotRight, yOf(0), Qt::black, 0.75);

  // The payback: where the cumulative flow reaches zero.
  const std::optional<double>& payback = e.discountedPaybackYears;
  const QString label = Q(session::PaybackLabel(e, flow.size() - 1));
  if (payback) {
    const qreal at = xOf(*payback);
    p.setPen(QPen(Navy(), page.pt()(1), Qt::DashLine));
    p.drawLine(QPointF(page.X(at), page.Y(plotTop)), QPointF(page.X(at), page.Y(plotBottom)));
    p.setPen(Qt::NoPen);
    p.setBrush(Navy());
    p.drawEllipse(QPointF(page.X(at), page.Y(yOf(0))), page.pt()(2.5), page.pt()(2.5));
    p.setBrush(Qt::NoBrush);
    const qreal labelWidth = page.Width(label, 8, true) + 4;
    const qreal left = at + 4 + labelWidth <= plotRight ? at + 4 : at - 4 - labelWidth;
    page.Text(page.Rect(left, plotTop - 14, labelWidth, 11), label, 8, Qt::AlignLeft, true, Navy());
  } else {
    page.Text(page.Rect(plotLeft, plotTop - 14, plotRight - plotLeft, 11), label, 8, Qt::AlignRight, true, kLoss);
  }
}

// The assumptions as a list; returns the height, drawing only when `draw`.
qreal AssumptionsBlock(Page& page, qreal y, bool draw) {
  constexpr qreal kSize = 6.8;
  qreal row = y + (draw ? BlockHeading(page, 0, y, kPageWidth, Q(session::kAssumptionsHeading)) : 16);
  for (const std::string& sentence : session::QuoteAssumptions()) {
    const QString line = Q(sentence);
    if (draw) page.Text(page.Rect(0, row, 8, 8), QStringLiteral("•"), kSize, Qt::AlignLeft);
    row += page.Paragraph(8, row, kPageWidth - 8, line, kSize, false, Qt::black, 100, draw) + 1.5;
  }
  return row - y;
}

// Where both parties sign: the installer at the left, the customer at the
// right, each a line to sign on with its name beneath.
constexpr qreal kSignatureHeight = 46;
void Signatures(Page& page, qreal y, const session::Quotation& quote) {
  const std::array<std::pair<const char*, const std::string*>, 2> parties{
      {{session::kInstallerSignature, &quote.installer.name},
       {session::kCustomerSignature, &quote.inputs.texts[econ::Customer]}}};
  for (std::size_t i = 0; i < parties.size(); ++i) {
    const qreal x = (kColumn + kGap) * static_cast<qreal>(i);
    page.Text(page.Rect(x, y, kColumn, 11), Q(parties[i].first), 8, Qt::AlignLeft, true, Navy());
    page.Rule(x, y + 34, x + kColumn * 0.8, y + 34, Qt::black, 0.6);
    page.Text(page.Rect(x, y + 35, kColumn * 0.8, 10), Q(*parties[i].second), 7, Qt::AlignLeft);
  }
}

}  // namespace

QString PaintQuotePage(QPainter& painter, const QRectF& area, const QDate& date, const session::Quotation& quote,
                       bool stale, const Letterhead& head, const std::vector<int>& surplus) {
  const PointScale pt = Page::ScaleFor(painter, area);
  Page page(painter, QRectF(area.topLeft(), QSizeF(pt(kPageWidth), pt(kPageHeight))), pt);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const Economics& e = quote.economics;

  DrawBanner(page, date, head);
  page.Text(page.Rect(0, 54, kPageWidth, 16), Q(session::kQuoteTitle), 11, Qt::AlignLeft, true);
  qreal y = 80;
  if (stale) {
    const QString notice = FromUtf8(session::text::kQuoteStaleNotice);
    const qreal height = page.Paragraph(6, y + 4, kPageWidth - 12, notice, 8, true, Qt::black, 3, false) + 8;
    painter.fillRect(page.Rect(0, y, kPageWidth, height), kStaleFill);
    page.Paragraph(6, y + 4, kPageWidth - 12, notice, 8, true, Qt::black, 3);
    y += height + 12;
  }

  // The customer with the quote's number and dates at the left, the price
  // at the right; the installer stands in the letterhead.
  std::vector<Detail> customer;
  for (const session::DetailRow& row : session::CustomerDetails(quote, {date.year(), date.month(), date.day()}))
    customer.push_back({Q(row.caption), Q(row.value)});
  const qreal parties = std::max(Details(page, 0, y, kColumn, Q(session::kCustomerHeading), customer),
                                 Block(page, kColumn + kGap, y, kColumn, 0.6, session::PriceBlock(e)));
  y += parties + 14;

  // The figures at the left, the inputs they were worked out from at the right.
  const qreal left = Block(page, 0, y, kColumn, 0.56, session::FiguresBlock(e));
  const qreal right = Block(page, kColumn + kGap, y, kColumn, 0.56, session::InputsUsedBlock(quote));
  y += std::max(left, right) + 14;
  if (const QString words = Q(session::SurplusSentence(surplus)); !words.isEmpty())
    y += page.Paragraph(0, y, kPageWidth, words, 8, true, Qt::black, 3) + 10;

  // The assumptions at the foot, the signatures above them, the cash flow
  // between.
  const qreal assumptions = AssumptionsBlock(page, 0, false);
  const qreal assumptionsTop = kPageHeight - kFooter - 6 - assumptions;
  const qreal signaturesTop = assumptionsTop - 8 - kSignatureHeight;
  CashFlow(page, 0, y, kPageWidth, std::max(80.0, signaturesTop - 12 - y), e, stale);
  Signatures(page, signaturesTop, quote);
  AssumptionsBlock(page, assumptionsTop, true);

  DrawFooter(page, Q(session::text::QuoteFooter(GH_VERSION, stale)), 2, 2);
  painter.restore();
  return page.Cut();
}

}  // namespace gh::report
