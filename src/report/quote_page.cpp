// The quote's page: the customer and the installer, the yearly summary, what
// the installation saves with the inputs it was worked out from, the
// cumulative cash flow with its payback year, and the assumptions.
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "report/look.hpp"
#include "report/page.hpp"
#include "report/utf8.hpp"
#include "session/texts.hpp"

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
    page.Text(page.Rect(left, y, cellWidth - unitWidth - 3, kRow), cells[i].value, kText, Qt::AlignRight, true,
              Navy());
    page.Text(page.Rect(left + cellWidth - unitWidth, y, unitWidth, kRow), cells[i].unit, kText, Qt::AlignLeft);
  }
  page.Rule(x, y + kRow, x + width, y + kRow, kHeadingFill, 0.5);
}



// The nine figures with their captions and units.
qreal Figures(Page& page, qreal x, qreal y, qreal width, const Economics& e) {
  qreal row = y + BlockHeading(page, x, y, width, QStringLiteral("EKONOMİK DEĞERLENDİRME"));
  for (const EconomicFigure& f : session::kEconomicFigures) {
    FigureRow(page, x, row, width, 0.56, Q(f.caption),
              {{Q(session::FigureText(f, e)), Q(session::FigureUnit(f, e))}});
    row += kRow;
  }
  return row - y;
}

// The price block: price, KDV, price with KDV, support and the net price to
// pay, as Turkish amounts; the last line bold.
qreal Prices(Page& page, qreal x, qreal y, qreal width, const Economics& e) {
  qreal row = y + BlockHeading(page, x, y, width, QStringLiteral("FİYAT"));
  const std::vector<session::PriceLine> lines = session::PriceBlock(e);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    const QString amount = lines[i].tl ? Q(session::TurkishAmount(*lines[i].tl)) : QStringLiteral("—");
    if (last) page.painter().fillRect(page.Rect(x, row, width, kRow), kHeadingFill);
    page.Text(page.Rect(x + 2, row, width * 0.6, kRow), Q(lines[i].caption), kText, Qt::AlignLeft, last);
    page.Text(page.Rect(x + width * 0.6, row, width * 0.4 - 22, kRow), amount, kText, Qt::AlignRight, true, Navy());
    page.Text(page.Rect(x + width - 19, row, 19, kRow), QStringLiteral("TL"), kText, Qt::AlignLeft, last);
    page.Rule(x, row + kRow, x + width, row + kRow, kHeadingFill, 0.5);
    row += kRow;
  }
  return row - y;
}

// Where both parties sign: the installer at the left, the customer at the
// right, each a line to sign on with its name beneath.
constexpr qreal kSignatureHeight = 46;
void Signatures(Page& page, qreal y, const QString& installer, const QString& customer) {
  const std::array<std::pair<QString, QString>, 2> parties{
      {{QStringLiteral("TESİSATÇI (kaşe / imza)"), installer}, {QStringLiteral("MÜŞTERİ (ad soyad / imza)"), customer}}};
  for (std::size_t i = 0; i < parties.size(); ++i) {
    const qreal x = (kColumn + kGap) * static_cast<qreal>(i);
    page.Text(page.Rect(x, y, kColumn, 11), parties[i].first, 8, Qt::AlignLeft, true, Navy());
    page.Rule(x, y + 34, x + kColumn * 0.8, y + 34, Qt::black, 0.6);
    page.Text(page.Rect(x, y + 35, kColumn * 0.8, 10), parties[i].second, 7, Qt::AlignLeft);
  }
}

// An input as used: as typed, or its default when none is typed; "—"
// without either.
QString InputUsed(std::size_t row, const session::Quotation& quote) {
  const std::string& typed = quote.inputs.texts[row];
  const session::EconomicValues& v = quote.economics.values;
  if (row == econ::Fuel && v.fuel) return Q(session::FuelInfoOf(*v.fuel).name);
  if (!typed.empty()) return Q(typed);
  const auto shown = [](const std::optional<double>& value, double factor) {
    return value ? Q(session::FormatTurkish(*value * factor, 0)) : QStringLiteral("—");
  };
  switch (row) {
    case econ::HeaterEfficiency:
      return v.fuel ? Q(session::FuelInfoOf(*v.fuel).defaultEfficiency) : QStringLiteral("—");
    case econ::PriceRise: return shown(v.priceRise, 100);
    case econ::DiscountRate: return shown(v.discountRate, 100);
    case econ::Lifetime: return v.lifetime ? QString::number(*v.lifetime) : QStringLiteral("—");
    default: return QStringLiteral("—");
  }
}

