/*
 * Reads the economic inputs of a sizing into checked values and computes from them, together with
 * the sheet's twelve monthly energies, the yearly heat, fuel saving, paybacks, net present value
 * and cash flow. It also writes numbers and dates the Turkish way. ReadEconomicInputs parses each
 * text against its row's limits and records a Turkish and an English problem for each refusal.
 * Compute fills Economics in stages and returns at the first stage whose inputs are missing, so a
 * figure exists only when everything it rests on does. ComputeEconomics then drops any figure that
 * is not finite. FormatFixed gives exactly rounded digits, which FormatTurkish groups with dots
 * and a decimal comma.
 */
#include "session/economics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "session/names.hpp"
#include "sheet/cells.hpp"
#include "sheet/text.hpp"
#include "sheet/value_text.hpp"

namespace gh::session {

// kFuels is indexed by the enum's value, and FuelNamed returns the entry's own `fuel`, so the
// table's order has to follow Fuel's.
const FuelInfo& FuelInfoOf(Fuel fuel) { return kFuels[static_cast<std::size_t>(fuel)]; }

std::optional<Fuel> FuelNamed(std::string_view text) {
  // Invalid UTF-8 names no fuel. Otherwise the text is folded with NameKey and PlainKey, its
  // blanks are dropped, and it is compared with each fuel's key and name folded by the same two
  // functions.
  if (FirstInvalidByte(text) != std::string_view::npos) return std::nullopt;
  // Blanks inside do not count either: "doğal gaz" is "doğalgaz".
  std::u32string key;
  for (const char32_t c : PlainKey(NameKey(text)))
    if (c != U' ') key += c;
  for (const FuelInfo& info : kFuels) {
    if (key == PlainKey(NameKey(info.key)) || key == PlainKey(NameKey(info.name))) return info.fuel;
  }
  return std::nullopt;
}

std::string EconomicUnit(std::size_t row, std::optional<Fuel> fuel) {
  // Only the fuel price row's unit follows the fuel: "TL/" followed by the fuel's own unit.
  if (row == econ::FuelPrice && fuel) return "TL/" + std::string(FuelInfoOf(*fuel).unit);
  return std::string(kEconomicInputs[row].unit);
}

std::string_view EconomicDefault(std::size_t row, std::optional<Fuel> fuel) {
  // The heater efficiency's default is the chosen fuel's. It is empty when no fuel is given.
  if (row == econ::HeaterEfficiency) return fuel ? FuelInfoOf(*fuel).defaultEfficiency : std::string_view();
  return kEconomicInputs[row].defaultText;
}

bool EconomicInputs::Empty() const {
  for (const std::string& text : texts)
    if (!text.empty()) return false;
  return true;
}

namespace {

// A limit in Turkish writing, as the messages name it: "1.000.000", "0,3".
std::string LimitText(double limit) {
  // The trailing zeros and then a bare comma are stripped. 1000000 becomes "1.000.000,00", then
  // "1.000.000"; 0.3 becomes "0,30", then "0,3".
  std::string text = FormatTurkish(limit, 2);
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with(',')) text.pop_back();
  return text;
}

}  // namespace

std::string EconomicRangeText(std::size_t row) {
  const EconomicInputInfo& info = kEconomicInputs[row];
  if (info.kind != EconomicKind::Number && info.kind != EconomicKind::Whole) return {};
  // The support's upper limit is the installation price with VAT, not a fixed number, so it is
  // named in words.
  if (row == econ::Support) return "0 ile KDV dahil tesisat fiyatı arası";
  return LimitText(info.low) + " ile " + LimitText(info.high) + " arası";
}

namespace {

// Refuse appends one problem for the row, with the row's caption before the Turkish text and the
// row's option name before the English text.
struct Reader {
  const EconomicInputs& inputs;
  EconomicValues& values;

