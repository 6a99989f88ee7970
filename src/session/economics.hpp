// What an installation saves: the yearly heat the sun gives towards the
// hot-water demand, the fuel and money the backup heater no longer uses,
// the payback, the net present value and the CO₂ avoided. Computed from a
// sheet whose figures follow its inputs, and from the economic inputs (the
// backup heater's fuel and price, the installation's price…) that a person
// gives beside the sizing. Qt-free: the window, the report and the scripting
// tool all take their figures from here.
//
// Conventions:
// - days per month 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31;
//   1 kcal = 4,1868 kJ, so kWh = kcal × 4,1868 / 3600;
// - month m: demand = max(0, RequiredEnergy[m]); useful solar heat =
//   max(0, min(SystemEnergy[m], RequiredEnergy[m])) (kcal per day; heat
//   beyond the demand is not counted); a yearly figure is the sum of the
//   daily figures × the month's days;
// - solar fraction = 100 × useful / demand;
// - fuel energy saved (kWh) = useful (kWh) / heater efficiency; fuel saved =
//   that / 10,64 kWh per m³ (natural gas, the billing value 9155 kcal/m³),
//   / 1 (electricity, kWh), / 12,78 kWh per kg (LPG);
// - first-year saving (TL) = fuel saved × fuel price; simple payback (years)
//   = (price − support) / saving, none when the saving is not positive;
// - net present value over the lifetime N with the yearly price rise e and
//   the discount rate d: Σₜ₌₁..N saving × (1 + e)^(t−1) / (1 + d)^t −
//   (price − support); discounted payback = the first year in which the
//   cumulative discounted saving reaches the net price, interpolated within
//   that year (none when it is not reached within the lifetime);
// - CO₂ avoided (kg per year) = fuel energy saved × 0,202 (natural gas),
//   0,227 (LPG), 0,439 (electricity, Türkiye's grid) kg per kWh.
//
// The figures are computed in double precision (they are no cell of the
// sheet, and so come out alike on every platform).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/sheet.hpp"

