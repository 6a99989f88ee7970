// What an installation saves, against figures worked out by hand: a sheet
// whose every month needs 10 000 kcal a day and gets 6 000 from the system,
// except July, which gets 12 000 (only the 10 000 it needs count).
#include "session/economics.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "sheet/cells.hpp"

namespace gh::session {
namespace {

// The yearly heat of the sheet below, by hand.
constexpr double kKwh = 4.1868 / 3600;                          // per kcal
constexpr double kDemandKcal = 10000.0 * 365;                    // 3 650 000
constexpr double kUsefulKcal = 6000.0 * (365 - 31) + 10000.0 * 31;  // 2 314 000
constexpr double kUsefulKwh = kUsefulKcal * kKwh;                // 2 691,182

class Economics : public ::testing::Test {
 protected:
  Economics() {
    for (int m = 1; m <= kMonths; ++m) {
      sheet_.Write(col::RequiredEnergy[m], "10000");
      sheet_.Write(col::SystemEnergy[m], m == 7 ? "12000" : "6000");
    }
  }

  session::Economics Compute(std::initializer_list<std::pair<std::size_t, const char*>> given,
                             bool stale = false) const {
    EconomicInputs inputs;
    // Worked out by hand without KDV, unless a case gives it.
    inputs.texts[econ::Vat].assign(1, '0');
    for (const auto& [row, text] : given) inputs.texts[row] = text;
    return ComputeEconomics(sheet_, stale, inputs);
  }