  void Refuse(std::size_t row, std::string_view turkish, std::string_view english) {
    const EconomicInputInfo& info = kEconomicInputs[row];
    values.problems.push_back({row, std::string(info.caption) + ": " + std::string(turkish),
                               std::string(info.option) + ": " + std::string(english)});
  }

  // The number of `row`, or `fallback` for an empty text; none (with the
  // problem recorded, naming the limit crossed) when it is no number or
  // outside the row's limits, or above `high` when that is given (the
  // support: up to the installation price).
  std::optional<double> Number(std::size_t row, std::optional<double> fallback,
                               std::optional<double> high = std::nullopt) {
    const EconomicInputInfo& info = kEconomicInputs[row];
    const std::string& text = inputs.texts[row];
    // An empty text returns the fallback unchecked against the limits.
    if (text.empty()) return fallback;
    Real read{};
    if (!TryParseGroupedNumber(text, read)) {
      Refuse(row, FailureMessage(FailureKind::Conversion, text) + ".",
             Quoted(text) + " is not a number (the decimal separator is a comma).");
      return std::nullopt;
    }
    const double value = static_cast<double>(read);
    const std::string unit = row == econ::PriceRise || row == econ::DiscountRate || row == econ::Vat ? " %"
                             : row == econ::Price || row == econ::Support       ? " TL"
                                                                                : "";
    // NaN fails every comparison, so it is tested explicitly; otherwise it would pass both limit
    // checks.
    if (std::isnan(value) || value < info.low) {
      Refuse(row, Quoted(text) + " alt sınırın (" + LimitText(info.low) + unit + ") altında.",
             Quoted(text) + " is below the lower limit, " + LimitText(info.low) + unit + ".");
      return std::nullopt;
    }
    if (value > info.high) {
      Refuse(row, Quoted(text) + " üst sınırın (" + LimitText(info.high) + unit + ") üstünde.",
             Quoted(text) + " is above the upper limit, " + LimitText(info.high) + unit + ".");
      return std::nullopt;
    }
    if (high && value > *high) {
      Refuse(row, Quoted(text) + " KDV dahil tesisat fiyatının (" + LimitText(*high) + " TL) üstünde.",
             Quoted(text) + " is above the installation price with VAT, " + LimitText(*high) + " TL.");
      return std::nullopt;
    }
    return value;
  }
};

}  // namespace

