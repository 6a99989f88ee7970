/*
 * Turns a sheet's or report's figures into what a front end draws: the monthly chart's series and
 * a text description of it, axis scales with tick labels, the cash-flow axis, letterheads, and the
 * blocks and options table of a quote. MonthlyFiguresOf collects each month's text and parsed
 * value for three series. ChartScalesOf then sizes an energy axis and a coverage axis with the
 * same step count, so both sets of ticks fall on shared gridlines. The quote helpers read a
 * Quotation's inputs and economics and return rows of caption, value and unit, leaving layout to
 * the caller.
 */
#include "session/report_document.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "session/economics.hpp"
#include "session/session.hpp"
#include "session/texts.hpp"
#include "sheet/text.hpp"
#include "sheet/value_text.hpp"

namespace gh::session {

// Three-letter month labels in calendar order, OCA first.
const std::array<const char*, kMonths> kMonthAbbreviations = {
    "OCA", "ŞUB", "MAR", "NİS", "MAY", "HAZ", "TEM", "AĞU", "EYL", "EKİ", "KAS", "ARA"};

namespace {

// A text that does not parse, or parses to an infinite or NaN value, has no value. The month is
// then left out of the scales, while its text is still shown.
std::optional<double> ValueOf(const std::string& text) {
  Real value = 0;
  if (!TryParseNumber(text, value)) return std::nullopt;
  const auto d = static_cast<double>(value);
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

void Fill(MonthlyFigures::Series& series, std::size_t month, const std::string& text) {
  series.texts[month] = text;
  series.values[month] = ValueOf(text);
}

// The chart's series and the columns of the monthly table they show.
struct SeriesColumn {
  // A pointer to member selects which series of a MonthlyFigures a column fills, so one loop
  // serves all three series.
  MonthlyFigures::Series MonthlyFigures::*series;
  Column column;
};
constexpr std::array<SeriesColumn, 3> kSeriesColumns{{
    {&MonthlyFigures::required, col::RequiredEnergy},
    {&MonthlyFigures::system, col::SystemEnergy},
    {&MonthlyFigures::coverage, col::Coverage},
}};

// [low, high] widened to hold zero, and never empty.
void HoldZero(double& low, double& high) {
  // For example, [5, 20] becomes [0, 20], and [0, 0] becomes [0, 1]. A NaN or infinite width also
  // falls back to high = low + 1.
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  if (!(high - low > 0) || !std::isfinite(high - low)) high = low + 1;
}

}  // namespace

MonthlyFigures::~MonthlyFigures() = default;

MonthlyFigures MonthlyFiguresOf(const Sheet& sheet) {
  MonthlyFigures f;
  for (const SeriesColumn& s : kSeriesColumns)
    for (int m = 1; m <= kMonths; ++m) Fill(f.*s.series, static_cast<std::size_t>(m - 1), sheet.Text(s.column[m]));
  return f;
}

// A report column feeds a series when its column's first member equals the series column's. Other
// columns are skipped, and a series with no matching column stays empty.
MonthlyFigures MonthlyFiguresOf(const Report& report) {
  MonthlyFigures f;
  for (const ReportColumn& column : report.columns)
    for (const SeriesColumn& s : kSeriesColumns)
      if (column.column.first == s.column.first)
        for (std::size_t m = 0; m < kMonths; ++m) Fill(f.*s.series, m, column.texts[m]);
  return f;
}

std::string ChartDescription(const MonthlyFigures& figures) {
  // Written into one string: it is made again after every keystroke.
  std::string out;
  out.reserve(1024);
  // An empty text reads "değer yok" instead of a number with a unit.
  const auto shown = [&out](const std::string& text, const char* unit) {
    if (text.empty()) {
      out += "değer yok";
      return;
    }
    out += text;
    out += ' ';
    out += unit;
  };
  out += kChartTitle;
  out += '.';
  for (std::size_t m = 0; m < kMonths; ++m) {
    out += ' ';
    out += kMonthNames[m];
    out += ": ";
    out += kRequiredLegend;
    out += ' ';
    shown(figures.required.texts[m], kEnergyUnit);
    out += ", ";
    out += kSystemLegend;
    out += ' ';
    shown(figures.system.texts[m], kEnergyUnit);
    out += ", KARŞILAMA ";
    shown(figures.coverage.texts[m], "%");
    out += '.';
  }
  return out;
}

// Returns the first size, in the order given, whose multiple of the power of ten at or below rough
// reaches rough; a relative slack of 1e-12 absorbs rounding. If no size reaches it, the next power
// of ten is used. With sizes 1, 2 and 5, a rough step of 23 gives power 10 and step 50. rough must
// be positive for the logarithm.
double RoundStep(double rough, std::span<const double> sizes) {
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double m : sizes)
    if (m * power >= rough * (1 - 1e-12)) return m * power;
  return 10 * power;
}

// The step is the range divided by wanted, rounded up to a size. The low end is floored to a
// multiple of the step, and the step count is just enough to pass high, at least 1. With sizes 1,
// 2 and 5, the range 0 to 230 with 5 wanted gives step 50, low 0 and 5 steps.
ChartAxis NiceAxis(double low, double high, int wanted) {
  HoldZero(low, high);
  ChartAxis axis;
  axis.step = RoundStep((high - low) / wanted, kChartSteps);
  axis.low = std::floor(low / axis.step) * axis.step;
  axis.steps = std::max(1, static_cast<int>(std::ceil((high - axis.low) / axis.step - 1e-9)));
  return axis;
}

// The step count stays fixed; the step grows, up to eight times, until the axis reaches high.
// Multiplying by 1.01 pushes RoundStep to the next size. With sizes 1, 2 and 5, the range 0 to 100
// in 6 steps starts at step 20, which already covers 100.
ChartAxis AxisInSteps(double low, double high, int steps) {
  HoldZero(low, high);
  ChartAxis axis;
  axis.steps = steps;
  axis.step = RoundStep((high - low) / steps, kChartSteps);
  for (int tries = 0; tries < 8; ++tries) {
    axis.low = std::floor(low / axis.step) * axis.step;
    if (axis.high() >= high * (1 - 1e-12)) break;
    axis.step = RoundStep(axis.step * 1.01, kChartSteps);
  }
  return axis;
}

namespace {

// The bounds passed in are widened rather than reset, so the caller's starting values stay inside.
// Months with no value are skipped, and any records whether at least one value was seen.
void MinMax(const MonthlyFigures::Series& series, double& low, double& high, bool& any) {
  for (const auto& v : series.values) {
    if (!v) continue;
    low = std::min(low, *v);
    high = std::max(high, *v);
    any = true;
  }
}

std::string TickText(double value) {
  // Values within 1e-12 of zero, as left by adding steps, print as 0 rather than as a tiny or
  // negative number.
  if (std::fabs(value) < 1e-12) value = 0;
  return FormatNumber(static_cast<Real>(value));
}

}  // namespace

ChartScales ChartScalesOf(const MonthlyFigures& figures) {
  ChartScales s;
  double low = 0, high = 0;
  MinMax(figures.required, low, high, s.anyEnergy);
  MinMax(figures.system, low, high, s.anyEnergy);
  s.energy = NiceAxis(low, high);
  // Coverage starts from 0 to 100, so its axis always spans the whole percentage. It takes the
  // energy axis's step count so both sets of ticks fall on the same lines.
  double coverageLow = 0, coverageHigh = 100;
  MinMax(figures.coverage, coverageLow, coverageHigh, s.anyCoverage);
  s.coverage = AxisInSteps(coverageLow, coverageHigh, s.energy.steps);
  for (int i = 0; i <= s.energy.steps; ++i) {
    s.energyTicks.push_back(TickText(s.energy.low + i * s.energy.step));
    s.coverageTicks.push_back(TickText(s.coverage.low + i * s.coverage.step));
  }
  return s;
}

// flow must not be empty. The range always includes zero, and the step is a money size for a fifth
// of the range, at least 1. The step count is rounded from the distance between the low end and
// the step multiple at or above high.
ChartAxis CashFlowAxis(std::span<const double> flow) {
  const double low = std::min(0.0, *std::min_element(flow.begin(), flow.end()));
  double high = std::max(0.0, *std::max_element(flow.begin(), flow.end()));
  if (high - low <= 0) high = low + 1;
  ChartAxis axis;
  axis.step = std::max(1.0, RoundStep((high - low) / 5, kMoneySteps));  // whole liras on the axis
  axis.low = std::floor(low / axis.step) * axis.step;
  axis.steps = static_cast<int>(std::lround((std::ceil(high / axis.step) * axis.step - axis.low) / axis.step));
  return axis;
}

// The pointers point into report.figures, so they are valid only while that report lives
// unchanged. The district figure goes with the inputs whatever its block.
FigureBlocks SplitFigures(const Report& report) {
  FigureBlocks blocks;
  for (const ReportFigure& f : report.figures) {
    const bool input = f.block == FigureBlock::Choices || f.cell == cell::District;
    (input ? blocks.inputs : blocks.installation).push_back(&f);
  }
  return blocks;
}

Letterhead::Letterhead(std::string name, std::vector<std::string> lines, std::string logo)
    : name(std::move(name)), lines(std::move(lines)), logo(std::move(logo)) {}
Letterhead::~Letterhead() = default;

// The contact line keeps all its labels and separators even when a field is empty. No text here
// goes through Escaped, and the logo is empty.
Letterhead MakerLetterhead(const Maker& maker) {
  return {maker.name,
          {maker.address, std::string(text::kPhonePrefix) + maker.phone + "    " + std::string(text::kFaxPrefix) +
                              maker.fax + "    " + maker.email},
          {}};
}

Letterhead InstallerLetterhead(const Installer& installer) {
  // Parts of a line, each with its label, the empty ones left out.
  const auto line = [](std::initializer_list<std::pair<const char*, const std::string*>> parts) {
    std::string shown;
    for (const auto& [label, text] : parts)
      if (!text->empty()) shown += (shown.empty() ? "" : "    ") + std::string(label) + *text;
    return shown;
  };
  Letterhead head{Escaped(installer.name), {}, installer.logo};
  const std::string phone(text::kPhonePrefix);
  // The address, the contact line and the tax line are added in that order, each only when
  // non-empty.
  for (const std::string& text : {installer.address, line({{phone.c_str(), &installer.phone}, {"E-posta: ", &installer.email}}),
                                  line({{"Vergi dairesi: ", &installer.taxOffice}, {"Vergi no: ", &installer.taxNumber}})})
    if (!text.empty()) head.lines.push_back(Escaped(text));
  return head;
}

// The installer's letterhead is used only for a quote whose inputs name a fuel and whose installer
// has something filled in; otherwise the maker's is used.
Letterhead LetterheadOf(const Maker& maker, const Quotation* quote) {
  if (quote != nullptr && quote->inputs.HasFuel() && !quote->installer.Empty()) return InstallerLetterhead(quote->installer);
  return MakerLetterhead(maker);
}

// Rows cover the customer part of the economic inputs. The quote date and validity rows show the
// dates from QuoteDatesOf instead of the typed text, and empty rows are left out.
std::vector<DetailRow> CustomerDetails(const Quotation& quote, const CivilDate& today) {
  const QuoteDates dates = QuoteDatesOf(quote.inputs, today);
  std::vector<DetailRow> rows;
  for (std::size_t r = kQuoteInputsFrom; r < kEconomicInputCount; ++r) {
    const std::string& text = r == econ::QuoteDate    ? dates.quoted
                              : r == econ::ValidUntil ? dates.validUntil
                                                      : quote.inputs.texts[r];
    if (!text.empty()) rows.push_back({std::string(kEconomicInputs[r].caption), Escaped(text)});
  }
  return rows;
}

namespace {

// An input as used: as typed, or its default when none is typed; "—"
// without either.
std::string InputUsed(std::size_t row, const Quotation& quote) {
  const std::string& typed = quote.inputs.texts[row];
  const EconomicValues& v = quote.economics.values;
  // The fuel row shows the fuel's name once a fuel has been read, whatever text was typed.
  if (row == econ::Fuel && v.fuel) return std::string(FuelInfoOf(*v.fuel).name);
  if (!typed.empty()) return typed;
  const std::string_view standard = EconomicDefault(row, v.fuel);
  return standard.empty() ? std::string("—") : std::string(standard);
}

}  // namespace

QuoteBlock PriceBlock(const Economics& e) {
  QuoteBlock block;
  block.heading = "FİYAT";
  const std::optional<double>& vat = e.values.vat;
  const auto amount = [](const std::optional<double>& tl) { return tl ? TurkishAmount(*tl) : std::string("—"); };
  // The KDV rate is shown with no decimals when it is a whole percentage, otherwise with two. For
  // example, 0.20 gives round(2000) mod 100 = 0, so "%20"; 0.185 gives 50, so two decimals. The
  // support is negated to read as a deduction, and any missing amount shows "—".
  const std::pair<std::string, std::optional<double>> lines[] = {
      {std::string(kEconomicInputs[econ::Price].caption), e.priceTl},
      {"KDV (%" + (vat ? FormatTurkish(*vat * 100, std::fmod(std::round(*vat * 10000), 100) == 0 ? 0 : 2) : "—") + ")",
       e.vatTl},
      {"KDV dahil fiyat", e.priceWithVatTl},
      {std::string(kEconomicInputs[econ::Support].caption), e.supportTl ? std::optional(-*e.supportTl) : std::nullopt},
      {std::string(text::kNetPrice), e.netPriceTl},
  };
  for (const auto& [caption, tl] : lines) block.rows.push_back({caption, {{amount(tl), "TL"}}});
  return block;
}

QuoteBlock FiguresBlock(const Economics& e) {
  QuoteBlock block;
  block.heading = "EKONOMİK DEĞERLENDİRME";
  for (const EconomicFigure& f : kEconomicFigures)
    block.rows.push_back({std::string(f.caption), {{FigureText(f, e), FigureUnit(f, e)}}});
  return block;
}

QuoteBlock InputsUsedBlock(const Quotation& quote) {
  QuoteBlock block;
  block.heading = "KULLANILAN DEĞERLER";
  const EconomicValues& v = quote.economics.values;
  for (std::size_t r = 0; r < kQuoteInputsFrom; ++r) {
    if (r == econ::Price || r == econ::Support || r == econ::Vat) continue;  // in the price block
    // A row is marked refused when any economic problem names it. Every problem message is also
    // listed after the rows.
    const bool refused =
        std::any_of(v.problems.begin(), v.problems.end(), [r](const EconomicProblem& p) { return p.row == r; });
    block.rows.push_back(
        {std::string(kEconomicInputs[r].caption), {{InputUsed(r, quote), EconomicUnit(r, v.fuel)}}, refused});
  }
  for (const EconomicProblem& problem : v.problems) block.problems.push_back(problem.message);
  return block;
}

std::string CashFlowMissing(bool stale) {
  if (stale) return std::string(text::kQuoteStaleCashFlow);
  return "Nakit akışı için yakıt fiyatı, ısıtıcı verimi ve tesisat fiyatı kullanılabilir olmalıdır; bu girişlerle "
         "çizilemedi.";
}

std::string PaybackLabel(const Economics& e, std::size_t years) {
  // With a discounted payback, the label heads its value; without one, the label itself states
  // that payback is not reached within years.
  if (e.discountedPaybackYears) return "Geri ödeme (indirgenmiş)";
  return "Geri ödeme " + std::to_string(years) + " yıllık ömür içinde gerçekleşmiyor.";
}

// The numbers in these sentences come from kDaysInMonth, kKjPerKcal and the fuel table rather than
// being written into the text.
std::vector<std::string> QuoteAssumptions() {
  std::string days;
  for (const int d : kDaysInMonth) days += (days.empty() ? "" : ", ") + std::to_string(d);
  const FuelInfo& gas = FuelInfoOf(Fuel::NaturalGas);
  const FuelInfo& lpg = FuelInfoOf(Fuel::Lpg);
  const FuelInfo& power = FuelInfoOf(Fuel::Electricity);
  const std::string kj = FormatTurkish(kKjPerKcal, 4);
  return {
      "Ayların gün sayıları " + days +
          " alınmıştır; yıllık değerler, aylık günlük değerlerin gün sayısıyla çarpılıp toplanmasıyla bulunur.",
      "1 kcal = " + kj + " kJ; kWh = kcal × " + kj + " / 3600.",
      "Her ay güneşten yalnızca sıcak su ihtiyacına kadar olan ısı sayılır; ihtiyacı aşan ısı sayılmaz. Güneş "
      "payı = 100 × güneş katkısı / ihtiyaç.",
      "Tasarruf edilen yakıt enerjisi = güneş katkısı / ısıtıcı verimi. Yakıt miktarına çevirmede doğalgaz için " +
          FormatTurkish(gas.kwhPerUnit, 2) + " kWh/m³ (" + std::to_string(kNaturalGasKcalPerM3) +
          " kcal/m³), LPG için " + FormatTurkish(lpg.kwhPerUnit, 2) + " kWh/kg, elektrik için 1 kWh alınmıştır.",
      "İlk yıl tasarrufu = tasarruf edilen yakıt × yakıt fiyatı. Geri ödeme süresi = ödenecek net tutar (KDV dahil "
      "fiyat − destek) / ilk yıl tasarrufu.",
      "Net bugünkü değer: ömür boyunca her yılın tasarrufu, yakıt fiyatının yıllık artışıyla büyütülüp indirgeme "
      "oranıyla (paranın zaman değeri) bugüne indirgenerek toplanır; bu toplamdan ödenecek net tutar çıkarılır. "
      "İndirgenmiş geri ödeme, indirgenmiş tasarrufların toplamının bu tutara ulaştığı andır (yıl içinde doğrusal).",
      "Önlenen CO₂ salımı = tasarruf edilen yakıt enerjisi × " + FormatTurkish(gas.co2KgPerKwh, 3) +
          " (doğalgaz), " + FormatTurkish(lpg.co2KgPerKwh, 3) + " (LPG), " + FormatTurkish(power.co2KgPerKwh, 3) +
          " (elektrik, Türkiye şebekesi) kg/kWh.",
  };
}

QuoteOptionsTable::~QuoteOptionsTable() = default;

QuoteOptionsTable OptionsTable(const Quotation& quote) {
  QuoteOptionsTable table;
  table.recommendedMark = text::kRecommendedMark;
  table.noRecommendation = text::kNoRecommendation;
  for (std::size_t i = 0; i < quote.options.size(); ++i) {
    table.names.push_back(quote.options[i].name);
    // If several options are marked recommended, the last one becomes the recommendation and names
    // the chart.
    if (quote.options[i].recommended) {
      table.recommended = i;
      table.chartHeading = std::string(text::kRecommendedChart) + quote.options[i].name;
    }
  }
  // Each row gets one cell per option, in the order of quote.options.
  const auto row = [&](std::string caption, const std::function<QuoteCell(const QuotedOption&)>& cell) {
    QuoteRow r{std::move(caption), {}, false};
    for (const QuotedOption& option : quote.options) r.cells.push_back(cell(option));
    table.rows.push_back(std::move(r));
  };
  row(CellTitle(cell::CollectorType), [](const QuotedOption& o) { return QuoteCell{o.model, ""}; });
  row(CellTitle(cell::DesignCount), [](const QuotedOption& o) { return QuoteCell{o.count, "adet"}; });
  // The price as the quote's price block gives it: before KDV, the KDV, the
  // net price to pay (with KDV, less the support).
  const auto amount = [](const std::optional<double>& tl) {
    return tl ? QuoteCell{TurkishAmount(*tl), "TL"} : QuoteCell{"—", ""};
  };
  row(std::string(kEconomicInputs[econ::Price].caption), [&](const QuotedOption& o) { return amount(o.economics.priceTl); });
  row("KDV", [&](const QuotedOption& o) { return amount(o.economics.vatTl); });
  row(std::string(text::kNetPrice), [&](const QuotedOption& o) { return amount(o.economics.netPriceTl); });
  for (const auto member : {&Economics::savingTl, &Economics::simplePaybackYears,
                            &Economics::discountedPaybackYears, &Economics::solarFractionPercent}) {
    // Each listed member must have an entry in kEconomicFigures, since the result of find_if is
    // dereferenced directly.
    const EconomicFigure& f = *std::find_if(kEconomicFigures.begin(), kEconomicFigures.end(),
                                            [member](const EconomicFigure& e) { return e.value == member; });
    row(std::string(f.caption), [&f](const QuotedOption& o) {
      const std::string value = FigureText(f, o.economics);
      return QuoteCell{value, value == "—" ? std::string() : std::string(f.unit)};  // no unit beside "none"
    });
  }
  return table;
}

}  // namespace gh::session