// The inputs the figures were worked out from, refused ones on the amber
// ground and named beneath.
qreal InputsUsed(Page& page, qreal x, qreal y, qreal width, const session::Quotation& quote) {
  qreal row = y + BlockHeading(page, x, y, width, QStringLiteral("KULLANILAN DEĞERLER"));
  const session::EconomicValues& v = quote.economics.values;
  for (std::size_t r = 0; r < session::kQuoteInputsFrom; ++r) {
    if (r == econ::Price || r == econ::Support || r == econ::Vat) continue;  // in the price block
    const bool refused = std::any_of(v.problems.begin(), v.problems.end(),
                                     [r](const session::EconomicProblem& p) { return p.row == r; });
    FigureRow(page, x, row, width, 0.56, Q(session::kEconomicInputs[r].caption),
              {{InputUsed(r, quote), Q(session::EconomicUnit(r, v.fuel))}}, refused);
    row += kRow;
  }
  for (const session::EconomicProblem& problem : v.problems)
    row += page.Paragraph(x, row + 2, width, Q(problem.message), 6.5, false, kLoss, 2) + 2;
  return row - y;
}

// A step of 1, 2 or 5 × 10ⁿ that divides `span` into about `parts`.
double NiceStep(double span, int parts) {
  const double raw = span / parts;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 5.0})
    if (m * magnitude >= raw) return m * magnitude;
  return 10 * magnitude;
}

