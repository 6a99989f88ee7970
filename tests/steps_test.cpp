// The calculation steps one at a time, on a sheet whose writes run no rules:
// each case sets the cells a step reads and checks the cell it writes.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "calc/steps.hpp"
#include "data/catalogue.hpp"

namespace gh {
namespace {

using Cells = std::initializer_list<std::pair<CellId, std::string_view>>;

// Each pair is written in list order, so a cell listed twice keeps its last text. The sheet is
// returned by value, and every case starts from its own fresh sheet.
Sheet Prepared(Cells cells) {
  Sheet s;  // no rule runner: writes only store texts
  for (const auto& [c, text] : cells) s.Write(c, text);
  return s;
}

// Runs one monthly step and returns the kind of the RuleFailure it throws.
FailureKind FailureOf(Sheet& s, void (*step)(Sheet&, int), int m) {
  try {
    step(s, m);
  } catch (const RuleFailure& f) {
    return f.kind();
  }
  // If the step returns normally, the test is marked failed here, but the caller's remaining
  // checks still run.
  ADD_FAILURE() << "no failure";
  return FailureKind::Conversion;
}

TEST(RequiredEnergyStep, RoundsTheHeatOfTheDailyWater) {
  struct Case {
    const char* water;
    const char* mains;
    const char* desired;
    const char* energy;
  };
  // Texts use a decimal comma. Each expected energy is water × (desired − mains), rounded half to
  // even. For example, 225 × 30.5 = 6862.5 gives 6862, while 135 × 30.5 = 4117.5 gives 4118. A
  // desired temperature below the mains temperature gives a negative result, and equal
  // temperatures give 0.
  const Case cases[] = {
      {"225", "14,5", "45", "6862"}, {"135", "14,5", "45", "4118"}, {"25", "14,5", "45", "762"},
      {"135", "14,5", "4", "-1418"}, {"135", "14,5", "14,5", "0"},  {"100", "20", "10", "-1000"},
  };
  for (const auto& c : cases) {
    Sheet s = Prepared({{col::DailyWater[1], c.water}, {col::MainsTemp[1], c.mains}, {cell::DesiredTemp, c.desired}});
    RequiredEnergyStep(s, 1);
    EXPECT_EQ(s.Text(col::RequiredEnergy[1]), c.energy) << c.water << " " << c.mains << " " << c.desired;
  }
  // Only the mains temperature is missing, so the skip is shown to come from that one empty input.
  Sheet s = Prepared({{col::DailyWater[1], "135"}, {cell::DesiredTemp, "45"}});
  RequiredEnergyStep(s, 1);  // no mains temperature yet: skipped
  EXPECT_EQ(s.Text(col::RequiredEnergy[1]), "");
}

TEST(CollectorSteps, EnergyAndWaterOfOneCollector) {
  Sheet s = Prepared({{cell::Efficiency, "0,53"}, {cell::NetArea, "1,6"}, {col::SolarEnergy[1], "1806"},
                      {cell::DesiredTemp, "45"}, {col::MainsTemp[1], "14,5"}});
  // The first guard skips the step when SolarEnergy or one of the collector cells is empty.
  CollectorEnergyStep(s, 1, EnergyGuard::SolarAndCollector);
  EXPECT_EQ(s.Text(col::CollectorEnergy[1]), "1455");  // 1454.9136
  CollectorWaterStep(s, 1);
  EXPECT_EQ(s.Text(col::CollectorWater[1]), "48");  // 47.70…

  struct Case {
    const char* energy;
    const char* desired;
    const char* mains;
    const char* water;
  };
  // Each expected water is energy / (desired − mains), rounded half to even: 4744 / 16 = 296.5
  // gives 296, 4760 / 16 = 297.5 gives 298, and 1455 / −4.5 = −323.3 gives −323.
  const Case cases[] = {{"4744", "45", "29", "296"}, {"4760", "45", "29", "298"}, {"1455", "10", "14,5", "-323"}};
  for (const auto& c : cases) {
    Sheet w = Prepared({{col::CollectorEnergy[8], c.energy}, {cell::DesiredTemp, c.desired}, {col::MainsTemp[8], c.mains}});
    CollectorWaterStep(w, 8);
    EXPECT_EQ(w.Text(col::CollectorWater[8]), c.water) << c.energy;
  }
}

TEST(CollectorSteps, GuardsOfTheEnergyStep) {
  // Only SolarEnergy empty: the first guard skips, the second converts it.
  Sheet s = Prepared({{cell::Efficiency, "0,53"}, {cell::NetArea, "1,6"}});
  CollectorEnergyStep(s, 1, EnergyGuard::SolarAndCollector);
  EXPECT_EQ(s.Text(col::CollectorEnergy[1]), "");
  // CollectorOnly does not check SolarEnergy, so the empty solar cell reaches the conversion and
  // throws.
  EXPECT_THROW(CollectorEnergyStep(s, 1, EnergyGuard::CollectorOnly), RuleFailure);
  // Efficiency and NetArea are empty here, so CollectorOnly still skips.
  Sheet e = Prepared({{col::SolarEnergy[1], "1806"}});
  CollectorEnergyStep(e, 1, EnergyGuard::CollectorOnly);
  EXPECT_EQ(e.Text(col::CollectorEnergy[1]), "");
  // With no guard at all, the empty collector cells throw.
  EXPECT_THROW(CollectorEnergyStep(e, 1, EnergyGuard::None), RuleFailure);
}

TEST(CollectorSteps, WaterDividesByZeroAtTheMainsTemperature) {
  Sheet s = Prepared({{col::CollectorEnergy[8], "4744"}, {cell::DesiredTemp, "29"}, {col::MainsTemp[8], "29"}});
  // Desired equals mains, so the divisor is zero while the energy is not.
  EXPECT_EQ(FailureOf(s, CollectorWaterStep, 8), FailureKind::ZeroDivide);
  // With 0 / 0 the step reports Invalid rather than ZeroDivide.
  s.Write(col::CollectorEnergy[8], "0");
  EXPECT_EQ(FailureOf(s, CollectorWaterStep, 8), FailureKind::Invalid);
}

TEST(CountStep, RoundsTheQuotientAndNeverLeavesZero) {
  struct Case {
    const char* required;
    const char* perCollector;
    const char* count;
  };
  // Quotients are rounded half to even, and a zero result becomes 1: 7500 / 3000 = 2.5 gives 2,
  // and 10500 / 3000 = 3.5 gives 4. Both 1000 / 3000 = 0.33 and 1500 / 3000 = 0.5 round to 0 and
  // come out as 1. A negative quotient such as −0.67 keeps its rounding to −1.
  const Case cases[] = {{"7500", "3000", "2"}, {"10500", "3000", "4"}, {"9100", "3000", "3"},
                        {"1000", "3000", "1"}, {"-2000", "3000", "-1"}, {"1500", "3000", "1"}};
  for (const auto& c : cases) {
    Sheet s = Prepared({{col::RequiredEnergy[5], c.required}, {col::CollectorEnergy[5], c.perCollector}});
    CountStep(s, 5);
    EXPECT_EQ(s.Text(col::CollectorCount[5]), c.count) << c.required;
  }
  // With no per-collector energy the count is not written.
  Sheet s = Prepared({{col::RequiredEnergy[5], "7500"}});
  CountStep(s, 5);
  EXPECT_EQ(s.Text(col::CollectorCount[5]), "");
  Sheet z = Prepared({{col::RequiredEnergy[5], "7500"}, {col::CollectorEnergy[5], "0"}, {col::CollectorCount[5], "7"}});
  EXPECT_EQ(FailureOf(z, CountStep, 5), FailureKind::ZeroDivide);
  // The failing division leaves the earlier count in place.
  EXPECT_EQ(z.Text(col::CollectorCount[5]), "7");
}

TEST(SystemSteps, EnergyWaterCoverageAndFlowTemperature) {
  Sheet s = Prepared({{cell::DesignCount, "4"}, {col::CollectorEnergy[2], "3000"}, {col::RequiredEnergy[2], "15000"},
                      {col::DailyWater[2], "300"}, {col::MainsTemp[2], "8"}, {col::CollectorWater[2], "85"}});
  SystemEnergyStep(s, 2);
  // The system energy is DesignCount × CollectorEnergy: 4 × 3000.
  EXPECT_EQ(s.Text(col::SystemEnergy[2]), "12000");
  CoverageStep(s, 2);
  // Coverage is the percentage of demand: 12000 / 15000 = 80.
  EXPECT_EQ(s.Text(col::Coverage[2]), "80");
  FlowTempStep(s, 2);
  // The flow temperature is system energy / daily water + mains: 12000 / 300 + 8 = 48.
  EXPECT_EQ(s.Text(col::FlowTemp[2]), "48");
  // The count changes here, so the water check below also shows that the step reads DesignCount: 3
  // × 85 = 255.
  s.Write(cell::DesignCount, "3");
  SystemWaterStep(s, 2);
  EXPECT_EQ(s.Text(col::SystemWater[2]), "255");

  struct Case {
    const char* energy;
    const char* required;
    const char* coverage;
  };
  // 12.5 rounds to 12 and 13.5 rounds to 14, so halves go to the even neighbour. Coverage above
  // 100 is not capped.
  for (const Case& c : {Case{"125", "1000", "12"}, Case{"135", "1000", "14"}, Case{"30000", "15000", "200"}}) {
    Sheet v = Prepared({{col::SystemEnergy[3], c.energy}, {col::RequiredEnergy[3], c.required}});
    CoverageStep(v, 3);
    EXPECT_EQ(v.Text(col::Coverage[3]), c.coverage) << c.energy;
  }
}

TEST(SystemSteps, UntestedReadsFail) {
  // Each failure below comes from the one input named in its comment, because the other inputs are
  // set or written before that check.
  Sheet s = Prepared({{cell::DesignCount, "4"}});
  EXPECT_EQ(FailureOf(s, SystemWaterStep, 1), FailureKind::Conversion);   // CollectorWater empty
  EXPECT_EQ(FailureOf(s, SystemEnergyStep, 1), FailureKind::Conversion);  // CollectorEnergy empty
  s.Write(col::SystemEnergy[1], "100");
  EXPECT_EQ(FailureOf(s, FlowTempStep, 1), FailureKind::Conversion);      // DailyWater empty
  s.Write(col::DailyWater[1], "0");
  EXPECT_EQ(FailureOf(s, FlowTempStep, 1), FailureKind::Conversion);      // MainsTemp empty
  // The whole sheet is empty, so the step skips before it reads CollectorWater.
  Sheet e;  // DesignCount empty: system water untouched, no failure
  SystemWaterStep(e, 1);
  EXPECT_EQ(e.Text(col::SystemWater[1]), "");
}

// A month without demand or daily water has no coverage and no flow
// temperature: the empty text over whatever stood there, no failure.
TEST(SystemSteps, AMonthWithoutConsumptionHasNoCoverageNorFlowTemperature) {
  // With energy "0" both divisions would be 0 / 0, yet the cells are still cleared without a
  // failure.
  for (const char* energy : {"100", "0"}) {
    Sheet s = Prepared({{col::SystemEnergy[1], energy}, {col::RequiredEnergy[1], "0"}, {col::DailyWater[1], "0"},
                        {col::MainsTemp[1], "8"}, {col::Coverage[1], "80"}, {col::FlowTemp[1], "48"}});
    CoverageStep(s, 1);
    FlowTempStep(s, 1);
    EXPECT_EQ(s.Text(col::Coverage[1]), "") << energy;
    EXPECT_EQ(s.Text(col::FlowTemp[1]), "") << energy;
  }
}

// Eleven of twelve months are filled, and the total stays empty until the twelfth arrives.
TEST(UpdateTotals, WaitsForAllTwelveMonths) {
  Sheet s;
  for (int m = 1; m <= 11; ++m) s.Write(col::SystemEnergy[m], "1000,5");
  UpdateTotals(s);
  EXPECT_EQ(s.Text(cell::SystemEnergyTotal), "");
  s.Write(col::SystemEnergy[12], "1000");
  UpdateTotals(s);
  // The total is 11 × 1000.5 + 1000 = 12005.5.
  EXPECT_EQ(s.Text(cell::SystemEnergyTotal), "12005,5");
  // No SystemWater month is set, so its total is not written.
  EXPECT_EQ(s.Text(cell::SystemWaterTotal), "");
}

struct SizingCase {
  const char* model;
  const char* count;
  const char* totalNet;
  const char* totalGross;
  const char* storage;
  const char* pump;
  const char* pipe;
};

TEST(Sizing, AreasStoragePumpAndPipe) {
  // The total areas are count × the model's catalogue areas, for example 5 × 1.6 = 8 and 5 × 1.8 =
  // 9. The storage factor differs by model: 8 gives 0.4, but 19.2 gives 1.152. The pump flow
  // equals total net area × 0.075 in each row.
  const SizingCase cases[] = {
      {"ARVEN QT1", "5", "8", "9", "0,4", "0,6", "1\""},
      {"TORVANA L QT8", "4", "8,4", "9,2", "0,42", "0,63", "1\""},
      {"TORVANA S QT1", "4", "6,4", "7,2", "0,32", "0,48", "3/4\""},
      {"TORVANA S ZK6", "12", "19,2", "21,6", "1,152", "1,44", "1 1/4\""},
      {"CERTA QR3", "10", "16", "18", "0,88", "1,2", "1\""},
  };
  for (const auto& c : cases) {
    const data::CollectorModel* model = data::FindModel(c.model);
    // ASSERT stops this test at once, because the model pointer is dereferenced just below.
    ASSERT_NE(model, nullptr);
    Sheet s = Prepared({{cell::CollectorType, c.model}, {cell::DesignCount, c.count},
                        {cell::NetArea, model->netArea}, {cell::GrossArea, model->grossArea}});
    TotalAreaSteps(s);
    StorageVolumeStep(s);
    PumpFlowStep(s);
    PipeSizeStep(s);
    EXPECT_EQ(s.Text(cell::TotalNetArea), c.totalNet) << c.model;
    EXPECT_EQ(s.Text(cell::TotalGrossArea), c.totalGross) << c.model;
    EXPECT_EQ(s.Text(cell::StorageVolume), c.storage) << c.model;
    EXPECT_EQ(s.Text(cell::PumpFlow), c.pump) << c.model;
    EXPECT_EQ(s.Text(cell::PipeSize), c.pipe) << c.model;
  }
}

TEST(Sizing, PipeLadderBoundsOfBothClasses) {
  struct Case {
    const char* model;
    const char* count;
    const char* pipe;  // "" = unchanged
  };
  const char* S = "ARVEN QT1";
  const char* L = "TORVANA L QT9";
  // Each pair of rows gives the first and last count of a pipe rung, with S and L on different
  // ladders. Counts of 0 or below, and a model name in the wrong case, leave the pipe cell
  // unwritten. The largest int still lands on the top rung.
  const Case cases[] = {
      {S, "1", "3/4\""},   {S, "4", "3/4\""},    {S, "5", "1\""},       {S, "10", "1\""},
      {S, "11", "1 1/4\""}, {S, "20", "1 1/4\""}, {S, "21", "1 1/2\""}, {S, "30", "1 1/2\""},
      {S, "31", "2\""},     {S, "50", "2\""},     {S, "51", "2 1/2\""}, {S, "75", "2 1/2\""},
      {S, "76", "3\""},     {S, "110", "3\""},    {S, "111", "4\""},    {S, "200", "4\""},
      {S, "201", "5\""},    {S, "300", "5\""},    {S, "301", "6\""},    {S, "2147483647", "6\""},
      {L, "1", "3/4\""},   {L, "3", "3/4\""},    {L, "4", "1\""},       {L, "8", "1\""},
      {L, "9", "1 1/4\""},  {L, "15", "1 1/4\""}, {L, "16", "1 1/2\""}, {L, "24", "1 1/2\""},
      {L, "25", "2\""},     {L, "40", "2\""},     {L, "41", "2 1/2\""}, {L, "60", "2 1/2\""},
      {L, "61", "3\""},     {L, "90", "3\""},     {L, "91", "4\""},     {L, "150", "4\""},
      {L, "151", "5\""},    {L, "230", "5\""},    {L, "231", "6\""},
      {S, "0", ""},         {S, "-1", ""},        {"arven qt1", "5", ""},
  };
  for (const auto& c : cases) {
    Sheet s = Prepared({{cell::CollectorType, c.model}, {cell::DesignCount, c.count}});
    PipeSizeStep(s);
    EXPECT_EQ(s.Text(cell::PipeSize), c.pipe) << c.model << " " << c.count;
  }
  // A count with a decimal part is not read as a whole number, and the step throws.
  Sheet s = Prepared({{cell::CollectorType, S}, {cell::DesignCount, "5,0"}});
  EXPECT_THROW(PipeSizeStep(s), RuleFailure);
}

TEST(Sizing, ZeroCountSkipsTheAreas) {
  Sheet s = Prepared({{cell::CollectorType, "ARVEN QT1"}, {cell::DesignCount, "0"}, {cell::NetArea, "1,6"},
                      {cell::GrossArea, "1,8"}, {cell::TotalNetArea, "8"}});
  TotalAreaSteps(s);
  // A zero count leaves the old total untouched instead of clearing it.
  EXPECT_EQ(s.Text(cell::TotalNetArea), "8");
  EXPECT_EQ(s.Text(cell::TotalGrossArea), "");
  StorageVolumeStep(s);
  // The storage step still writes 0 rather than skipping.
  EXPECT_EQ(s.Text(cell::StorageVolume), "0");
}

}  // namespace
}  // namespace gh
