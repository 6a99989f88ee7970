// The city climate table: province list, the rows that are fixed, the bounds
// and extremes of both tables, the lookup's values, the rows that repeat,
// and the yearly shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "data/climate.hpp"

namespace {

using gh::data::kMainsTempTable;
using gh::data::kProvinceCount;
using gh::data::kProvinceItems;
using gh::data::kSolarEnergyTable;

// Month names serve only in failure messages, in table column order, so index 0 is January and
// index 11 is December.
constexpr std::array<const char*, 12> kMonths{
    "OCAK",    "ŞUBAT", "MART",  "NİSAN", "MAYIS", "HAZİRAN",
    "TEMMUZ",  "AĞUSTOS", "EYLÜL", "EKİM",  "KASIM", "ARALIK"};
// Zero-based column indexes: 6 is the seventh month, July, and 7 is the eighth, August.
constexpr int kJul = 6;
constexpr int kAug = 7;

// Builds the "PROVINCE MONTH" label for failure messages. The row must lie in 0..kProvinceCount-1
// and the month in 0..11, because neither array access is checked.
std::string where(int row, int month) {
  return std::string(kProvinceItems[row]) + " " + kMonths[month];
}

// Finds a province by exact string match over the stored list. A missing name records a non-fatal
// failure and returns row 0, so the test keeps running; later checks then read ADANA's row, and
// their messages may mislead.
int indexOf(std::string_view name) {
  const auto it = std::find(kProvinceItems.begin(), kProvinceItems.end(), name);
  if (it == kProvinceItems.end()) {
    ADD_FAILURE() << "no province \"" << name << "\" in the list";
    return 0;
  }
  return static_cast<int>(it - kProvinceItems.begin());
}

// Compares every item by position, so a reordering, a rename or a change of spelling in any one
// name fails here.
TEST(ClimateTable, ProvinceListIsExactAndInStoredOrder) {
  // Upper-case Turkish, dotted İ and dotless I as they stand; never sorted.
  constexpr std::array<std::string_view, 81> expected{
      "ADANA", "ADIYAMAN", "AFYON", "AĞRI", "AKSARAY", "AMASYA", "ANKARA",
      "ANTALYA", "ARDAHAN", "ARTVİN", "AYDIN", "BALIKESİR", "BARTIN", "BATMAN",
      "BAYBURT", "BİLECİK", "BİNGÖL", "BİTLİS", "BOLU", "BURDUR", "BURSA",
      "ÇANAKKALE", "ÇANKIRI", "ÇORUM", "DENİZLİ", "DİYARBAKIR", "DÜZCE",
      "EDİRNE", "ELAZIĞ", "ERZİNCAN", "ERZURUM", "ESKİŞEHİR", "GAZİANTEP",
      "GİRESUN", "GÜMÜŞHANE", "HAKKARİ", "HATAY", "IĞDIR", "ISPARTA",
      "İÇEL-MERSİN", "İSTANBUL", "İZMİR", "KAHRAMANMARAŞ", "KARABÜK",
      "KARAMAN", "KARS", "KASTAMONU", "KAYSERİ", "KIRIKKALE", "KIRKLARELİ",
      "KIRŞEHİR", "KİLİS", "KOCAELİ-İZMİT", "KONYA", "KÜTAHYA", "MALATYA",
      "MANİSA", "MARDİN", "MUĞLA", "MUŞ", "NEVŞEHİR", "NİĞDE", "ORDU",
      "OSMANİYE", "RİZE", "SAKARYA-ADAPAZARI", "SAMSUN", "SİİRT", "SİNOP",
      "SİVAS", "ŞANLIURFA", "ŞIRNAK", "TEKİRDAĞ", "TOKAT", "TRABZON",
      "TUNCELİ", "UŞAK", "VAN", "YALOVA", "YOZGAT", "ZONGULDAK"};
  // A compile-time guard: if the count ever changes, the loop below would read outside the
  // 81-entry expected array, so the build stops instead.
  static_assert(kProvinceCount == 81);
  for (int i = 0; i < kProvinceCount; ++i) {
    EXPECT_EQ(kProvinceItems[i], expected[i]) << "item " << i;
  }
}

// Spot-checks whole rows against known values, month by month, so a shifted or swapped column
// shows up even when the bounds checks still pass.
TEST(ClimateTable, FixedRowsAreExact) {
  struct Row {
    std::string_view province;
    std::array<double, 12> values;
  };
  const std::vector<Row> mains{
      {"ADANA", {14.5, 13.4, 15.1, 17.4, 20.7, 24.3, 27.4, 29.0, 28.6, 25.9, 21.2, 17.4}},
      {"ANKARA", {8.2, 6.6, 7.8, 10.7, 14.5, 18.0, 20.9, 22.8, 21.6, 18.1, 14.6, 10.9}},
      {"ERZURUM", {2.7, 1.5, 1.1, 3.2, 7.5, 11.8, 14.8, 16.8, 16.1, 12.5, 8.5, 5.3}},
      {"İZMİR", {12.3, 11.5, 13.1, 16.6, 21.2, 26.2, 29.8, 31.0, 29.0, 24.9, 20.4, 15.1}},
      {"ZONGULDAK", {10.5, 9.5, 9.5, 11.8, 15.2, 19.0, 22.2, 23.6, 22.8, 19.6, 16.0, 12.1}},
  };
  const std::vector<Row> solar{
      {"ADANA", {1806, 2331, 3397, 4309, 5014, 6063, 6390, 5908, 4841, 3130, 1987, 1574}},
      {"ANKARA", {1522, 2047, 3173, 3904, 4756, 5702, 6011, 5633, 4489, 2786, 1711, 1299}},
      {"ARTVİN", {1161, 1832, 2528, 3311, 3982, 4618, 4747, 4377, 3689, 2365, 1419, 1023}},
      {"DİYARBAKIR", {1754, 2382, 3337, 4291, 5323, 6467, 6682, 6020, 4954, 3225, 2047, 1582}},
      {"ERZURUM", {1367, 2030, 2786, 3698, 4575, 5633, 5925, 5349, 4429, 2735, 1668, 1204}},
  };
  // One loop covers both tables; each tuple carries a table, a pointer to its expected rows, and a
  // label for the messages.
  for (const auto& [table, rows, what] :
       {std::tuple{kMainsTempTable, &mains, "mains temperature"},
        std::tuple{kSolarEnergyTable, &solar, "solar energy"}}) {
    for (const Row& row : *rows) {
      const int i = indexOf(row.province);
      for (int m = 0; m < 12; ++m) {
        // Exact equality is intended, since the expected literals are written just as the table
        // holds them.
        EXPECT_EQ(table[i][m], row.values[m]) << what << " of " << where(i, m);
      }
    }
  }
}

// Checks every cell of the mains table for precision and range; the bounds 1.1 and 31.0 are the
// table's own minimum and maximum.
TEST(ClimateTable, MainsTemperaturesHaveOneDecimalAndStayInBounds) {
  for (int i = 0; i < kProvinceCount; ++i) {
    for (int m = 0; m < 12; ++m) {
      const double v = kMainsTempTable[i][m];
      // Rounds to one decimal and compares. 14.5 gives 145, rounds to 145 and returns 14.5, which
      // passes; 14.55 would round to 146 and return 14.6, which fails.
      EXPECT_EQ(std::round(v * 10) / 10, v) << where(i, m) << " has more than one decimal: " << v;
      EXPECT_GE(v, 1.1) << where(i, m);
      EXPECT_LE(v, 31.0) << where(i, m);
      // The extremes belong to one place each: ERZURUM in March, İZMİR in August.
      if (v == 1.1) {
        // Any other cell that reaches 1.1 fails, so this minimum stays unique to ERZURUM in column
        // 2.
        EXPECT_TRUE(i == indexOf("ERZURUM") && m == 2) << where(i, m) << " reaches the minimum 1.1";
      }
      if (v == 31.0) {
        EXPECT_TRUE(i == indexOf("İZMİR") && m == kAug) << where(i, m) << " reaches the maximum 31.0";
      }
    }
  }
}

// Solar values must be whole numbers within the table's own minimum and maximum, and each row's
// July value must be its strict largest.
TEST(ClimateTable, SolarEnergiesAreWholeInBoundsAndPeakInJuly) {
  const int artvin = indexOf("ARTVİN");
  const int diyarbakir = indexOf("DİYARBAKIR");
  const int mardin = indexOf("MARDİN");
  for (int i = 0; i < kProvinceCount; ++i) {
    for (int m = 0; m < 12; ++m) {
      const double v = kSolarEnergyTable[i][m];
      EXPECT_EQ(std::trunc(v), v) << where(i, m) << " is not whole: " << v;
      EXPECT_GE(v, 1023) << where(i, m);
      EXPECT_LE(v, 6682) << where(i, m);
      if (v == 1023) {
        // Column 11 is December; the minimum may appear only there, in ARTVİN's row.
        EXPECT_TRUE(i == artvin && m == 11) << where(i, m) << " reaches the minimum 1023";
      }
      if (v == 6682) {
        // Two rows may reach the maximum because DİYARBAKIR and MARDİN form a listed repeat group
        // with identical solar rows.
        EXPECT_TRUE((i == diyarbakir || i == mardin) && m == kJul)
            << where(i, m) << " reaches the maximum 6682";
      }
      if (m != kJul) {
        // The comparison is strict, so a tie with July in any other month fails.
        EXPECT_LT(v, kSolarEnergyTable[i][kJul]) << where(i, m) << " is not below July";
      }
    }
  }
}

// The lookup reads the small integers: at run time, too, each gives back its
// table's double, bit for bit.
TEST(ClimateTable, TheLookupsValuesAreTheTablesExactly) {
  for (int i = 0; i < kProvinceCount; ++i) {
    for (int m = 0; m < 12; ++m) {
      // Both functions must return exactly the stored double for every province and month, with no
      // tolerance.
      EXPECT_EQ(gh::data::MainsTemp(i, m), kMainsTempTable[i][m]) << where(i, m);
      EXPECT_EQ(gh::data::SolarEnergy(i, m), kSolarEnergyTable[i][m]) << where(i, m);
    }
  }
}

// Rows may repeat only inside the listed groups, and every pair inside a group must be identical.
TEST(ClimateTable, OnlyTheListedRowsRepeat) {
  const std::vector<std::vector<std::string_view>> mainsGroups{
      {"AFYON", "KÜTAHYA"},
      {"ARDAHAN", "KARS"},
      {"BARTIN", "ZONGULDAK"},
      {"BAYBURT", "ERZİNCAN", "GÜMÜŞHANE"},
      {"GİRESUN", "ORDU"},
      {"HAKKARİ", "VAN"},
      {"IĞDIR", "MALATYA"},
      {"KOCAELİ-İZMİT", "YALOVA"},
  };
  const std::vector<std::vector<std::string_view>> solarGroups{
      {"AKSARAY", "NEVŞEHİR"},
      {"BARTIN", "KARABÜK"},
      {"BATMAN", "SİİRT"},
      {"BİLECİK", "BURSA", "KOCAELİ-İZMİT", "YALOVA"},
      {"BOLU", "DÜZCE"},
      {"BURDUR", "ISPARTA"},
      {"DİYARBAKIR", "MARDİN"},
      {"ERZİNCAN", "TUNCELİ"},
      {"KIRŞEHİR", "YOZGAT"},
  };
  for (const auto& [table, groups, what] :
       {std::tuple{kMainsTempTable, &mainsGroups, "mains temperature"},
        std::tuple{kSolarEnergyTable, &solarGroups, "solar energy"}}) {
    // Holds each unordered pair of rows that should match, stored as (smaller, larger) so that
    // lookups below with i<j find it. A group of 4 adds 6 pairs, and a group of 3 adds 3.
    std::set<std::pair<int, int>> repeats;
    for (const auto& group : *groups) {
      for (std::size_t a = 0; a < group.size(); ++a) {
        for (std::size_t b = a + 1; b < group.size(); ++b) {
          const int i = indexOf(group[a]);
          const int j = indexOf(group[b]);
          repeats.insert({std::min(i, j), std::max(i, j)});
        }
      }
    }
    // Checks all 81·80/2 = 3240 pairs per table, so an unlisted duplicate fails as surely as a
    // listed pair that differs.
    for (int i = 0; i < kProvinceCount; ++i) {
      for (int j = i + 1; j < kProvinceCount; ++j) {
        // Compares all twelve months exactly; rows that differ in one month by any amount count as
        // different.
        const bool same = std::equal(table[i], table[i] + 12, table[j]);
        EXPECT_EQ(same, repeats.count({i, j}) == 1)
            << what << " rows of " << kProvinceItems[i] << " and " << kProvinceItems[j]
            << (same ? " are identical but should differ" : " should be identical");
      }
    }
  }
}

// Every row is checked for the same yearly shape, independent of province.
TEST(ClimateTable, RowsFollowTheSeasons) {
  // Mains water lags the air: coldest in February or March, warmest in
  // August. Sunshine is least in December or January.
  for (int i = 0; i < kProvinceCount; ++i) {
    const double* mains = kMainsTempTable[i];
    const double* solar = kSolarEnergyTable[i];
    const double coldest = *std::min_element(mains, mains + 12);
    // Ties are allowed: this passes if either February (1) or March (2) holds the minimum, even if
    // another month shares that value.
    EXPECT_TRUE(mains[1] == coldest || mains[2] == coldest)
        << kProvinceItems[i] << " mains water is coldest outside February and March";
    for (int m = 0; m < 12; ++m) {
      // August must be strictly warmer than every other month, so the warmest month is unique.
      if (m != kAug) {
        EXPECT_LT(mains[m], mains[kAug]) << where(i, m) << " mains water is not below August";
      }
    }
    const double darkest = *std::min_element(solar, solar + 12);
    // As with the mains check, a minimum shared with another month still passes as long as column
    // 0 or column 11 holds it.
    EXPECT_TRUE(solar[0] == darkest || solar[11] == darkest)
        << kProvinceItems[i] << " solar energy is least outside December and January";
  }
}

TEST(ClimateTable, RegionsKeepTheirClimate) {
  // Takes a reference to a 12-element array, so a row of any other length would not compile; it
  // returns the plain sum of the year.
  auto yearly = [](const double (&row)[12]) {
    double sum = 0;
    for (double v : row) sum += v;
    return sum;
  };
  // The cloudy Black Sea coast gets less sun over the year than any place on
  // the Mediterranean coast or in the south-east.
  const std::vector<std::string_view> blackSea{"ARTVİN", "RİZE",  "TRABZON", "GİRESUN", "ORDU",
                                               "SAMSUN", "SİNOP", "BARTIN",  "ZONGULDAK"};
  const std::vector<std::string_view> sunny{"ADANA",  "ANTALYA",    "İÇEL-MERSİN", "HATAY",
                                            "MUĞLA",  "DİYARBAKIR", "ŞANLIURFA",   "MARDİN",
                                            "KİLİS",  "GAZİANTEP"};
  for (auto cloudy : blackSea) {
    for (auto bright : sunny) {
      // Every cloudy province is compared with every sunny one, giving 9×10 = 90 strict
      // comparisons of yearly totals.
      EXPECT_LT(yearly(kSolarEnergyTable[indexOf(cloudy)]), yearly(kSolarEnergyTable[indexOf(bright)]))
          << cloudy << " has more sun over the year than " << bright;
    }
  }
  // The eastern highlands have the coldest winter water; the southern coast the
  // mildest.
  const std::vector<std::string_view> highlands{"ERZURUM", "KARS", "ARDAHAN", "AĞRI", "MUŞ"};
  const std::vector<std::string_view> southCoast{"ADANA", "ANTALYA", "İÇEL-MERSİN", "HATAY"};
  for (auto cold : highlands) {
    const double* row = kMainsTempTable[indexOf(cold)];
    // Uses each row's coldest month. ERZURUM's is 1.1, well under 3.0.
    EXPECT_LT(*std::min_element(row, row + 12), 3.0) << cold << " winter water is too warm";
  }
  for (auto warm : southCoast) {
    const double* row = kMainsTempTable[indexOf(warm)];
    // ADANA's coldest month is 13.4, which clears the 11.0 floor.
    EXPECT_GT(*std::min_element(row, row + 12), 11.0) << warm << " winter water is too cold";
  }
}

}  // namespace
