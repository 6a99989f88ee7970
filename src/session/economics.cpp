#include "session/economics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "session/names.hpp"
#include "sheet/cells.hpp"
#include "sheet/text.hpp"
#include "sheet/value_text.hpp"

namespace gh::session {

const FuelInfo& FuelInfoOf(Fuel fuel) { return kFuels[static_cast<std::size_t>(fuel)]; }

std::optional<Fuel> FuelNamed(std::string_view text) {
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
  switch (row) {
    case econ::FuelPrice:
      return fuel ? "TL/" + std::string(FuelInfoOf(*fuel).unit) : std::string("TL/birim");
    case econ::Price:
    case econ::Support:
      return "TL";
    case econ::Vat:
    case econ::PriceRise:
    case econ::DiscountRate:
      return "%";
    case econ::Lifetime:
      return "yıl";
    default:
      return {};
  }
}

bool EconomicInputs::Empty() const {
  for (const std::string& text : texts)
    if (!text.empty()) return false;
  return true;
}

namespace {

struct Reader {
  const EconomicInputs& inputs;
  EconomicValues& values;

  void Refuse(std::size_t row, std::string_view turkish, std::string_view english) {
    const EconomicInputInfo& info = kEconomicInputs[row];
    values.problems.push_back({row, std::string(info.caption) + ": " + std::string(turkish),
                               std::string(info.option) + ": " + std::string(english)});
  }

