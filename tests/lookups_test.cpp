// Choosing a model, a province or a district fills the header and the
// climate columns from the compiled-in tables.
#include <gtest/gtest.h>

#include "support/recording_host.hpp"

namespace gh {
namespace {

using test::Event;
using test::Fixture;

// Choosing a model writes its efficiency and areas with a decimal comma.
TEST(CatalogueLookup, WritesTheFiguresAsTheyStand) {
  struct Case {
    const char* model;
    const char* efficiency;
    const char* net;
    const char* gross;
  };
  const Case cases[] = {{"TORVANA S ZK6", "0,74", "1,6", "1,8"}, {"TORVANA L ZK6", "0,74", "2,1", "2,3"},
                        {"TORVANA S QT2", "0,60", "1,6", "1,8"}, {"ARVEN QT1", "0,53", "1,6", "1,8"},
                        {"CERTA NV4", "0,53", "1,6", "1,8"}};
  for (const auto& c : cases) {
    // A fresh fixture for each case, so no earlier choice leaks into the next.
    Fixture f;
    f.Choose(cell::CollectorType, c.model);
    EXPECT_EQ(f.Text(cell::Efficiency), c.efficiency) << c.model;
    EXPECT_EQ(f.Text(cell::NetArea), c.net) << c.model;
    EXPECT_EQ(f.Text(cell::GrossArea), c.gross) << c.model;
  }
}

TEST(ClimateLookup, MonthValuesOfTellingProvinces) {
  struct Case {
    const char* province;
    int month;
    const char* mains;
    const char* solar;
  };
  // A nullptr figure is not checked for that province.
  const Case cases[] = {{"ADANA", 8, "29", "5908"}, {"İZMİR", 8, "31", nullptr},
                        {"ERZURUM", 3, "1,1", "2786"}, {"ARTVİN", 12, nullptr, "1023"},
                        {"DİYARBAKIR", 7, nullptr, "6682"}, {"ANKARA", 1, "8,2", "1522"}};
  for (const auto& c : cases) {
    Fixture f;
    f.Choose(cell::City, c.province);
    if (c.mains) {
      EXPECT_EQ(f.Text(col::MainsTemp[c.month]), c.mains) << c.province;
    }
    if (c.solar) {
      EXPECT_EQ(f.Text(col::SolarEnergy[c.month]), c.solar) << c.province;
    }
  }
}

// Moving between two provinces with identical mains rows must write no mains temperature and no
// required energy cell.
TEST(ClimateLookup, IdenticalMainsRowRunsNoRequiredEnergyRule) {
  Fixture f;
  f.Set(cell::Persons, "3");
  f.Set(cell::UnitConsumption, "45");
  f.Set(cell::DesiredTemp, "45");
  f.Choose(cell::City, "KOCAELİ-İZMİT");
  // Cleared so that only writes caused by the second choice are recorded.
  f.host.Clear();
  f.Choose(cell::City, "YALOVA");
  for (const auto& e : f.host.events) {
    if (e.type != Event::Type::Write) continue;
    // Dereferenced without a check: every written control must map to a cell.
    CellId id = *CellByControl(e.cell);
    EXPECT_FALSE(col::MainsTemp.Contains(id)) << e.cell;
    EXPECT_FALSE(col::RequiredEnergy.Contains(id)) << e.cell;
  }
}

TEST(Yield, TorvanaLargeInErzurum) {
  Fixture f;
  f.Choose(cell::City, "ERZURUM");
  f.Set(cell::DesiredTemp, "45");
  f.Choose(cell::CollectorType, "TORVANA L ZK6");
  EXPECT_EQ(f.Text(col::CollectorEnergy[1]), "2018");
  EXPECT_EQ(f.Text(col::CollectorWater[1]), "48");
}

TEST(DistrictLookup, ShowsTheEntrysOwnPercentage) {
  Fixture f;
  struct Case {
    int index;
    const char* percent;
  };
  // " Bahçesaray ", ADANA, ANTALYA, the two "Kemer", VAN, KARS.
  for (const Case& c : {Case{895, "80"}, Case{0, "10"}, Case{88, "5"}, Case{90, "5"}, Case{208, "25"},
                        Case{894, "50"}, Case{517, "70"}}) {
    // Chosen by list position, so entries with the same name are told apart.
    f.engine.Choose(cell::District, c.index);
    EXPECT_EQ(f.Text(cell::AntifreezeRatio), c.percent) << c.index;
  }
  // A typed name still gives its percentage, even though no position is selected.
  f.Set(cell::District, "VAN");  // typed, not chosen: position -1
  EXPECT_EQ(f.engine.Selected(cell::District), -1);
  EXPECT_EQ(f.Text(cell::AntifreezeRatio), "70");
}

}  // namespace
}  // namespace gh