EconomicValues ReadEconomicInputs(const EconomicInputs& inputs) {
  EconomicValues values;
  Reader read{inputs, values};

  if (const std::string& text = inputs.texts[econ::Fuel]; !text.empty()) {
    values.fuel = FuelNamed(text);
    // An unknown fuel is recorded as a problem and leaves `fuel` empty, which later also leaves
    // the efficiency without a default.
    if (!values.fuel)
      read.Refuse(econ::Fuel, Quoted(text) + " bilinmiyor; Doğalgaz, Elektrik ya da LPG olmalı.",
                  Quoted(text) + " is unknown; it is dogalgaz, elektrik or lpg.");
  }
  values.fuelPrice = read.Number(econ::FuelPrice, std::nullopt);
  std::optional<double> efficiencyDefault;
  if (values.fuel) {
    Real d{};
    // The default efficiency is parsed from the fuel's default text. An empty efficiency text with
    // no fuel gives no efficiency.
    if (TryParseNumber(FuelInfoOf(*values.fuel).defaultEfficiency, d)) efficiencyDefault = static_cast<double>(d);
  }
  values.efficiency = read.Number(econ::HeaterEfficiency, efficiencyDefault);
  values.price = read.Number(econ::Price, std::nullopt);
  const std::optional<double> vat = read.Number(econ::Vat, kDefaultVatPercent);
  // VAT is kept as a fraction, so a text of 20 becomes 0.2.
  if (vat) values.vat = *vat / 100;
  // The support defaults to 0 and may not exceed price × (1 + VAT): a price of 100000 with VAT 0.2
  // allows up to 120000. A refused VAT counts as 0 in this limit, and without a price the only
  // limits are the row's own.
  values.support = read.Number(econ::Support, 0.0,
                               values.price ? std::optional(*values.price * (1 + values.vat.value_or(0)))
                                            : std::nullopt);
  // The price rise and the discount rate default to 0 % and are kept as fractions.
  const auto percent = [&](std::size_t row) -> std::optional<double> {
    const std::optional<double> p = read.Number(row, 0.0);
    if (!p) return std::nullopt;
    return *p / 100;
  };
  values.priceRise = percent(econ::PriceRise);
  values.discountRate = percent(econ::DiscountRate);

  const EconomicInputInfo& lifetime = kEconomicInputs[econ::Lifetime];
  if (const std::string& text = inputs.texts[econ::Lifetime]; text.empty()) {
    // An empty lifetime means 20 years. Otherwise it has to be a whole number within the row's
    // limits.
    values.lifetime = 20;
  } else {
    std::int32_t years = 0;
    if (!TryReadWholeNumber(text, years))
      read.Refuse(econ::Lifetime, FailureMessage(FailureKind::Integer, text) + ".",
                  Quoted(text) + " is not a whole number.");
    else if (years < lifetime.low || years > lifetime.high)
      read.Refuse(econ::Lifetime,
                  Quoted(text) + (years < lifetime.low ? " alt sınırın (" + LimitText(lifetime.low) + " yıl) altında."
                                                       : " üst sınırın (" + LimitText(lifetime.high) + " yıl) üstünde."),
                  Quoted(text) + (years < lifetime.low ? " is below the lower limit, " + LimitText(lifetime.low) + " year."
                                                       : " is above the upper limit, " + LimitText(lifetime.high) + " years."));
    else
      values.lifetime = years;
  }
  // The quotation's text rows are refused when they hold an invisible format character, but their
  // texts are not changed here.
  for (std::size_t row = kQuoteInputsFrom; row < kEconomicInputCount; ++row)
    if (const std::string code = InvisibleFormatCharacter(inputs.texts[row]); !code.empty())
      read.Refuse(row, "görünmeyen bir biçim karakteri (" + code + ") var; metni başka türlü gösterebilir.",
                  "holds an invisible format character (" + code + "), which can make the text show as another.");
  return values;
}