namespace gh::session {

inline constexpr std::array<int, 12> kDaysInMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
inline constexpr double kKjPerKcal = 4.1868;
inline constexpr double kKwhPerKcal = kKjPerKcal / 3600.0;

// ---------------------------------------------------------------- fuels

enum class Fuel : std::uint8_t { NaturalGas, Electricity, Lpg };

struct FuelInfo {
  Fuel fuel;
  std::string_view key;        // as the tool and the sizing file write it: "dogalgaz"
  std::string_view name;       // as the window shows it: "Doğalgaz"
  std::string_view unit;       // the unit it is bought in: "m³", "kWh", "kg"
  std::string_view plainUnit;  // the same in ASCII, for JSON and CSV: "m3", "kWh", "kg"
  double kwhPerUnit;           // 10,64 / 1 / 12,78
  double co2KgPerKwh;          // 0,202 / 0,439 / 0,227
  std::string_view defaultEfficiency;  // "0,90" / "1" / "0,90"
};

inline constexpr std::array<FuelInfo, 3> kFuels{{
    {Fuel::NaturalGas, "dogalgaz", "Doğalgaz", "m³", "m3", 10.64, 0.202, "0,90"},
    {Fuel::Electricity, "elektrik", "Elektrik", "kWh", "kWh", 1.0, 0.439, "1"},
    {Fuel::Lpg, "lpg", "LPG", "kg", "kg", 12.78, 0.227, "0,90"},
}};

// The billing value of natural gas its kwhPerUnit stands for.
inline constexpr int kNaturalGasKcalPerM3 = 9155;

const FuelInfo& FuelInfoOf(Fuel fuel);

// The fuel a person names: its key or its window name in any letter case,
// with or without the Turkish letters ("dogalgaz", "Doğalgaz", "DOĞALGAZ",
// "doğal gaz", "elektrik", "ELEKTRİK", "lpg"); blanks at the ends ignored.
std::optional<Fuel> FuelNamed(std::string_view text);

// ---------------------------------------------------------------- inputs

enum class EconomicKind : std::uint8_t {
  Fuel,    // a fuel, named as FuelNamed takes it
  Number,  // a number with the decimal comma, as the sheet reads numbers
  Whole,   // a whole number
  Text,    // any text (quote details)
};

struct EconomicInputInfo {
  std::string_view fileKey;  // the sizing file's field: "fuel-price"
  std::string_view option;   // the tool's option: "--fuel-price"
  std::string_view caption;  // the window's and the report's label: "Yakıt fiyatı"
  std::string_view english;  // the tool's name for it in messages: "fuel price"
  EconomicKind kind;
  std::string_view unit;         // "TL", "%", "yıl"; "" for a ratio or a text (the fuel price: EconomicUnit)
  std::string_view defaultText;  // what an empty box stands for: "0", "20"; "" for none (efficiency: the fuel's)
  // The lowest and highest value taken (a number or a whole number), in the
  // row's unit as typed (a percentage for the rates); see kEconomicLimitsWhyTurkish.
  double low = 0, high = 0;
};

// The rows of kEconomicInputs, by name.
namespace econ {
inline constexpr std::size_t Fuel = 0;
inline constexpr std::size_t FuelPrice = 1;
inline constexpr std::size_t HeaterEfficiency = 2;
inline constexpr std::size_t Price = 3;
inline constexpr std::size_t Support = 4;
inline constexpr std::size_t Vat = 5;
inline constexpr std::size_t PriceRise = 6;
inline constexpr std::size_t DiscountRate = 7;
inline constexpr std::size_t Lifetime = 8;
inline constexpr std::size_t Customer = 9;
inline constexpr std::size_t CustomerPlace = 10;
inline constexpr std::size_t QuoteNumber = 11;
inline constexpr std::size_t QuoteDate = 12;
inline constexpr std::size_t ValidUntil = 13;
}  // namespace econ

inline constexpr std::size_t kEconomicInputCount = 14;
// Rows before this one are the economic inputs proper; the rest describe
// the quote (customer, number, date) and enter no figure.
inline constexpr std::size_t kQuoteInputsFrom = econ::Customer;

inline constexpr std::array<EconomicInputInfo, kEconomicInputCount> kEconomicInputs{{
    {"fuel", "--fuel", "Yedek ısıtıcı", "backup heater fuel", EconomicKind::Fuel, "", ""},
    {"fuel-price", "--fuel-price", "Yakıt fiyatı", "fuel price", EconomicKind::Number, "TL/birim", "", 0, 1e6},
    {"heater-efficiency", "--heater-efficiency", "Isıtıcı verimi", "heater efficiency", EconomicKind::Number, "", "",
     0.3, 1},
    {"price", "--price", "Tesisat fiyatı (KDV hariç)", "installation price", EconomicKind::Number, "TL", "", 0, 1e9},
    // Up to the installation's price with KDV.
    {"support", "--support", "Destek / indirim", "support", EconomicKind::Number, "TL", "0", 0, 1e9},
    {"vat", "--vat", "KDV oranı", "VAT rate", EconomicKind::Number, "%", "20", 0, 100},
    {"price-rise", "--price-rise", "Yıllık yakıt fiyatı artışı", "price rise", EconomicKind::Number, "%", "0", -50,
     100},
    {"discount-rate", "--discount-rate", "İndirgeme oranı (paranın zaman değeri)", "discount rate",
     EconomicKind::Number, "%", "0", -50, 100},
    {"lifetime", "--lifetime", "Ömür", "lifetime", EconomicKind::Whole, "yıl", "20", 1, 100},
    {"customer", "--customer", "Müşteri", "customer", EconomicKind::Text, "", ""},
    {"customer-place", "--customer-place", "Müşteri adresi", "customer place", EconomicKind::Text, "", ""},
    {"quote-number", "--quote-number", "Teklif no", "quote number", EconomicKind::Text, "", ""},
    {"quote-date", "--quote-date", "Teklif tarihi", "quote date", EconomicKind::Text, "", ""},
    {"valid-until", "--valid-until", "Geçerlilik tarihi", "valid until", EconomicKind::Text, "", ""},
}};

// The KDV rate when none is typed, in per cent, and how long a quote is
// valid when no date is typed.
inline constexpr double kDefaultVatPercent = 20;
inline constexpr int kQuoteValidDays = 30;

// Why the limits are where they are, as the Ekonomi window says it (the
// tool's --help and the manual pages say the same in English).
inline constexpr std::string_view kEconomicLimitsWhyTurkish =
    "Sınırlar: ısıtıcı verimi 0,3 ile 1 arası (daha düşüğü çalışan bir ısıtıcı değildir; elektriklinin verimi 1); "
    "yakıt fiyatı artışı ve indirgeme oranı -%50 ile +%100 arası (Türkiye'nin bu yüzyıldaki en yüksek yıllık "
    "enflasyonu %100'ün altında kaldı; ötesi teklife dayanak olamaz); yakıt fiyatı en çok 1.000.000 TL/birim, "
    "tesisat fiyatı en çok 1.000.000.000 TL; KDV oranı 0 ile %100 arası.";

// A number row's limits as the window says them: "0,3 ile 1 arası"; the
// support's "0 ile KDV dahil tesisat fiyatı arası"; "" for a row without limits.
std::string EconomicRangeText(std::size_t row);

// The unit a row's number is given in, for labels: "TL/m³" for the fuel
// price of natural gas (per kWh for electricity, per kg for LPG; "TL/birim"
// without a fuel), "TL", "%", "yıl"; "" for a ratio or a text.
std::string EconomicUnit(std::size_t row, std::optional<Fuel> fuel);

// What an empty box of `row` stands for: its row's default, for the heater
// efficiency the fuel's ("0,90"; "" without a fuel); "" for none.
std::string_view EconomicDefault(std::size_t row, std::optional<Fuel> fuel);

// The economic and quote inputs as typed, one text a row of
// kEconomicInputs; "" when not given. Defaults apply to an empty text:
// heater efficiency the fuel's default, support 0, KDV 20 %, price rise 0,
// discount rate 0, lifetime 20, the quote's date the day it is made, its
// validity 30 days after that date.
struct EconomicInputs {
  std::array<std::string, kEconomicInputCount> texts;

