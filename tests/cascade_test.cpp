// Whole cascades through the engine: the order of writes, what each user
// action recomputes and what it leaves alone, and failures that end only
// the rule run they occur in.
#include <gtest/gtest.h>

#include <random>

#include "support/recording_host.hpp"

namespace gh {
namespace {

using test::Event;
using test::Fixture;

std::vector<std::string> WrittenCells(const test::RecordingHost& host) {
  std::vector<std::string> out;
  for (const auto& e : host.events)
    if (e.type == Event::Type::Write) out.push_back(e.cell);
  return out;
}

TEST(Cascade, ProvinceWritesMainsAndSolarAlternately) {
  Fixture f;
  f.Choose(cell::City, "ADANA");
  auto writes = f.host.events;
  ASSERT_GE(writes.size(), 25u);
  EXPECT_EQ(writes[0].type, Event::Type::User);
  EXPECT_EQ(writes[1].cell + "=" + writes[1].text, "Edit6=14,5");
  EXPECT_EQ(writes[2].cell + "=" + writes[2].text, "Edit18=1806");
  EXPECT_EQ(writes[23].cell + "=" + writes[23].text, "Edit17=17,4");
  EXPECT_EQ(writes[24].cell + "=" + writes[24].text, "Edit29=1574");
  EXPECT_EQ(f.Text(col::MainsTemp[8]), "29");
  // The same province again changes no text and so runs nothing else.
  f.host.Clear();
  f.Choose(cell::City, "ADANA");
  EXPECT_EQ(f.host.WriteCount(), 0);
  // An emptied province text keeps the 24 cells.
  f.Set(cell::City, "");
  EXPECT_EQ(f.engine.Selected(cell::City), -1);
  EXPECT_EQ(f.Text(col::MainsTemp[1]), "14,5");
}

TEST(Cascade, TypingTheTemperatureComputesEachIntermediateText) {
  Fixture f;
  f.Choose(cell::City, "ADANA");
  f.Set(cell::Persons, "3");
  f.Set(cell::UnitConsumption, "45");
  f.host.Clear();
  f.Type(cell::DesiredTemp, "45");
  EXPECT_EQ(f.host.WritesTo(col::RequiredEnergy[1]), (std::vector<std::string>{"-1418", "4118"}));
  f.host.Clear();
  f.Set(cell::Persons, "5");
  EXPECT_EQ(f.Text(col::RequiredEnergy[1]), "6862");
}

TEST(Cascade, ModelAndProvinceFillTheCollectorColumns) {
  Fixture f;
  f.Choose(cell::City, "ADANA");
  EXPECT_EQ(f.Text(col::CollectorEnergy[1]), "");  // no model yet
  f.Set(cell::DesiredTemp, "45");
  f.Choose(cell::CollectorType, "ARVEN QT1");
  EXPECT_EQ(f.Text(cell::Efficiency), "0,53");
  EXPECT_EQ(f.Text(col::CollectorEnergy[1]), "1455");
  EXPECT_EQ(f.Text(col::CollectorWater[1]), "48");
  // Changing the temperature rewrites only the water amounts.
  f.host.Clear();
  f.Set(cell::DesiredTemp, "50");
  for (const auto& cellName : WrittenCells(f.host)) {
    auto id = *CellByControl(cellName);
    EXPECT_FALSE(col::CollectorEnergy.Contains(id)) << cellName;
  }
  // A typed model text reads no row: Efficiency and NetArea end empty.
  f.Choose(cell::CollectorType, "TORVANA L QT8");
  f.Set(cell::CollectorType, "");
  EXPECT_EQ(f.Text(cell::Efficiency), "");
  EXPECT_EQ(f.Text(cell::NetArea), "");
  EXPECT_EQ(f.Text(cell::GrossArea), "2,3");
}

TEST(Cascade, DesignMonthFollowsItsOwnCountOnly) {
  Fixture f;
  f.Fill("ARVEN QT1", "ADANA", "10", "50", "45", "MART");
  EXPECT_EQ(f.Text(cell::DesignCount), f.Text(col::CollectorCount[3]));
  EXPECT_FALSE(f.Text(cell::DesignCount).empty());
  const std::string before = f.Text(cell::DesignCount);
  // A change of the January count alone leaves DesignCount.
  f.host.Clear();
  f.Set(col::Occupancy[1], "0,2");
  // A change of the March count is copied at once.
  f.Set(col::Occupancy[3], "0,2");
  EXPECT_NE(f.Text(cell::DesignCount), before);
  EXPECT_EQ(f.Text(cell::DesignCount), f.Text(col::CollectorCount[3]));
}

TEST(Cascade, NonMonthTextEmptiesDesignCountWithOneFailure) {
  Fixture f;
  f.Fill("ARVEN QT1", "ADANA", "4", "50", "45", "MART");
  const std::string volume = f.Text(cell::StorageVolume);
  f.host.Clear();
  f.Set(cell::DesignMonth, "mart");
  EXPECT_EQ(f.Text(cell::DesignCount), "");
  ASSERT_EQ(f.host.MessageKinds(), (std::vector<MessageKind>{MessageKind::Conversion}));
  EXPECT_NE(f.host.Messages()[0].text.find("''"), std::string::npos);
  EXPECT_EQ(f.Text(cell::StorageVolume), volume);
  // Further non-month texts change nothing and report nothing.
  f.host.Clear();
  f.Set(cell::DesignMonth, "marz");
  EXPECT_TRUE(f.host.Messages().empty());
}

TEST(Cascade, DesignMonthBeforeAnyCountLeavesDesignCountEmpty) {
  Fixture f;
  f.Choose(cell::DesignMonth, "OCAK");
  EXPECT_EQ(f.Text(cell::DesignCount), "");
  EXPECT_TRUE(f.host.Messages().empty());
  EXPECT_EQ(f.host.WriteCount(), 0);
}

TEST(Cascade, ZeroCountPassesThroughDesignCount) {
  Fixture f;
  f.Fill("ARVEN QT1", "ADANA", "1", "10", "45", "TEMMUZ");
  // A small demand in July: the quotient rounds to 0, written and copied
  // before the "1" that follows.
  EXPECT_EQ(f.Text(col::CollectorCount[7]), "1");
  f.host.Clear();
  f.Set(cell::Persons, "2");
  f.Set(cell::Persons, "1");
  auto counts = f.host.WritesTo(cell::DesignCount);
  ASSERT_GE(counts.size(), 2u);
  EXPECT_EQ(counts[counts.size() - 2], "0");
  EXPECT_EQ(counts.back(), "1");
  EXPECT_EQ(f.Text(cell::StorageVolume), "0,08");
}

TEST(Cascade, TemperatureAtTheMainsDividesByZeroInAugust) {
  Fixture f;
  f.Fill("ARVEN QT1", "ADANA", "4", "50", "45", "OCAK");
  std::vector<std::string> waterBefore;
  for (int m = 1; m <= 12; ++m) waterBefore.push_back(f.Text(col::CollectorWater[m]));
  f.host.Clear();
  f.Set(cell::DesiredTemp, "29");
  // August's RequiredEnergy becomes "0": it has no coverage (the empty
  // text, no failure); the collector-water step divides by zero.
  EXPECT_EQ(f.host.MessageKinds(), (std::vector<MessageKind>{MessageKind::ZeroDivide}));
  EXPECT_EQ(f.Text(col::RequiredEnergy[8]), "0");
  EXPECT_EQ(f.Text(col::Coverage[8]), "");
  for (int m = 1; m <= 7; ++m) EXPECT_NE(f.Text(col::CollectorWater[m]), waterBefore[m - 1]) << m;
  for (int m = 8; m <= 12; ++m) EXPECT_EQ(f.Text(col::CollectorWater[m]), waterBefore[m - 1]) << m;
}

// A month nobody is there: no coverage, no flow temperature, no message;
// typing "0,8" passes through "0" quietly, and the totals follow.
TEST(Cascade, AnEmptyMonthHasNoCoverageAndTheTotalsFollow) {
  Fixture f;
  f.Fill("ARVEN QT1", "ADANA", "4", "50", "45", "MART");
  f.host.Clear();
  f.Set(col::Occupancy[3], "0");  // the design month: one collector, recomputed
  EXPECT_TRUE(f.host.MessageKinds().empty());
  EXPECT_EQ(f.Text(cell::DesignCount), "1");
  EXPECT_EQ(f.Text(col::Coverage[3]), "");
  EXPECT_EQ(f.Text(col::FlowTemp[3]), "");
  EXPECT_NE(f.Text(col::Coverage[2]), "");
  EXPECT_EQ(f.host.WritesTo(cell::SystemEnergyTotal).empty(), false);
  f.host.Clear();
  f.Set(col::Occupancy[7], "0");  // "0,8" typed over the "1"
  f.Type(col::Occupancy[7], ",8");
  EXPECT_TRUE(f.host.MessageKinds().empty());
  EXPECT_EQ(f.host.WritesTo(col::Coverage[7]).front(), "");
  EXPECT_NE(f.Text(col::Coverage[7]), "");
}

TEST(Cascade, TemperatureAtTheMainsWithoutDesignMonth) {
  Fixture f;
  f.Choose(cell::CollectorType, "ARVEN QT1");
  f.Choose(cell::City, "ADANA");
  f.Set(cell::Persons, "4");
  f.Set(cell::UnitConsumption, "50");
  f.host.Clear();
  f.Set(cell::DesiredTemp, "29");
  EXPECT_EQ(f.host.MessageKinds(), (std::vector<MessageKind>{MessageKind::ZeroDivide}));
  EXPECT_EQ(f.Text(col::CollectorWater[7]), "3217");  // 5148 / (29 - 27,4)
  EXPECT_EQ(f.Text(col::CollectorWater[8]), "");
}

TEST(Cascade, SystemWaterLagsACountChangeFromPersons) {
  Fixture f;
  f.Fill("ARVEN QT1", "ADANA", "4", "50", "45", "OCAK");
  const std::string count = f.Text(cell::DesignCount);
  const std::string water = f.Text(col::SystemWater[1]);
  const std::string energy = f.Text(col::SystemEnergy[1]);
  f.Set(cell::Persons, "8");
  ASSERT_NE(f.Text(cell::DesignCount), count);
  EXPECT_NE(f.Text(col::SystemEnergy[1]), energy);
  EXPECT_EQ(f.Text(col::SystemWater[1]), water);
  f.Set(cell::DesiredTemp, "46");
  EXPECT_NE(f.Text(col::SystemWater[1]), water);
}

TEST(Cascade, ActivationEmptiesTheSelectionOnly) {
  Fixture f;
  f.Fill("ARVEN QT1", "ADANA", "4", "50", "45", "OCAK");
  f.engine.Activate();
  EXPECT_EQ(f.Text(cell::CollectorType), "");
  EXPECT_EQ(f.Text(cell::Efficiency), "");
  EXPECT_EQ(f.Text(cell::NetArea), "");
  EXPECT_EQ(f.Text(cell::GrossArea), "1,8");
  EXPECT_EQ(f.Text(col::CollectorEnergy[1]), "1455");
  // A change that reaches the design-count rule now fails at its first
  // empty conversion and changes no collector energy.
  f.host.Clear();
  f.Set(cell::Persons, "9");
  EXPECT_FALSE(f.host.Messages().empty());
  EXPECT_EQ(f.Text(col::CollectorEnergy[1]), "1455");
}

TEST(Cascade, TemperatureCheckOnLeaving) {
  struct Case {
    const char* text;
    std::vector<MessageKind> messages;
    bool focusBack;
  };
  const Case cases[] = {
      {"34,9", {MessageKind::Temperature}, true}, {"100,5", {MessageKind::Temperature}, true},
      {"35", {}, false},  {"100", {}, false},     {"", {MessageKind::Conversion}, false},
      {"abc", {MessageKind::Conversion}, false},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.Set(cell::DesiredTemp, c.text);
    f.host.Clear();
    f.engine.Leave(cell::DesiredTemp);
    EXPECT_EQ(f.host.MessageKinds(), c.messages) << c.text;
    bool focus = !f.host.events.empty() && f.host.events.back().type == Event::Type::Focus;
    EXPECT_EQ(focus, c.focusBack) << c.text;
    EXPECT_EQ(f.Text(cell::DesiredTemp), c.text);
  }
}

TEST(Cascade, DistrictShowsItsPercentage) {
  Fixture f;
  f.engine.Choose(cell::District, 895);
  EXPECT_EQ(f.Text(cell::AntifreezeRatio), "80");
  f.engine.Choose(cell::District, 0);
  EXPECT_EQ(f.Text(cell::AntifreezeRatio), "10");
  f.Set(cell::District, "");
  EXPECT_EQ(f.Text(cell::AntifreezeRatio), "10");
}

// Random action scripts, valid and adversarial: every cascade ends, never
// nests ten rule runs deep, and leaves computed cells readable.
TEST(Cascade, RandomScriptsEndAndStayShallow) {
  const char* texts[] = {"", "0", "1", "2", "-1", "3", "45", "0,5", "1,2", "abc", "1E4000", "1E-4000",
                         "29", "14,5", " 7 ", ",", "1.5", "100", "35", "9999999999999999999999", "-0",
                         "OCAK", "MART", "mart", "ARALIK", "ARVEN QT1"};
  const CellId inputs[] = {cell::Persons, cell::UnitConsumption, cell::DesiredTemp, col::Occupancy[1],
                           col::Occupancy[10], col::Occupancy[12], cell::CollectorType, cell::City,
                           cell::DesignMonth, cell::District};
  const auto& lists = kListCells;
  std::mt19937 rng(20261215);
  for (int script = 0; script < 2000; ++script) {
    Fixture f;
    f.engine.ResetDepthRecord();
    for (int action = 0; action < 12; ++action) {
      switch (rng() % 5) {
        case 0: {
          CellId list = lists[rng() % lists.size()];
          f.engine.Choose(list, static_cast<int>(rng() % Info(list).items.size()));
          break;
        }
        case 1:
        case 2:
          f.Set(inputs[rng() % std::size(inputs)], texts[rng() % std::size(texts)]);
          break;
        case 3:
          f.engine.Leave(cell::DesiredTemp);
          break;
        default:
          f.engine.Activate();
      }
      ASSERT_EQ(f.engine.sheet().depth(), 0);
    }
    ASSERT_LT(f.engine.sheet().max_depth(), 10) << "script " << script;
    for (const auto& c : kCells) {
      if (c.entry != Entry::Computed || c.id == cell::PipeSize || f.Text(c.id).empty()) continue;
      Real v;
      ASSERT_TRUE(TryParseNumber(f.Text(c.id), v)) << c.control << " = " << f.Text(c.id);
    }
  }
}

}  // namespace
}  // namespace gh