  Sheet sheet_;
};

TEST_F(Economics, NaturalGasWithTheDefaultEfficiency) {
  const auto e = Compute({{econ::Fuel, "dogalgaz"}, {econ::FuelPrice, "12"}, {econ::Price, "30000"},
                          {econ::Support, "5000"}});
  ASSERT_TRUE(e.values.problems.empty());
  EXPECT_NEAR(*e.demandKcal, kDemandKcal, 1e-6);
  EXPECT_NEAR(*e.usefulSolarKcal, kUsefulKcal, 1e-6);
  EXPECT_NEAR(*e.demandKwh, 4244.95, 1e-6);
  EXPECT_NEAR(*e.usefulSolarKwh, 2691.182, 1e-6);
  EXPECT_NEAR(*e.solarFractionPercent, 63.3973, 1e-4);
  const double gasKwh = kUsefulKwh / 0.90;  // 2 990,20 kWh of gas
  EXPECT_NEAR(*e.fuelEnergySavedKwh, gasKwh, 1e-9);
  EXPECT_NEAR(*e.fuelSaved, 281.0340, 1e-4);  // m³: / 10,64
  EXPECT_NEAR(*e.savingTl, 3372.408, 1e-3);  // × 12 TL
  EXPECT_NEAR(*e.simplePaybackYears, 25000 / 3372.408, 1e-5);  // 7,41
  EXPECT_NEAR(*e.co2AvoidedKg, 604.0209, 1e-4);  // × 0,202
  // No rise, no discount, 20 years: 20 savings less the net price.
  EXPECT_NEAR(*e.npvTl, 20 * 3372.408 - 25000, 0.02);
  EXPECT_NEAR(*e.discountedPaybackYears, *e.simplePaybackYears, 1e-9);
  ASSERT_EQ(e.cumulativeTl.size(), 21u);
  EXPECT_EQ(e.cumulativeTl.front(), -25000);
  EXPECT_NEAR(e.cumulativeTl.back(), *e.npvTl, 1e-6);
}

TEST_F(Economics, ElectricityWithPriceRiseAndDiscount) {
  const auto e = Compute({{econ::Fuel, "Elektrik"}, {econ::FuelPrice, "2,5"}, {econ::Price, "20000"},
                          {econ::PriceRise, "10"}, {econ::DiscountRate, "15"}, {econ::Lifetime, "10"}});
  ASSERT_TRUE(e.values.problems.empty());
  EXPECT_NEAR(*e.fuelSaved, kUsefulKwh, 1e-9);  // kWh at an efficiency of 1
  const double saving = kUsefulKwh * 2.5;       // 6 727,955 TL
  EXPECT_NEAR(*e.savingTl, 6727.955, 1e-3);
  EXPECT_NEAR(*e.co2AvoidedKg, kUsefulKwh * 0.439, 1e-9);
  // Year t brings saving × 1,1^(t−1) / 1,15^t:
  //   5 850,40   5 596,03   5 352,72   5 120,00 …
  // the first three make 16 799,15, the fourth passes 20 000.
  EXPECT_NEAR(*e.discountedPaybackYears, 3 + (20000 - 16799.15) / 5120.00, 1e-3);  // 3,625
  double npv = -20000;
  for (int t = 1; t <= 10; ++t) npv += saving * std::pow(1.1, t - 1) / std::pow(1.15, t);
  EXPECT_NEAR(*e.npvTl, npv, 1e-6);
  EXPECT_NEAR(*e.npvTl, 28288.76, 0.01);
  EXPECT_EQ(e.cumulativeTl.size(), 11u);
}

TEST_F(Economics, LpgWithItsOwnEfficiency) {
  const auto e = Compute({{econ::Fuel, "LPG"}, {econ::FuelPrice, "30"}, {econ::HeaterEfficiency, "0,85"},
                          {econ::Price, "40000"}, {econ::Support, "0"}, {econ::Lifetime, "15"}});
  ASSERT_TRUE(e.values.problems.empty());
  EXPECT_NEAR(*e.fuelEnergySavedKwh, 3166.096, 1e-3);  // 2 691,182 / 0,85
  EXPECT_NEAR(*e.fuelSaved, 247.7383, 1e-4);           // kg: / 12,78
  EXPECT_NEAR(*e.savingTl, 7432.151, 1e-3);
  EXPECT_NEAR(*e.co2AvoidedKg, 718.7038, 1e-4);        // × 0,227
  EXPECT_NEAR(*e.simplePaybackYears, 40000 / 7432.151, 1e-5);  // 5,38
  EXPECT_NEAR(*e.npvTl, 15 * 7432.151 - 40000, 0.02);
}

TEST_F(Economics, FiguresAreNoneWhereTheirInputsOrTheSheetAreMissing) {
  // A stale sheet gives nothing at all.
  const auto stale = Compute({{econ::Fuel, "lpg"}, {econ::FuelPrice, "30"}, {econ::Price, "1"}}, true);
  for (const EconomicFigure& f : kEconomicFigures) EXPECT_EQ(FigureText(f, stale), "—") << f.jsonKey;
  EXPECT_TRUE(stale.cumulativeTl.empty());

  // Without a price: heat, fuel and saving, but no payback.
  const auto noPrice = Compute({{econ::Fuel, "lpg"}, {econ::FuelPrice, "30"}});
  EXPECT_TRUE(noPrice.savingTl && !noPrice.simplePaybackYears && !noPrice.npvTl);
  // Without a fuel: the heat alone.
  const auto noFuel = Compute({});
  EXPECT_TRUE(noFuel.usefulSolarKwh && !noFuel.fuelSaved && !noFuel.co2AvoidedKg);
  // A saving of nothing never pays back.
  const auto free = Compute({{econ::Fuel, "lpg"}, {econ::FuelPrice, "0"}, {econ::Price, "100"}});
  EXPECT_FALSE(free.simplePaybackYears);
  EXPECT_FALSE(free.discountedPaybackYears);
  EXPECT_NEAR(*free.npvTl, -100, 1e-9);
  // A discount rate near −100 % over a long lifetime takes the discounted
  // savings past the doubles (0 / 0, or beyond the largest): none, never
  // "nan" or "inf".
  for (const char* price : {"0", "30"}) {
    const auto extreme = Compute({{econ::Fuel, "lpg"}, {econ::FuelPrice, price}, {econ::Price, "100"},
                                  {econ::DiscountRate, "-99,9999999"}, {econ::Lifetime, "100"}});
    EXPECT_FALSE(extreme.npvTl) << price;
    EXPECT_FALSE(extreme.discountedPaybackYears) << price;
    EXPECT_TRUE(extreme.cumulativeTl.empty()) << price;
    for (const EconomicFigure& f : kEconomicFigures) {
      const std::string text = FigureText(f, extreme);
      EXPECT_EQ(text.find_first_of("ni"), std::string::npos) << f.jsonKey << " " << text;
    }
  }

  // A month that is no number (an unfinished sizing) leaves every figure none.
  sheet_.Write(col::SystemEnergy[3], "");
  const auto blank = Compute({{econ::Fuel, "lpg"}, {econ::FuelPrice, "30"}});
  EXPECT_FALSE(blank.demandKwh);
  EXPECT_FALSE(blank.savingTl);
}

// At every corner of the limits the figures are numbers and agree with
// each other: a payback only with a saving, a discounted payback exactly
// when the net present value is not negative (the discounted savings reach
// the net price within the lifetime), within the lifetime, and the cash
// flow ending at the net present value, which is the sum worked out as a
// geometric series. (A −99,99 % discount once gave no discounted payback
// although year 1 paid it back, and 1e-320 as efficiency a payback of 0
// without a saving.)
TEST_F(Economics, FiguresAgreeAtTheLimits) {
  int cases = 0;
  for (const char* efficiency : {"0,3", "1"})
    for (const char* fuelPrice : {"0", "0,01", "12", "1000000"})
      for (const char* price : {"0", "30000", "1000000000"})
        for (const char* rise : {"-50", "0", "100"})
          for (const char* discount : {"-50", "0", "100"})
            for (const char* lifetime : {"1", "20", "100"}) {
              SCOPED_TRACE(std::string(efficiency) + " " + fuelPrice + " " + price + " " + rise + " " + discount +
                           " " + lifetime);
              const auto e = Compute({{econ::Fuel, "dogalgaz"}, {econ::HeaterEfficiency, efficiency},
                                      {econ::FuelPrice, fuelPrice}, {econ::Price, price}, {econ::PriceRise, rise},
                                      {econ::DiscountRate, discount}, {econ::Lifetime, lifetime}});
              ++cases;
              ASSERT_TRUE(e.values.problems.empty()) << e.values.problems[0].english;
              for (const EconomicFigure& f : kEconomicFigures) {
                if (f.value == &session::Economics::simplePaybackYears ||
                    f.value == &session::Economics::discountedPaybackYears)
                  continue;
                ASSERT_TRUE(e.*f.value) << f.jsonKey;
                EXPECT_TRUE(std::isfinite(*(e.*f.value))) << f.jsonKey;
              }
              EXPECT_EQ(e.simplePaybackYears.has_value(), *e.savingTl > 0);
              if (e.simplePaybackYears) {
                EXPECT_TRUE(std::isfinite(*e.simplePaybackYears));
              }
              const double net = std::atof(price);
              EXPECT_EQ(e.discountedPaybackYears.has_value(), *e.npvTl >= 0) << *e.npvTl;
              const int years = std::atoi(lifetime);
              if (e.discountedPaybackYears) {
                EXPECT_GE(*e.discountedPaybackYears, 0);
                EXPECT_LE(*e.discountedPaybackYears, years);
              }
              ASSERT_EQ(e.cumulativeTl.size(), static_cast<std::size_t>(years) + 1);
              EXPECT_EQ(e.cumulativeTl.back(), *e.npvTl);
              const double r = 1 + std::atof(rise) / 100, d = 1 + std::atof(discount) / 100, g = r / d;
              const double series = g == 1 ? years : (std::pow(g, years) - 1) / (g - 1);
              const double expected = *e.savingTl / d * series - net;
              EXPECT_NEAR(*e.npvTl, expected, 1e-9 * std::max(1.0, std::fabs(expected)));
            }
  EXPECT_EQ(cases, 2 * 4 * 3 * 3 * 3 * 3);
  // A discount of −50 % doubles each year's saving: year 1 pays back a net
  // price of once the saving, over any lifetime.
  const auto fast = Compute({{econ::Fuel, "dogalgaz"}, {econ::FuelPrice, "12"}, {econ::Price, "3372"},
                             {econ::DiscountRate, "-50"}, {econ::Lifetime, "100"}});
  ASSERT_TRUE(fast.discountedPaybackYears);
  EXPECT_LT(*fast.discountedPaybackYears, 1);
}

TEST(EconomicInputs, BadInputsAreRefusedNamingTheirField) {
  struct Case {
    std::size_t row;
    const char* text;
    const char* turkish;  // the message begins so
    const char* english;
  };
  const Case cases[] = {
      {econ::Fuel, "kömür", "Yedek ısıtıcı: ", "--fuel: "},
      {econ::FuelPrice, "abc", "Yakıt fiyatı: ", "--fuel-price: "},
      {econ::FuelPrice, "1.5", "Yakıt fiyatı: ", "--fuel-price: "},
      {econ::FuelPrice, "-1", "Yakıt fiyatı: ", "--fuel-price: "},
      {econ::HeaterEfficiency, "0", "Isıtıcı verimi: ", "--heater-efficiency: "},
      {econ::HeaterEfficiency, "1,2", "Isıtıcı verimi: ", "--heater-efficiency: "},
      {econ::Price, "on bin", "Tesisat fiyatı (KDV hariç): ", "--price: "},
      {econ::Support, "50000", "Destek / indirim: ", "--support: "},  // above the price
      {econ::PriceRise, "-100", "Yıllık yakıt fiyatı artışı: ", "--price-rise: "},
      {econ::HeaterEfficiency, "0,29", "Isıtıcı verimi: \"0,29\" alt sınırın (0,3) altında.",
       "--heater-efficiency: \"0,29\" is below the lower limit, 0,3."},
      {econ::DiscountRate, "100,01", "İndirgeme oranı (paranın zaman değeri): \"100,01\" üst sınırın (100 %) üstünde.",
       "--discount-rate: \"100,01\" is above the upper limit, 100 %."},
      {econ::Vat, "101", "KDV oranı: \"101\" üst sınırın (100 %) üstünde.", "--vat: \"101\" is above the upper limit, 100 %."},
      {econ::QuoteNumber, "\u2066TL\u2069", "Teklif no: görünmeyen bir biçim karakteri (U+2066)",
       "--quote-number: holds an invisible format character (U+2066)"},
      {econ::CustomerPlace, "Ankara\u00ad", "Müşteri adresi: ", "--customer-place: "},
      {econ::DiscountRate, "%5", "İndirgeme oranı (paranın zaman değeri): ", "--discount-rate: "},
      {econ::Lifetime, "20,5", "Ömür: ", "--lifetime: "},
      {econ::Lifetime, "0", "Ömür: ", "--lifetime: "},
  };
  for (const Case& c : cases) {
    EconomicInputs inputs;
    inputs.texts[econ::Fuel] = "dogalgaz";
    inputs.texts[econ::Price] = "30000";
    inputs.texts[c.row] = c.text;
    const EconomicValues v = ReadEconomicInputs(inputs);
    ASSERT_EQ(v.problems.size(), 1u) << c.text;
    EXPECT_EQ(v.problems[0].row, c.row) << c.text;
    EXPECT_EQ(v.problems[0].message.rfind(c.turkish, 0), 0u) << v.problems[0].message;
    EXPECT_EQ(v.problems[0].english.rfind(c.english, 0), 0u) << v.problems[0].english;
  }
}

// Prices are written as Turks write them, thousands grouped with points;
// a single point that groups nothing stays a slip of the decimal comma.
TEST(EconomicInputs, ThousandsMayBeGroupedWithPoints) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"45.000", 45000},   {"45.000,50", 45000.5}, {"1.234.567", 1234567}, {" 2.130,11 ", 2130.11},
      {"45000", 45000},    {"45,5", 45.5},          {"1.5", std::nullopt},  {"45.00", std::nullopt},
      {"4.5000", std::nullopt}, {"045.000", std::nullopt}, {"45.000.", std::nullopt}, {"45..000", std::nullopt},
  };
  for (const auto& [text, price] : cases) {
    EconomicInputs inputs;
    inputs.texts[econ::Price] = text;
    const EconomicValues v = ReadEconomicInputs(inputs);
    EXPECT_EQ(v.price, price) << text;
    EXPECT_EQ(v.problems.size(), price ? 0u : 1u) << text;
  }
}