  // True when a fuel is given: the report then becomes a quote of two pages.
  bool HasFuel() const { return !texts[econ::Fuel].empty(); }
  bool Empty() const;  // no text at all
  bool operator==(const EconomicInputs&) const = default;
};

// An input that cannot be used, naming its field.
struct EconomicProblem {
  std::size_t row = 0;   // in kEconomicInputs
  std::string message;   // Turkish, the field's caption first: "Yakıt fiyatı: “abc” bir sayı değil."
  std::string english;   // English, the field's option first: "--fuel-price: \"abc\" is not a number."
};

// The inputs read, each none when its text is empty and there is no
// default, or when it is refused (then `problems` names it, with the limit
// crossed). Limits (the rows' low and high): 0 ≤ fuel price ≤ 1.000.000;
// 0,3 ≤ efficiency ≤ 1; 0 ≤ price ≤ 1.000.000.000; 0 ≤ KDV ≤ 100 (%);
// 0 ≤ support ≤ the price with KDV; −50 ≤ price rise ≤ 100 (%);
// −50 ≤ discount rate ≤ 100 (%); lifetime a whole number 1 … 100. A quote
// text (customer, place, number, date) is refused when it holds an
// invisible format character (gh::IsInvisibleFormat).
struct EconomicValues {
  std::optional<Fuel> fuel;
  std::optional<double> fuelPrice;
  std::optional<double> efficiency;    // a ratio
  std::optional<double> price;         // TL
  std::optional<double> support;       // TL
  std::optional<double> vat;           // a ratio: 20 % is 0,20
  std::optional<double> priceRise;     // a ratio: 5 % is 0,05
  std::optional<double> discountRate;  // a ratio
  std::optional<int> lifetime;         // years
  std::vector<EconomicProblem> problems;  // in row order
};

EconomicValues ReadEconomicInputs(const EconomicInputs& inputs);


// ---------------------------------------------------------------- figures

struct Economics {
  // Yearly heat, from the sheet's twelve months.
  std::optional<double> demandKcal;
  std::optional<double> usefulSolarKcal;
  std::optional<double> demandKwh;
  std::optional<double> usefulSolarKwh;
  std::optional<double> solarFractionPercent;  // none when the demand is 0
  // With a fuel and its efficiency.
  std::optional<Fuel> fuel;
  std::optional<double> fuelEnergySavedKwh;
  std::optional<double> fuelSaved;  // in the fuel's unit
  std::optional<double> co2AvoidedKg;
  // With a fuel price too.
  std::optional<double> savingTl;  // the first year's
  // The price block, with the installation's price: the price before KDV,
  // the KDV on it, the price with KDV, the support, and the net price the
  // customer pays (price with KDV − support), from which the payback and
  // the net present value are worked out.
  std::optional<double> priceTl;
  std::optional<double> vatTl;
  std::optional<double> priceWithVatTl;
  std::optional<double> supportTl;
  std::optional<double> netPriceTl;
  // With the installation's price too.
  std::optional<double> simplePaybackYears;      // none when the saving is not positive
  std::optional<double> npvTl;
  std::optional<double> discountedPaybackYears;  // none when not reached within the lifetime
  // The cumulative discounted cash flow at the end of years 0 … N (year 0 is
  // −(price − support)), for the cash-flow chart; empty without an NPV.
  std::vector<double> cumulativeTl;