  // The number of `row`, or `fallback` for an empty text; none (with the
  // problem recorded) when it is no number or outside [low, high] (`low`
  // itself excluded when `openLow`).
  std::optional<double> Number(std::size_t row, std::optional<double> fallback, double low, bool openLow,
                               double high, std::string_view turkishRange, std::string_view englishRange) {
    const std::string& text = inputs.texts[row];
    if (text.empty()) return fallback;
    Real read{};
    if (!TryParseNumber(text, read)) {
      Refuse(row, FailureMessage(FailureKind::Conversion, text) + ".",
             Quoted(text) + " is not a number (the decimal separator is a comma).");
      return std::nullopt;
    }
    const double value = static_cast<double>(read);
    if (!std::isfinite(value) || value < low || (openLow && value == low) || value > high) {
      Refuse(row, std::string(turkishRange), std::string(englishRange));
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
    if (!values.fuel)
      read.Refuse(econ::Fuel, Quoted(text) + " bilinmiyor; Doğalgaz, Elektrik ya da LPG olmalı.",
                  Quoted(text) + " is unknown; it is dogalgaz, elektrik or lpg.");
  }
  values.fuelPrice = read.Number(econ::FuelPrice, std::nullopt, 0, false, 1e9, "0 ya da daha büyük olmalı.",
                                 "must be 0 or more.");
  std::optional<double> efficiencyDefault;
  if (values.fuel) {
    Real d{};
    if (TryParseNumber(FuelInfoOf(*values.fuel).defaultEfficiency, d)) efficiencyDefault = static_cast<double>(d);
  }
  values.efficiency = read.Number(econ::HeaterEfficiency, efficiencyDefault, 0, true, 1,
                                  "0'dan büyük, 1'den büyük olmayan bir oran olmalı (örneğin 0,90).",
                                  "must be a ratio above 0 and at most 1 (for example 0,90).");
  values.price = read.Number(econ::Price, std::nullopt, 0, false, 1e12, "0 ya da daha büyük olmalı.",
                             "must be 0 or more.");
  const std::optional<double> vat = read.Number(econ::Vat, kDefaultVatPercent, 0, false, 100,
                                               "0 ile 100 arasında bir yüzde olmalı.",
                                               "must be a percentage from 0 to 100.");
  if (vat) values.vat = *vat / 100;
  values.support = read.Number(econ::Support, 0.0, 0, false,
                               values.price ? *values.price * (1 + values.vat.value_or(0)) : 1e12,
                               "0 ile KDV dahil tesisat fiyatı arasında olmalı.",
                               "must be between 0 and the installation price with VAT.");
  const auto percent = [&](std::size_t row) -> std::optional<double> {
    const std::optional<double> p = read.Number(row, 0.0, -100, true, 1000, "-100'den büyük, 1000'den büyük olmayan bir yüzde olmalı.",
                                                "must be a percentage above -100 and at most 1000.");
    if (!p) return std::nullopt;
    return *p / 100;
  };
  values.priceRise = percent(econ::PriceRise);
  values.discountRate = percent(econ::DiscountRate);

  if (const std::string& text = inputs.texts[econ::Lifetime]; text.empty()) {
    values.lifetime = 20;
  } else {
    std::int32_t years = 0;
    if (!TryReadWholeNumber(text, years))
      read.Refuse(econ::Lifetime, FailureMessage(FailureKind::Integer, text) + ".",
                  Quoted(text) + " is not a whole number.");
    else if (years < 1 || years > 100)
      read.Refuse(econ::Lifetime, "1 ile 100 yıl arasında olmalı.", "must be 1 to 100 years.");
    else
      values.lifetime = years;
  }
  return values;
}

namespace {

Economics Compute(const Sheet& sheet, bool stale, const EconomicInputs& inputs) {
  Economics e;
  e.values = ReadEconomicInputs(inputs);
  const EconomicValues& v = e.values;
  e.fuel = v.fuel;
  if (v.price && v.vat) {
    e.priceTl = *v.price;
    e.vatTl = *v.price * *v.vat;
    e.priceWithVatTl = *v.price + *e.vatTl;
    if (v.support) {
      e.supportTl = *v.support;
      e.netPriceTl = *e.priceWithVatTl - *v.support;
    }
  }
  if (stale) return e;

  // The yearly heat from the twelve months.
  double demand = 0;
  double useful = 0;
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
  e.fuelEnergySavedKwh = *e.usefulSolarKwh / *v.efficiency;
  e.fuelSaved = *e.fuelEnergySavedKwh / fuel.kwhPerUnit;
  e.co2AvoidedKg = *e.fuelEnergySavedKwh * fuel.co2KgPerKwh;

  if (!v.fuelPrice) return e;
  const double saving = *e.fuelSaved * *v.fuelPrice;
  e.savingTl = saving;

  if (!v.price || !v.support || !v.vat) return e;
  const double net = *e.netPriceTl;
  if (saving > 0) e.simplePaybackYears = net / saving;
  if (!v.priceRise || !v.discountRate || !v.lifetime) return e;

  // Year by year: the saving grows with the price rise and is discounted.
  e.cumulativeTl.reserve(static_cast<std::size_t>(*v.lifetime) + 1);
  e.cumulativeTl.push_back(-net);
  double rise = 1;      // (1 + e)^(t−1)
  double discount = 1;  // (1 + d)^t
  double cumulative = 0;
  for (int t = 1; t <= *v.lifetime; ++t) {
    discount *= 1 + *v.discountRate;
    const double year = saving * rise / discount;
    const double before = cumulative;
    cumulative += year;
    if (!e.discountedPaybackYears && cumulative >= net && year > 0)
      e.discountedPaybackYears = (t - 1) + (net - before) / year;
    e.cumulativeTl.push_back(cumulative - net);
    rise *= 1 + *v.priceRise;
  }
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
  if (!e.npvTl || std::any_of(e.cumulativeTl.begin(), e.cumulativeTl.end(), [](double v) { return !std::isfinite(v); })) {
    e.npvTl.reset();
    e.discountedPaybackYears.reset();
    e.cumulativeTl.clear();
  }
  return e;
}

std::string FigureUnit(const EconomicFigure& figure, const Economics& economics) {
  if (!figure.unit.empty()) return std::string(figure.unit);
  if (!economics.fuel) return {};
  return std::string(FuelInfoOf(*economics.fuel).unit) + "/yıl";
}

std::string FormatFixed(double value, int decimals) {
  char buffer[400];  // the largest double, all its digits and the decimals
  // Rounded as printf rounds: to the nearest, from the binary value.
  const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer) return {};
  std::string out(buffer, static_cast<std::size_t>(length));
  // printf writes the decimal point of the process's locale (a window
  // program runs in the user's, where it may be a comma).
  for (char& c : out)
    if (c != '-' && (c < '0' || c > '9')) c = '.';
  return out;
}

std::string FormatTurkish(double value, int decimals) {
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
  return FormatTurkish(tl, std::fmod(cents, 100) == 0 ? 0 : 2);
}

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  return month == 2 && IsLeapYear(year) ? 29 : kDaysInMonth[static_cast<std::size_t>(month - 1)];
}

// Reads the digits of `text` into `value`; false for anything else.
bool Digits(std::string_view text, int& value) {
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
  const bool iso = parts[0].size() == 4;
  if (!Digits(parts[iso ? 0 : 2], d.year) || !Digits(parts[1], d.month) || !Digits(parts[iso ? 2 : 0], d.day))
    return std::nullopt;
  if (parts[iso ? 0 : 2].size() != 4 || d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > DaysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string TurkishDate(const CivilDate& date) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", date.day % 100, date.month % 100, date.year % 10000);
  return buffer;
}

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