namespace {

Economics Compute(const Sheet& sheet, bool stale, const EconomicInputs& inputs) {
  Economics e;
  e.values = ReadEconomicInputs(inputs);
  const EconomicValues& v = e.values;
  e.fuel = v.fuel;
  // The price figures need both a price and a readable VAT, and the net price also needs the
  // support.
  if (v.price && v.vat) {
    e.priceTl = *v.price;
    e.vatTl = *v.price * *v.vat;
    e.priceWithVatTl = *v.price + *e.vatTl;
    if (v.support) {
      e.supportTl = *v.support;
      e.netPriceTl = *e.priceWithVatTl - *v.support;
    }
  }
  // A stale sheet gives only the price figures, because its monthly energies do not follow the
  // inputs.
  if (stale) return e;

  // The yearly heat from the twelve months.
  double demand = 0;
  double useful = 0;
  // Each month's figure is multiplied by its days in kDaysInMonth. A negative requirement counts
  // as 0, and the useful heat is capped at the requirement, so the solar fraction never exceeds
  // 100. For example, r = 1000 and s = 1200 over 31 days add 31000 to both sums. Any unreadable or
  // infinite month leaves every yearly figure empty.
  for (int m = 1; m <= kMonths; ++m) {
    Real required{};
    Real system{};
    if (!TryParseNumber(sheet.Text(col::RequiredEnergy[m]), required) ||
        !TryParseNumber(sheet.Text(col::SystemEnergy[m]), system))
      return e;
    const double r = static_cast<double>(required);
    const double s = static_cast<double>(system);
    if (!std::isfinite(r) || !std::isfinite(s)) return e;
    const int days = kDaysInMonth[static_cast<std::size_t>(m - 1)];
    demand += std::max(0.0, r) * days;
    useful += std::max(0.0, std::min(s, r)) * days;
  }
  e.demandKcal = demand;
  e.usefulSolarKcal = useful;
  e.demandKwh = demand * kKwhPerKcal;
  e.usefulSolarKwh = useful * kKwhPerKcal;
  if (demand > 0) e.solarFractionPercent = 100 * useful / demand;

  if (!v.fuel || !v.efficiency) return e;
  const FuelInfo& fuel = FuelInfoOf(*v.fuel);
  // Useful solar heat divided by the heater's efficiency is the fuel energy saved. That energy
  // divided by kwhPerUnit gives the fuel's own units.
  e.fuelEnergySavedKwh = *e.usefulSolarKwh / *v.efficiency;
  e.fuelSaved = *e.fuelEnergySavedKwh / fuel.kwhPerUnit;
  e.co2AvoidedKg = *e.fuelEnergySavedKwh * fuel.co2KgPerKwh;

  if (!v.fuelPrice) return e;
  // The first year's saving is the fuel saved times the fuel price.
  const double saving = *e.fuelSaved * *v.fuelPrice;
  e.savingTl = saving;

  if (!v.price || !v.support || !v.vat) return e;
  const double net = *e.netPriceTl;
  // No payback without a saving; none either when it would lie beyond
  // any number (a saving too small to divide by).
  if (saving > 0 && std::isfinite(net / saving)) e.simplePaybackYears = std::max(0.0, net / saving);
  if (!v.priceRise || !v.discountRate || !v.lifetime) return e;

  // Year by year: the saving grows with the price rise and is discounted.
  // Year t's discounted saving is saving × g^(t−1) / (1 + d) with
  // g = (1 + e) / (1 + d): one factor a year, never a power of its own
  // that could overflow or vanish while the quotient stays a number.
  e.cumulativeTl.reserve(static_cast<std::size_t>(*v.lifetime) + 1);
  // cumulativeTl holds lifetime + 1 values. Entry 0 is −net, and entry t is the discounted savings
  // up to year t minus the net price.
  e.cumulativeTl.push_back(-net);
  const double growth = (1 + *v.priceRise) / (1 + *v.discountRate);
  double year = saving / (1 + *v.discountRate);
  double cumulative = 0;
  for (int t = 1; t <= *v.lifetime; ++t) {
    const double before = cumulative;
    cumulative += year;
    if (!e.discountedPaybackYears && year > 0 && cumulative - net >= 0)
      e.discountedPaybackYears = std::clamp((t - 1) + (net - before) / year, double(t - 1), double(t));
    e.cumulativeTl.push_back(cumulative - net);
    year *= growth;
  }
  // A net price of 0 or less pays back at once, whatever the savings are.
  if (net <= 0) e.discountedPaybackYears = 0.0;
  e.npvTl = cumulative - net;
  return e;
}

}  // namespace

Economics ComputeEconomics(const Sheet& sheet, bool stale, const EconomicInputs& inputs) {
  Economics e = Compute(sheet, stale, inputs);
  // Extreme inputs (a discount rate near −100 % over a long lifetime) can
  // take a figure past the doubles: then it is none, not "inf" or "nan".
  const auto finite = [](std::optional<double>& value) {
    if (value && !std::isfinite(*value)) value.reset();
  };
  for (auto* value : {&e.demandKcal, &e.usefulSolarKcal, &e.priceTl, &e.vatTl, &e.priceWithVatTl, &e.supportTl,
                      &e.netPriceTl})
    finite(*value);
  for (const EconomicFigure& figure : kEconomicFigures) finite(e.*figure.value);
  finite(e.fuelEnergySavedKwh);
  // The NPV, the discounted payback and the cash flow are cleared together. The chart and the
  // payback therefore never rest on a partly overflowed series.
  if (!e.npvTl || std::any_of(e.cumulativeTl.begin(), e.cumulativeTl.end(), [](double v) { return !std::isfinite(v); })) {
    e.npvTl.reset();
    e.discountedPaybackYears.reset();
    e.cumulativeTl.clear();
  }
  return e;
}