// The cumulative discounted cash flow as bars over the years 0 … N, with the
// zero line and the payback year marked; without figures a sentence why.
void CashFlow(Page& page, qreal x, qreal y, qreal width, qreal height, const Economics& e, bool stale) {
  QPainter& p = page.painter();
  const auto frame = [&](qreal h) {
    p.setPen(QPen(kRuleColour, page.pt()(0.75)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(page.Rect(x, y, width, h));
    page.Text(page.Rect(x + 6, y + 4, width - 12, 14), QStringLiteral("KÜMÜLATİF NAKİT AKIŞI (İNDİRGENMİŞ)"), 9,
              Qt::AlignLeft, true);
  };
  const std::vector<double>& flow = e.cumulativeTl;
  if (flow.size() < 2) {
    const QString why =
        stale ? FromUtf8(session::text::kQuoteStaleCashFlow)
              : QStringLiteral("Nakit akışı için yakıt fiyatı, ısıtıcı verimi ve tesisat fiyatı "
                               "kullanılabilir olmalıdır; bu girişlerle çizilemedi.");
    frame(std::min(height, page.Paragraph(x + 6, y + 24, width - 12, why, 8, false, Qt::black, 4, false) + 32));
    page.Paragraph(x + 6, y + 24, width - 12, why, 8, false, Qt::black, 4);
    return;
  }
  frame(height);

  const double low = std::min(0.0, *std::min_element(flow.begin(), flow.end()));
  double high = std::max(0.0, *std::max_element(flow.begin(), flow.end()));
  if (high - low <= 0) high = low + 1;
  const double step = std::max(1.0, NiceStep(high - low, 5));  // whole liras on the axis
  const double bottom = std::floor(low / step) * step;
  const double top = std::ceil(high / step) * step;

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
  QString label;
  if (payback) {
    // Its figure stands once on the page, among the figures.
    label = QStringLiteral("Geri ödeme (indirgenmiş)");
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
    label = QStringLiteral("Geri ödeme %1 yıllık ömür içinde gerçekleşmiyor.").arg(flow.size() - 1);
    page.Text(page.Rect(plotLeft, plotTop - 14, plotRight - plotLeft, 11), label, 8, Qt::AlignRight, true, kLoss);
  }
}

// The conventions the figures follow, in Turkish.
std::vector<QString> Assumptions() {
  using session::FormatTurkish;
  QStringList days;
  for (const int d : session::kDaysInMonth) days << QString::number(d);
  const auto fuel = [](session::Fuel f) { return session::FuelInfoOf(f); };
  const auto number = [](double v, int decimals) { return Q(FormatTurkish(v, decimals)); };
  const session::FuelInfo gas = fuel(session::Fuel::NaturalGas), lpg = fuel(session::Fuel::Lpg),
                          power = fuel(session::Fuel::Electricity);
  return {
      QStringLiteral("Ayların gün sayıları %1 alınmıştır; yıllık değerler, aylık günlük değerlerin gün sayısıyla "
                     "çarpılıp toplanmasıyla bulunur.")
          .arg(days.join(QStringLiteral(", "))),
      QStringLiteral("1 kcal = %1 kJ; kWh = kcal × %1 / 3600.").arg(number(session::kKjPerKcal, 4)),
      QStringLiteral("Her ay güneşten yalnızca sıcak su ihtiyacına kadar olan ısı sayılır; ihtiyacı aşan ısı "
                     "sayılmaz. Güneş payı = 100 × güneş katkısı / ihtiyaç."),
      QStringLiteral("Tasarruf edilen yakıt enerjisi = güneş katkısı / ısıtıcı verimi. Yakıt miktarına çevirmede "
                     "doğalgaz için %1 kWh/m³ (9155 kcal/m³), LPG için %2 kWh/kg, elektrik için 1 kWh alınmıştır.")
          .arg(number(gas.kwhPerUnit, 2), number(lpg.kwhPerUnit, 2)),
      QStringLiteral("İlk yıl tasarrufu = tasarruf edilen yakıt × yakıt fiyatı. Geri ödeme süresi = ödenecek net "
                     "tutar / ilk yıl tasarrufu."),
      QStringLiteral("Net bugünkü değer: ömür boyunca her yılın tasarrufu, yakıt fiyatının yıllık artışıyla "
                     "büyütülüp indirgeme oranıyla (paranın zaman değeri) bugüne indirgenerek toplanır; bu toplamdan "
                     "ödenecek net tutar (KDV dahil fiyat − destek) çıkarılır. İndirgenmiş geri ödeme, indirgenmiş tasarrufların toplamının bu farka "
                     "ulaştığı andır (yıl içinde doğrusal)."),
      QStringLiteral("Önlenen CO₂ salımı = tasarruf edilen yakıt enerjisi × %1 (doğalgaz), %2 (LPG), %3 (elektrik, "
                     "Türkiye şebekesi) kg/kWh.")
          .arg(number(gas.co2KgPerKwh, 3), number(lpg.co2KgPerKwh, 3), number(power.co2KgPerKwh, 3)),
  };
}

// The assumptions as a list; returns the height, drawing only when `draw`.
qreal AssumptionsBlock(Page& page, qreal y, bool draw) {
  constexpr qreal kSize = 6.8;
  qreal row = y + (draw ? BlockHeading(page, 0, y, kPageWidth, QStringLiteral("VARSAYIMLAR")) : 16);
  for (const QString& line : Assumptions()) {
    if (draw) page.Text(page.Rect(0, row, 8, 8), QStringLiteral("•"), kSize, Qt::AlignLeft);
    row += page.Paragraph(8, row, kPageWidth - 8, line, kSize, false, Qt::black, 100, draw) + 1.5;
  }
  return row - y;
}

}  // namespace

void PaintQuotePage(QPainter& painter, const QRectF& area, const QDate& date, const session::Quotation& quote,
                    bool stale, const Letterhead& head) {
  const PointScale pt = Page::ScaleFor(painter, area);
  Page page(painter, QRectF(area.topLeft(), QSizeF(pt(kPageWidth), pt(kPageHeight))), pt);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const Economics& e = quote.economics;

  DrawBanner(page, date, head);
  page.Text(page.Rect(0, 54, kPageWidth, 16), QStringLiteral("TEKLİF VE EKONOMİK DEĞERLENDİRME"), 11, Qt::AlignLeft,
            true);
  qreal y = 80;
  if (stale) {
    const QString notice = FromUtf8(session::text::kQuoteStaleNotice);
    const qreal height = page.Paragraph(6, y + 4, kPageWidth - 12, notice, 8, true, Qt::black, 3, false) + 8;
    painter.fillRect(page.Rect(0, y, kPageWidth, height), kStaleFill);
    page.Paragraph(6, y + 4, kPageWidth - 12, notice, 8, true, Qt::black, 3);
    y += height + 12;
  }

  // The customer and the quote's number and dates at the left, the price
  // at the right. The installer stands in the letterhead.
  const session::QuoteDates dates =
      session::QuoteDatesOf(quote.inputs, {date.year(), date.month(), date.day()});
  std::vector<Detail> customer;
  for (std::size_t r = session::kQuoteInputsFrom; r < session::kEconomicInputCount; ++r) {
    const std::string& typed = r == econ::QuoteDate    ? dates.quoted
                               : r == econ::ValidUntil ? dates.validUntil
                                                       : quote.inputs.texts[r];
    if (!typed.empty()) customer.push_back({Q(session::kEconomicInputs[r].caption), Q(typed)});
  }
  const qreal parties = std::max(Details(page, 0, y, kColumn, QStringLiteral("MÜŞTERİ VE TEKLİF"), customer),
                                 Prices(page, kColumn + kGap, y, kColumn, e));
  y += parties + 14;

  // The figures at the left, the inputs they were worked out from at the right.
  const qreal left = Figures(page, 0, y, kColumn, e);
  const qreal right = InputsUsed(page, kColumn + kGap, y, kColumn, quote);
  y += std::max(left, right) + 14;

  // The assumptions at the foot, the signatures above them, the cash flow
  // between.
  const qreal assumptions = AssumptionsBlock(page, 0, false);
  const qreal assumptionsTop = kPageHeight - kFooter - 6 - assumptions;
  const qreal signaturesTop = assumptionsTop - 8 - kSignatureHeight;
  CashFlow(page, 0, y, kPageWidth, std::max(80.0, signaturesTop - 12 - y), e, stale);
  Signatures(page, signaturesTop, Q(quote.installer.name), Q(quote.inputs.texts[econ::Customer]));
  AssumptionsBlock(page, assumptionsTop, true);

  DrawFooter(page,
             stale ? QStringLiteral("gunes-hesap " GH_VERSION " ile hazırlanmıştır. Hesap tablosu güncel "
                                    "olmadığından ekonomik değerler gösterilmemiştir.")
                   : QStringLiteral("gunes-hesap " GH_VERSION " ile hazırlanmıştır. Ekonomik değerler yukarıdaki "
                                    "varsayımlarla hesaplanmıştır."),
             2, 2);
  painter.restore();
}

}  // namespace gh::report