TEST(EconomicInputs, FuelsAreNamedInEitherSpelling) {
  const std::pair<const char*, std::optional<Fuel>> cases[] = {
      {"dogalgaz", Fuel::NaturalGas}, {"Doğalgaz", Fuel::NaturalGas}, {"DOĞALGAZ", Fuel::NaturalGas},
      {" doğal gaz ", Fuel::NaturalGas}, {"elektrik", Fuel::Electricity}, {"ELEKTRİK", Fuel::Electricity},
      {"lpg", Fuel::Lpg}, {"LPG", Fuel::Lpg}, {"gaz", std::nullopt}, {"", std::nullopt},
      {"\xff", std::nullopt},
  };
  for (const auto& [text, fuel] : cases) EXPECT_EQ(FuelNamed(text), fuel) << text;
}

TEST(EconomicInputs, NumbersAreWrittenTheTurkishWay) {
  const std::tuple<double, int, const char*> cases[] = {
      {12345.678, 2, "12.345,68"}, {0, 0, "0"}, {999.5, 0, "1.000"}, {-1234567.0, 0, "-1.234.567"},
      {-0.004, 2, "0,00"}, {63.3973, 1, "63,4"}, {100, 1, "100,0"},
  };
  for (const auto& [value, decimals, text] : cases) EXPECT_EQ(FormatTurkish(value, decimals), text) << value;
  // A figure far beyond a real one (a yearly price rise of 1000 % over a
  // long lifetime) keeps every digit: 1e100 is 101 digits in 34 groups.
  const std::string huge = FormatTurkish(1e100, 2);
  EXPECT_EQ(huge.size(), 101u + 33 + 3) << huge;
  EXPECT_TRUE(huge.starts_with("10.000.000.000.") && huge.ends_with(",00")) << huge;
}