std::string FigureUnit(const EconomicFigure& figure, const Economics& economics) {
  // A figure with no unit of its own is an amount of fuel a year, such as the fuel's unit followed
  // by "/yıl"; it has no unit when there is no fuel.
  if (!figure.unit.empty()) return std::string(figure.unit);
  if (!economics.fuel) return {};
  return std::string(FuelInfoOf(*economics.fuel).unit) + "/yıl";
}

std::string FormatFixed(double value, int decimals) {
  // The digits of the binary value rounded to `decimals` places, to the
  // nearest and a tie to even, as printf's "%.*f" writes them (and with
  // its "-" for every negative value, -0 included), but with the decimal
  // point whatever the locale and without printf in the page's module.
  decimals = std::clamp(decimals, 0, 19);
  std::string out = std::signbit(value) ? "-" : "";
  if (!std::isfinite(value)) return out + "...";
  int exp2;
  const double fraction = std::frexp(std::fabs(value), &exp2);
  // m holds the 53-bit significand as a whole number, so shift ≤ 0 means the value is at least
  // 2^53 and has no fraction.
  const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));  // |value| = m · 2^(exp2 - 53)
  const int shift = 53 - exp2;
  std::string digits;
  if (shift <= 0) {  // a whole number
    digits = Extended::WholeDigits(Extended(std::fabs(value))) + std::string(static_cast<std::size_t>(decimals), '0');
  } else {
    using u128 = unsigned __int128;
    u128 scaled = m;  // < 2^53 · 10^19 < 2^117
    // scaled is m × 10^decimals, and shifting it right by `shift` gives the value in units of the
    // last decimal place. For 2.5 at 0 decimals, m = 0.625·2^53 and shift = 51; the whole part is
    // 2 with a rest of exactly half, and the tie goes to even, 2.
    for (int i = 0; i < decimals; ++i) scaled *= 10;
    u128 whole = 0;
    // At a shift of 128 or more the shift would be undefined on u128, and the value is below half
    // a last place anyway, so `whole` stays 0.
    if (shift < 128) {
      whole = scaled >> shift;
      const u128 rest = scaled - (whole << shift), half = u128{1} << (shift - 1);
      if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    }  // else below half the last place
    do {
      digits += static_cast<char>('0' + static_cast<int>(whole % 10));
      whole /= 10;
    } while (whole != 0);
    // Digits are collected least significant first, so the padding becomes leading zeros: whole =
    // 5 at 2 decimals becomes "500", which reverses to "005" and prints as "0.05".
    if (digits.size() <= static_cast<std::size_t>(decimals)) digits.resize(static_cast<std::size_t>(decimals) + 1, '0');
    std::reverse(digits.begin(), digits.end());
  }
  const std::size_t point = digits.size() - static_cast<std::size_t>(decimals);
  out.append(digits, 0, point);
  if (decimals > 0) out.append(".").append(digits, point);
  return out;
}

std::string FormatTurkish(double value, int decimals) {
  // The minus is added only when a digit 1–9 survives the rounding, so −0.001 at 2 decimals gives
  // "0,00". Grouping turns 1234567.5 at 2 decimals into "1.234.567,50".
  const std::string fixed = FormatFixed(std::fabs(value), decimals);
  std::string_view digits(fixed);
  const std::size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  std::string out;
  bool nonZero = false;
  for (const char c : digits)
    if (c >= '1' && c <= '9') nonZero = true;
  if (value < 0 && nonZero) out += '-';
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += '.';
    out += whole[i];
  }
  if (point != std::string_view::npos) {
    out += ',';
    out += digits.substr(point + 1);
  }
  return out;
}

std::string FigureText(const EconomicFigure& figure, const Economics& economics) {
  const std::optional<double>& value = economics.*figure.value;
  return value ? FormatTurkish(*value, figure.decimals) : std::string("—");
}

