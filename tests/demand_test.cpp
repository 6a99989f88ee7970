// Daily hot-water demand and the occupancy ratio check.
#include <gtest/gtest.h>

#include "support/recording_host.hpp"

namespace gh {
namespace {

using test::Event;
using test::Fixture;

// Persons alone gives no daily-water write. Once the litres arrive every month is filled, 3 × 45 =
// 135, and the "4" typed first gives 3 × 4 = 12.
TEST(Demand, PersonsAloneWritesNothingThenLitresFillEveryMonth) {
  Fixture f;
  f.Set(cell::Persons, "3");
  EXPECT_EQ(f.host.WriteCount(), 0);
  f.Type(cell::UnitConsumption, "45");
  for (int m = 1; m <= kMonths; ++m) EXPECT_EQ(f.Text(col::DailyWater[m]), "135") << m;
  // "4" first, then "45": every month written twice.
  EXPECT_EQ(f.host.WritesTo(col::DailyWater[1]), (std::vector<std::string>{"12", "135"}));
}

// One row of the table-driven test below: the inputs, the month whose ratio is set, and the
// expected daily water. Litres default to "45" unless a row gives its own.
struct OccupancyCase {
  const char* persons;
  int month;
  const char* ratio;
  const char* dailyWater;
  const char* litres = "45";
};

// Daily water is persons × litres × ratio, written with a decimal comma. Only December is rounded,
// and its expected values fit rounding half to even: 67,5 goes to 68 and 112,5 goes to 112.
TEST(Demand, OccupancyRatioPerMonthWithDecemberRounded) {
  const OccupancyCase cases[] = {
      {"3", 1, "0,5", "67,5"}, {"3", 12, "0,5", "68"}, {"5", 12, "0,5", "112"},
      {"5", 1, "0,5", "112,5"}, {"3", 6, "0", "0"},    {"3", 3, "1,0", "135"},
      {"3", 3, "01", "135"},
      // More than 19 significant digits are read digit by digit in extended
      // precision: 2,4999999999999999999913 reads as 2,5 + 2^-62, above the
      // tie, so December rounds up (rounded once, the text would be 2,5).
      {"2,4999999999999999999913", 12, "1,0", "3", "1"},
      {"2,4999999999999999999913", 12, "1,0", "113"},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.Set(cell::Persons, c.persons);
    f.Set(cell::UnitConsumption, c.litres);
    f.Set(col::Occupancy[c.month], c.ratio);
    EXPECT_EQ(f.Text(col::DailyWater[c.month]), c.dailyWater) << c.persons << " month " << c.month;
    EXPECT_EQ(f.Text(col::Occupancy[c.month]), c.ratio);
    // A ratio in 0..1 is accepted as typed, so no message may appear. The ratio cell must also
    // keep the text as entered, "01" included.
    EXPECT_TRUE(f.host.Messages().empty());
  }
}

// The 68 comes only from setting the ratio. Recomputing after a change of persons writes the
// unrounded 67,5 for December.
TEST(Demand, DecemberRoundsOnlyItsOwnRule) {
  Fixture f;
  f.Set(cell::Persons, "3");
  f.Set(cell::UnitConsumption, "45");
  f.Set(col::Occupancy[12], "0,5");
  EXPECT_EQ(f.Text(col::DailyWater[12]), "68");
  f.Set(cell::Persons, "4");
  f.Set(cell::Persons, "3");
  EXPECT_EQ(f.Text(col::DailyWater[12]), "67,5");
}

TEST(Demand, RatioOutsideRangeShowsMessageOnceAndResets) {
  Fixture f;
  f.Set(cell::Persons, "3");
  f.Set(cell::UnitConsumption, "45");
  f.host.Clear();
  f.Set(col::Occupancy[3], "1,2");
  ASSERT_EQ(f.host.Messages().size(), 1u);
  EXPECT_EQ(f.host.Messages()[0].kind, MessageKind::Occupancy);
  EXPECT_EQ(f.host.Messages()[0].text, "Lütfen 0-1 arası bir değer giriniz");
  // An out-of-range ratio gives one Occupancy message and resets the cell to "1". That yields the
  // 135 already shown, so nothing is written.
  EXPECT_EQ(f.Text(col::Occupancy[3]), "1");
  EXPECT_EQ(f.Text(col::DailyWater[3]), "135");
  EXPECT_TRUE(f.host.WritesTo(col::DailyWater[3]).empty());  // 135 all along
}

// October writes 3 × 45 × 2 = 270 before the range check, then shows the message, resets the ratio
// and writes 135 again.
TEST(Demand, OctoberComputesTheRejectedRatioBeforeTheMessage) {
  Fixture f;
  f.Set(cell::Persons, "3");
  f.Set(cell::UnitConsumption, "45");
  f.host.Clear();
  f.Set(col::Occupancy[10], "2");
  // 270 is written, then the message, then "1" and 135.
  std::vector<std::string> order;
  for (const auto& e : f.host.events) {
    if (e.type == Event::Type::Message) order.push_back("message");
    if (e.type == Event::Type::Write && (e.cell == "Edit51" || e.cell == "Edit39"))
      order.push_back(e.cell + "=" + e.text);
  }
  // Edit51 and Edit39 are matched by their host names: the cell showing 270 and then 135, and the
  // ratio cell reset to "1".
  EXPECT_EQ(order, (std::vector<std::string>{"Edit51=270", "message", "Edit39=1", "Edit51=135"}));
  EXPECT_EQ(f.Text(col::Occupancy[10]), "1");
}

TEST(Demand, NonNumericPersonsReportsOnceAndChangesNothing) {
  Fixture f;
  f.Set(cell::UnitConsumption, "45");
  f.host.Clear();
  f.Set(cell::Persons, "abc");
  EXPECT_EQ(f.host.MessageKinds(), (std::vector<MessageKind>{MessageKind::Conversion}));
  // The Conversion message must quote the rejected text; the test only checks that 'abc' appears
  // in it.
  EXPECT_NE(f.host.Messages()[0].text.find("'abc'"), std::string::npos);
  EXPECT_EQ(f.host.WriteCount(), 0);
}

TEST(Demand, RejectedRatioWithNonNumericPersons) {
  {
    Fixture f;
    f.Set(cell::UnitConsumption, "45");
    f.Set(cell::Persons, "abc");
    f.host.Clear();
    f.Set(col::Occupancy[4], "2");
    // For April, the range message and the reset come first, then two failed conversions of
    // persons.
    EXPECT_EQ(f.host.MessageKinds(), (std::vector<MessageKind>{MessageKind::Occupancy, MessageKind::Conversion,
                                                                MessageKind::Conversion}));
    EXPECT_EQ(f.Text(col::Occupancy[4]), "1");
  }
  {
    Fixture f;
    f.Set(cell::UnitConsumption, "45");
    f.Set(cell::Persons, "abc");
    f.host.Clear();
    f.Set(col::Occupancy[10], "2");
    // For October, only the failed conversion of persons is reported, and the ratio keeps "2",
    // matching the order in which October computes before its range check.
    EXPECT_EQ(f.host.MessageKinds(), (std::vector<MessageKind>{MessageKind::Conversion}));
    EXPECT_EQ(f.Text(col::Occupancy[10]), "2");
  }
}

TEST(Demand, NonNumericRatioOnlyFailsConversion) {
  Fixture f;
  f.Set(cell::Persons, "3");
  f.Set(cell::UnitConsumption, "45");
  f.host.Clear();
  f.Set(col::Occupancy[2], "x");
  EXPECT_EQ(f.host.MessageKinds(), (std::vector<MessageKind>{MessageKind::Conversion}));
  EXPECT_EQ(f.Text(col::Occupancy[2]), "x");
  // Deleting the ratio shows nothing and keeps the month's daily water.
  f.host.Clear();
  // An empty ratio gives no message and no write. Below, February then keeps 135 when persons
  // change, while January becomes 4 × 45 = 180.
  f.Set(col::Occupancy[2], "");
  EXPECT_TRUE(f.host.events.size() == 1);  // the user's own change only
  EXPECT_EQ(f.Text(col::DailyWater[2]), "135");
  f.Set(cell::Persons, "4");
  EXPECT_EQ(f.Text(col::DailyWater[2]), "135");
  EXPECT_EQ(f.Text(col::DailyWater[1]), "180");
}

}  // namespace
}  // namespace gh