// A window program runs in the user's locale, where printf's decimal point
// is a comma (tr_TR, as on a Turkish desktop): the figures stay the same.
// Fixed notation is written without printf (the page's module has none),
// digit for digit as the C library's "%.*f" writes it in the C locale.
TEST(EconomicInputs, FixedNotationIsTheCLibrarysFixedNotation) {
  const auto printed = [](double v, int decimals) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return std::string(buffer);
  };
  std::vector<double> values{0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.001, 0.005, 0.015, 1e-300,
                             4.9e-324, 2.2250738585072014e-308, 0.1, 0.7, 1234.5, 2912.2, 9007199254740991.0,
                             9007199254740993.0, 1e15 + 0.5, 1e22, 1.7976931348623157e308, 123456789.125};
  std::mt19937_64 rng(20261218);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = rng();
    double v;
    if (i % 3 == 0) {
      std::memcpy(&v, &bits, sizeof v);  // any bit pattern
    } else {
      const int scale = static_cast<int>(rng() % 40) - 20;  // figures' magnitudes, some near a tie
      v = std::ldexp(static_cast<double>(bits >> 11), scale - 53 + static_cast<int>(rng() % 30));
      if (i % 2) v = std::round(v * 1000) / 1000 + (i % 4 == 1 ? 0.0005 : 0.0);
    }
    if (std::isfinite(v)) values.push_back(i % 5 == 0 ? -v : v);
  }
  for (const double v : values)
    for (const int decimals : {0, 1, 2, 3, 6})
      ASSERT_EQ(FormatFixed(v, decimals), printed(v, decimals)) << std::hexfloat << v << " with " << decimals;
}

TEST(EconomicInputs, NumbersDoNotFollowTheProcessLocale) {
  const std::filesystem::path dir = std::filesystem::path(GH_BINARY_DIR) / "tests" / "locales";
  std::filesystem::create_directories(dir);
  const std::string make = "localedef -i tr_TR -f UTF-8 '" + (dir / "tr_TR.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot make tr_TR.UTF-8 (Debian package locales)";
  ::setenv("LOCPATH", dir.c_str(), 1);
  ASSERT_NE(std::setlocale(LC_ALL, "tr_TR.UTF-8"), nullptr);
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");
  EXPECT_EQ(FormatTurkish(1234.5, 2), "1.234,50");
  EXPECT_EQ(FormatTurkish(-2912.2, 2), "-2.912,20");
  EXPECT_EQ(FormatFixed(-1234.5, 2), "-1234.50");
  std::setlocale(LC_ALL, "C");
  ::unsetenv("LOCPATH");
}

}  // namespace
}  // namespace gh::session
