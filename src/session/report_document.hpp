// What the printed report, the quote and the monthly chart say, as data
// without Qt: the chart's figures, texts, axes and its description for
// screen readers, the sheet page's two blocks of figures, and the quote's
// assumption sentences. The report library lays them out with QPainter; a
// browser page lays out the same in HTML.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/economics.hpp"
#include "session/fields_file.hpp"
#include "sheet/report.hpp"

namespace gh::session {

// ---------------------------------------------------------------- the chart

// The chart's texts.
inline constexpr const char* kChartTitle = "AYLIK ENERJİ VE KARŞILAMA";
inline constexpr const char* kRequiredLegend = "GEREKLİ ENERJİ";
inline constexpr const char* kSystemLegend = "SİSTEMİN ÜRETTİĞİ ENERJİ";
inline constexpr const char* kCoverageLegend = "KARŞILAMA %";
inline constexpr const char* kEnergyUnit = "kcal/gün";
inline constexpr const char* kNoFigures = "Henüz hesaplanmış bir değer yok";
// The months on the chart's axis, January first.
extern const std::array<const char*, kMonths> kMonthAbbreviations;

// What the chart shows: per month the three cell texts and, where a text
// reads as a number, its value. A text that is empty or no number leaves
// its bar or point out.
struct MonthlyFigures {
  struct Series {
    std::array<std::string, kMonths> texts;
    std::array<std::optional<double>, kMonths> values;
    bool operator==(const Series&) const = default;
  };
  Series required;  // RequiredEnergy, kcal/gün
  Series system;    // SystemEnergy, kcal/gün
  Series coverage;  // Coverage, %

  MonthlyFigures() = default;
  MonthlyFigures(const MonthlyFigures&) = default;
  MonthlyFigures(MonthlyFigures&&) = default;
  MonthlyFigures& operator=(const MonthlyFigures&) = default;
  MonthlyFigures& operator=(MonthlyFigures&&) = default;
  // Out of line: the tool's PDF module takes it from the tool.
  ~MonthlyFigures();
  bool operator==(const MonthlyFigures&) const = default;
};

MonthlyFigures MonthlyFiguresOf(const Sheet& sheet);
MonthlyFigures MonthlyFiguresOf(const Report& report);

// The chart in words, for screen readers: the title and one sentence a
// month, with the texts as the cells show them.
std::string ChartDescription(const MonthlyFigures& figures);

// ---------------------------------------------------------------- axes

// An axis from `low` to `high` in `steps` equal steps of a round size.
struct ChartAxis {
  double low = 0;
  double step = 1;
  int steps = 1;
  double high() const { return low + step * steps; }
  double Fraction(double v) const { return (v - low) / (high() - low); }
};

// The round sizes of a step, times a power of ten: the chart's energies and
// coverage take 2,5 too, the quote's liras do not.
inline constexpr std::array<double, 4> kChartSteps{1.0, 2.0, 2.5, 5.0};
inline constexpr std::array<double, 3> kMoneySteps{1.0, 2.0, 5.0};

// The smallest round step (one of `sizes` times a power of ten) at least
// `rough`. The one step rule of every axis the program draws.
double RoundStep(double rough, std::span<const double> sizes);

// Five or so steps covering [low, high], zero always on the axis.
ChartAxis NiceAxis(double low, double high, int wanted = 5);
// An axis of exactly `steps` steps covering [low, high], so that its ticks
// fall on the gridlines of another axis.
ChartAxis AxisInSteps(double low, double high, int steps);
// The monthly chart's two scales: the energies against the left axis, the
// coverage against the right one in as many steps (so that they share the
// gridlines, the coverage always 0 to at least 100), with their tick texts
// as the sheet writes numbers; and whether any month has a figure to show.
struct ChartScales {
  ChartAxis energy, coverage;
  bool anyEnergy = false, anyCoverage = false;
  std::vector<std::string> energyTicks, coverageTicks;  // from the low end up, steps + 1 each
};
ChartScales ChartScalesOf(const MonthlyFigures& figures);

// The quote's cash-flow axis over `flow`: about five steps of whole liras,
// from a multiple of the step at or below the lowest value (and 0) to one at
// or above the highest.
ChartAxis CashFlowAxis(std::span<const double> flow);

// ---------------------------------------------------------------- the pages

// The sheet page's two blocks: the inputs at the left, the installation at
// the right.
inline constexpr const char* kInputsHeading = "GİRİŞLER";
inline constexpr const char* kInstallationHeading = "TESİSAT";
struct FigureBlocks {
  std::vector<const ReportFigure*> inputs;
  std::vector<const ReportFigure*> installation;
};
FigureBlocks SplitFigures(const Report& report);

// The quote's customer and its own details: the customer's quote inputs
// that are given, the quote's date and validity always (QuoteDatesOf, for a
// quote made on `today`), each with its caption. The installer stands in
// the letterhead.
inline constexpr const char* kCustomerHeading = "MÜŞTERİ VE TEKLİF";
struct DetailRow {
  std::string caption;
  std::string value;
};
std::vector<DetailRow> CustomerDetails(const Quotation& quote, const CivilDate& today);

// Where both parties sign: the heading over each line, the name under it.
inline constexpr const char* kInstallerSignature = "TESİSATÇI (kaşe / imza)";
inline constexpr const char* kCustomerSignature = "MÜŞTERİ (ad soyad / imza)";

// What stands across the top of a page: a name, up to three lines beneath
// it, and the path of a logo's picture file ("" for none).
struct Letterhead {
  std::string name;
  std::vector<std::string> lines;
  std::string logo;