std::string TurkishAmount(double tl) {
  const double cents = std::round(tl * 100);
  // Whole amounts after rounding to the kuruş lose their decimals: 1500 gives "1.500", while
  // 1500.5 gives "1.500,50".
  return FormatTurkish(tl, std::fmod(cents, 100) == 0 ? 0 : 2);
}

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// February has 29 days in a leap year; every other month comes from kDaysInMonth.
int DaysInMonth(int year, int month) {
  return month == 2 && IsLeapYear(year) ? 29 : kDaysInMonth[static_cast<std::size_t>(month - 1)];
}

// Reads the digits of `text` into `value`; false for anything else.
bool Digits(std::string_view text, int& value) {
  // At most four digits, so the value never exceeds 9999.
  if (text.empty() || text.size() > 4) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

std::optional<CivilDate> ReadDate(std::string_view text) {
  text = TrimBlanks(text);
  std::array<std::string_view, 3> parts;
  std::size_t count = 0;
  char separator = 0;
  // The text is split on '.', '/' or '-', and every separator has to match the first. Text left
  // after three parts, or fewer than three parts, refuses the date.
  while (count < 3) {
    const std::size_t at = text.find_first_of("./-");
    parts[count++] = text.substr(0, at);
    if (at == std::string_view::npos) {
      text = {};
      break;
    }
    if (separator == 0) separator = text[at];
    if (text[at] != separator) return std::nullopt;
    text.remove_prefix(at + 1);
  }
  if (count != 3 || !text.empty()) return std::nullopt;
  CivilDate d;
  // A four-digit first part reads as year-month-day. Otherwise the order is day.month.year, and
  // the year part has to have four digits. The day is checked against the month's real length.
  const bool iso = parts[0].size() == 4;
  if (!Digits(parts[iso ? 0 : 2], d.year) || !Digits(parts[1], d.month) || !Digits(parts[iso ? 2 : 0], d.day))
    return std::nullopt;
  if (parts[iso ? 0 : 2].size() != 4 || d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > DaysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string TurkishDate(const CivilDate& date) {
  // printf's "%02d.%02d.%04d" of the day, the month and the year.
  const auto padded = [](int v, std::size_t width) {
    const std::string digits = std::to_string(v < 0 ? -static_cast<long>(v) : v);
    const std::string sign = v < 0 ? "-" : "";
    return sign + std::string(width > digits.size() + sign.size() ? width - digits.size() - sign.size() : 0, '0') + digits;
  };
  // The modulo keeps at most two digits for the day and the month and four for the year.
  return padded(date.day % 100, 2) + "." + padded(date.month % 100, 2) + "." + padded(date.year % 10000, 4);
}

// Adds one day at a time, so zero or a negative count returns the date unchanged.
CivilDate AddDays(const CivilDate& date, int days) {
  CivilDate d = date;
  for (int i = 0; i < days; ++i) {
    if (++d.day > DaysInMonth(d.year, d.month)) {
      d.day = 1;
      if (++d.month > 12) {
        d.month = 1;
        ++d.year;
      }
    }
  }
  return d;
}

// The quotation date is its text, or today when that text is empty. The validity date is its own
// text or kQuoteValidDays after the quotation date, counted from today when the quotation text
// cannot be read as a date.
QuoteDates QuoteDatesOf(const EconomicInputs& inputs, const CivilDate& today) {
  QuoteDates dates;
  const std::string& quoted = inputs.texts[econ::QuoteDate];
  dates.quoted = quoted.empty() ? TurkishDate(today) : quoted;
  const std::string& valid = inputs.texts[econ::ValidUntil];
  if (!valid.empty()) {
    dates.validUntil = valid;
  } else {
    const std::optional<CivilDate> from = quoted.empty() ? std::optional(today) : ReadDate(quoted);
    dates.validUntil = TurkishDate(AddDays(from.value_or(today), kQuoteValidDays));
  }
  return dates;
}

}  // namespace gh::session