  EconomicValues values;  // the inputs as read, with their problems
};

// The figures for `sheet` and `inputs`. `stale` tells that the sheet's
// figures do not follow its inputs (the fresh entry differs): then every
// figure is none. A figure is also none when a monthly text it needs is not
// a number, or an input it needs is missing or refused.
Economics ComputeEconomics(const Sheet& sheet, bool stale, const EconomicInputs& inputs);

// A result of Economics as a labelled figure, in the order the window, the
// report and the tool show them.
struct EconomicFigure {
  std::string_view jsonKey;  // "saving_tl"
  std::string_view caption;  // "Yıllık tasarruf (ilk yıl)"
  std::string_view unit;     // "kWh", "TL", "%", "yıl", "kg/yıl"; "" for the fuel's unit
  int decimals;              // shown with this many decimals
  std::optional<double> Economics::*value;
};

// The tool's --json "economics" object holds them under their jsonKey, with
// "fuel_unit" (FuelInfo::plainUnit) after "fuel_saved".
inline constexpr std::array<EconomicFigure, 9> kEconomicFigures{{
    {"demand_kwh", "Yıllık sıcak su ihtiyacı", "kWh", 0, &Economics::demandKwh},
    {"useful_solar_kwh", "Yıllık güneş katkısı", "kWh", 0, &Economics::usefulSolarKwh},
    {"solar_fraction_percent", "Güneş payı", "%", 1, &Economics::solarFractionPercent},
    {"fuel_saved", "Tasarruf edilen yakıt", "", 1, &Economics::fuelSaved},
    {"saving_tl", "Yıllık tasarruf (ilk yıl)", "TL", 2, &Economics::savingTl},
    {"simple_payback_years", "Geri ödeme süresi", "yıl", 1, &Economics::simplePaybackYears},
    {"discounted_payback_years", "İndirgenmiş geri ödeme süresi", "yıl", 1,
     &Economics::discountedPaybackYears},
    {"npv_tl", "Net bugünkü değer", "TL", 2, &Economics::npvTl},
    {"co2_avoided_kg", "Önlenen CO₂ salımı", "kg/yıl", 0, &Economics::co2AvoidedKg},
}};

// The unit of a figure as shown: the figure's own, or for the fuel saved
// the fuel's unit per year ("m³/yıl"); "" without a fuel.
std::string FigureUnit(const EconomicFigure& figure, const Economics& economics);

// A number in Turkish writing: digits grouped by "." in threes, the decimal
// comma, `decimals` decimals (rounded to the nearest), a leading "-"
// for a negative value that does not round to zero: 12345.678 with 2 →
// "12.345,68".
std::string FormatTurkish(double value, int decimals);

// A finite number in fixed notation with `decimals` decimals and a decimal
// point, whatever the process's locale: 1234.5 with 2 → "1234.50".
std::string FormatFixed(double value, int decimals);

// A figure's text as the window and the report show it: FormatTurkish with
// the figure's decimals, or "—" when it is none.
std::string FigureText(const EconomicFigure& figure, const Economics& economics);

// An amount of money in Turkish writing, grouped in thousands: whole liras
// without decimals ("45.000"), else with two ("12.345,60").
std::string TurkishAmount(double tl);

// A day of the calendar.
struct CivilDate {
  int year = 0, month = 0, day = 0;
  bool operator==(const CivilDate&) const = default;
};
// "17.12.2026" (also with "/" or "-"), or "2026-12-17"; none for anything
// else or a day the calendar has not.
std::optional<CivilDate> ReadDate(std::string_view text);
std::string TurkishDate(const CivilDate& date);  // "17.12.2026"
CivilDate AddDays(const CivilDate& date, int days);

// The quote's date and the date it is valid until, as printed: each as
// typed, or by default the day `today` and kQuoteValidDays after the
// quote's date (after `today` when the typed quote date is no date).
struct QuoteDates {
  std::string quoted, validUntil;
};
QuoteDates QuoteDatesOf(const EconomicInputs& inputs, const CivilDate& today);

// The installer's details, which the window keeps in the user's settings (or
// in a file of their own) and prints as the letterhead of the quote.
struct Installer {
  std::string name, address, phone, email, taxOffice, taxNumber;
  std::string logo;  // the path of a picture file (PNG, JPEG), optional
  bool Empty() const {
    return name.empty() && address.empty() && phone.empty() && email.empty() && taxOffice.empty() &&
           taxNumber.empty() && logo.empty();
  }
  bool operator==(const Installer&) const = default;
};


// What the report needs beyond the sheet to become a quote.
struct Quotation {
  EconomicInputs inputs;
  Economics economics;
  Installer installer;
};

}  // namespace gh::session
