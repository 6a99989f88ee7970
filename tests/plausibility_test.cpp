// Sense checks of the inputs and the months of surplus heat.
#include <gtest/gtest.h>

#include <set>

#include "data/climate.hpp"
#include "data/districts.hpp"
#include "session/names.hpp"
#include "session/plausibility.hpp"
#include "session/surplus.hpp"

namespace gh::session {
namespace {

// Dereferenced without a check, so it is only used with cells that have an input row.
std::size_t RowOf(CellId cell) { return *InputRow(cell); }

TEST(Plausibility, TypedInputsKeepToTheirRowsRange) {
  struct Case {
    CellId cell;
    const char* text;
    bool plausible;
  };
  // "4,0" and "1e3" pass as whole numbers, while "2,5" and "1.000" do not; an empty text is
  // plausible.
  const Case cases[] = {
      {cell::Persons, "4", true},        {cell::Persons, "1", true},       {cell::Persons, "10000", true},
      {cell::Persons, "", true},         {cell::Persons, "0", false},      {cell::Persons, "-1", false},
      {cell::Persons, "10001", false},   {cell::Persons, "2,5", false},    {cell::Persons, "4,0", true},
      {cell::Persons, "1e3", true},      {cell::Persons, "abc", false},    {cell::Persons, "1.000", false},
      {cell::UnitConsumption, "47,5", true}, {cell::UnitConsumption, "0,5", false},
      {cell::UnitConsumption, "1001", false}, {cell::DesiredTemp, "35", true}, {cell::DesiredTemp, "100", true},
      {cell::DesiredTemp, "10", false},  {cell::DesiredTemp, "100,5", false}, {col::Occupancy[8], "0", true},
      {col::Occupancy[8], "0,5", true},  {col::Occupancy[8], "1", true},   {col::Occupancy[8], "1,2", false},
      {col::Occupancy[8], "-0,1", false},
  };
  for (const Case& c : cases) {
    const auto bad = CheckTyped(RowOf(c.cell), c.text);
    // CheckTyped gives nothing for a plausible text and a problem otherwise.
    EXPECT_EQ(!bad, c.plausible) << Info(c.cell).control << " " << c.text;
  }
  const auto persons = CheckTyped(RowOf(cell::Persons), "-1");
  ASSERT_TRUE(persons);
  // The Turkish message groups thousands ("10.000"); the English words do not ("10000").
  EXPECT_EQ(persons->message, "KİŞİ SAYISI 1 ile 10.000 arası bir tam sayı olmalı.");
  EXPECT_EQ(persons->english, "a whole number from 1 to 10000");
  EXPECT_EQ(EnglishRangeWords(kInputs[RowOf(cell::DesiredTemp)]), "a number from 35 to 100");
  EXPECT_EQ(RangeWords(kInputs[RowOf(col::Occupancy[1])]), "0 ile 1 arası bir sayı");
}

// Every province has its own entry in the district list, and the places
// under another province's entry are outside it.
TEST(Plausibility, EveryProvinceHasItsEntryInTheDistrictList) {
  std::set<std::size_t> entries;
  for (std::size_t city = 0; city < data::kProvinceItems.size(); ++city) {
    // DistrictEntryOf maps a province to its own entry in the district list.
    const std::size_t entry = DistrictEntryOf(city);
    // A province's entry must belong to itself.
    EXPECT_EQ(data::DistrictProvince(entry), entry) << data::kProvinceItems[city];
    entries.insert(entry);
  }
  // As many distinct entries as provinces, so no two provinces share one.
  EXPECT_EQ(entries.size(), data::kProvinceItems.size());
  const auto item = [](CellId list, std::string_view name) { return FindItem(list, name).item; };
  const std::size_t ankara = item(cell::City, "ANKARA"), izmir = item(cell::City, "İZMİR");
  EXPECT_FALSE(OutsideProvince(ankara, item(cell::District, "ANKARA")));
  // The entry after a province's own is its first district.
  EXPECT_FALSE(OutsideProvince(ankara, DistrictEntryOf(ankara) + 1));  // its first district
  EXPECT_TRUE(OutsideProvince(izmir, item(cell::District, "ANKARA")));
  // The same province is spelt differently in the two lists.
  EXPECT_FALSE(OutsideProvince(item(cell::City, "KAHRAMANMARAŞ"), item(cell::District, "K.MARAŞ")));
}

TEST(Plausibility, ASheetsImplausibleInputsInRowOrder) {
  InputsState state;
  // -1 marks a list with nothing chosen.
  state.chosen.fill(-1);
  const auto type = [&](CellId cell, std::string_view text) { state.texts[RowOf(cell)] = std::string(text); };
  type(cell::Persons, "-4");
  type(col::Occupancy[3], "2");
  state.chosen[RowOf(cell::City)] = static_cast<int>(FindItem(cell::City, "İZMİR").item);
  state.chosen[RowOf(cell::District)] = static_cast<int>(FindItem(cell::District, "ANKARA").item);
  // The district's text is set as well as its position.
  type(cell::District, "ANKARA");
  std::vector<CellId> cells;
  for (const Implausible& bad : ImplausibleInputs(state)) cells.push_back(kInputs[bad.row].cell);
  // The problems come in input-row order, whatever order they were set in.
  EXPECT_EQ(cells, (std::vector<CellId>{cell::Persons, col::Occupancy[3], cell::District}));
  EXPECT_EQ(ImplausibleInputs(state).back().message, "İL/İLÇE ANKARA, İZMİR ilinde değil.");
  // No district chosen, or no province: nothing to compare.
  state.chosen[RowOf(cell::City)] = -1;
  // Without a province the district check is dropped, leaving the persons and occupancy problems.
  EXPECT_EQ(ImplausibleInputs(state).size(), 2u);
}

TEST(Surplus, MonthsAboveAFullCoverageInRuns) {
  // Three or more consecutive months join with an en dash; two consecutive months are listed with
  // a comma.
  const std::pair<std::vector<int>, const char*> runs[] = {
      {{}, ""},
      {{7}, "TEMMUZ"},
      {{6, 7, 8}, "HAZİRAN–AĞUSTOS"},
      {{6, 7}, "HAZİRAN, TEMMUZ"},
      {{1, 3, 5, 6, 7, 12}, "OCAK, MART, MAYIS–TEMMUZ, ARALIK"},
  };
  for (const auto& [months, text] : runs) EXPECT_EQ(MonthRuns(months), text) << text;
  Sheet sheet;
  sheet.Write(col::Coverage[5], "100");
  sheet.Write(col::Coverage[6], "101");
  sheet.Write(col::Coverage[7], "774");
  sheet.Write(col::Coverage[8], "");
  sheet.Write(col::Coverage[9], "x");
  // Only values above 100 count: 100 is left out, 101 and 774 are in, and the empty and "x" texts
  // are skipped, giving months 6 and 7.
  EXPECT_EQ(SurplusMonths(sheet), (std::vector<int>{6, 7}));
  EXPECT_EQ(SurplusSentence({6, 7, 8}),
            "Isı fazlası: HAZİRAN–AĞUSTOS (kapsama %100'ün üstünde); kollektör sayısını azaltmayı ya da fazla "
            "ısıyı atmayı düşünün.");
  // No months give an empty sentence.
  EXPECT_EQ(SurplusSentence({}), "");
}

}  // namespace
}  // namespace gh::session