  Letterhead() = default;
  Letterhead(std::string name, std::vector<std::string> lines, std::string logo);
  Letterhead(const Letterhead&) = default;
  Letterhead(Letterhead&&) = default;
  Letterhead& operator=(const Letterhead&) = default;
  Letterhead& operator=(Letterhead&&) = default;
  // Out of line: the tool's PDF module takes it from the tool.
  ~Letterhead();
};
// The maker's banner: address; telephone, fax and e-mail.
Letterhead MakerLetterhead(const Maker& maker);
// The installer's: address; telephone and e-mail; tax office and number;
// the logo. Empty parts are left out.
Letterhead InstallerLetterhead(const Installer& installer);
// The letterhead of the report's pages: with a quote whose installer has
// any detail the installer's (on both pages), else the maker's.
Letterhead LetterheadOf(const Maker& maker, const Quotation* quote);

// The quote's title, and the headings of its cash flow and assumptions.
inline constexpr const char* kQuoteTitle = "TEKLİF VE EKONOMİK DEĞERLENDİRME";
inline constexpr const char* kCashFlowTitle = "KÜMÜLATİF NAKİT AKIŞI (İNDİRGENMİŞ)";
inline constexpr const char* kAssumptionsHeading = "VARSAYIMLAR";

// A block of the quote's figures: under its heading, rows of a caption and
// one or more values with their units; a marked row's values stand on the
// stale ground (a refused input). Problems are named beneath.
struct QuoteCell {
  std::string value;
  std::string unit;
};
struct QuoteRow {
  std::string caption;
  std::vector<QuoteCell> cells;
  bool marked = false;
};
struct QuoteBlock {
  const char* heading = "";
  std::vector<QuoteRow> rows;
  std::vector<std::string> problems;
};
// The price: price before KDV, KDV at its rate, price with KDV, support,
// and the net price to pay, each in TL as Turkish amounts (TurkishAmount),
// "—" when it cannot be worked out; the last row is the sum to pay.
QuoteBlock PriceBlock(const Economics& economics);
// The nine figures (kEconomicFigures), each figure of the page once.
QuoteBlock FiguresBlock(const Economics& economics);
// The other economic inputs as used (the price block shows the price, the
// KDV and the support): as typed, or the default when none is typed ("—"
// without either); the refused ones marked, their problems beneath.
QuoteBlock InputsUsedBlock(const Quotation& quote);

// Why the cash flow is not drawn: a stale sheet, or inputs that give none.
std::string CashFlowMissing(bool stale);
// The cash flow's payback line: the discounted payback's mark (its figure
// stands among the figures), or that it is not reached within the lifetime
// of `years` years.
std::string PaybackLabel(const Economics& economics, std::size_t years);

// The conventions the quote's figures follow, one sentence each.
std::vector<std::string> QuoteAssumptions();

}  // namespace gh::session
