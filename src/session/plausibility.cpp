/*
 * Checks whether a sheet's inputs make sense. Typed rows are parsed and compared with the range in
 * their kInputs row. The district row is instead tested against the chosen province through a
 * table, built once, mapping each City list item to its header in the district list. Each finding
 * carries a Turkish message and an English reason, and ImplausibleQuestion gathers the Turkish
 * messages into one question.
 */
#include "session/plausibility.hpp"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "data/climate.hpp"
#include "data/districts.hpp"
#include "session/economics.hpp"
#include "session/names.hpp"
#include "session/texts.hpp"
#include "sheet/text.hpp"
#include "sheet/value_text.hpp"

namespace gh::session {

namespace {

// These are positions in kInputs; the static_assert stops the build if the City or District row
// moves.
constexpr std::size_t kCityRow = 1;
constexpr std::size_t kDistrictRow = kInputCount - 1;
static_assert(kInputs[kCityRow].cell == cell::City && kInputs[kDistrictRow].cell == cell::District);

// Provinces whose district list names them otherwise than the City list.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kOtherNames{{
    {"İÇEL-MERSİN", "MERSİN"},
    {"KAHRAMANMARAŞ", "K.MARAŞ"},
    {"KOCAELİ-İZMİT", "KOCAELİ - İZMİT"},
    {"SAKARYA-ADAPAZARI", "SAKARYA"},
}};

// A City name is first replaced through kOtherNames, then compared by NameKey, so case and blanks
// do not matter. A province whose name matches no header keeps entry 0; if several match, the last
// one wins.
std::array<std::size_t, data::kProvinceCount> MakeDistrictEntries() {
  // The district list's own entries of provinces, each name's key made once
  // (not once for every province: the list has about a thousand items).
  std::vector<std::pair<std::u32string, std::size_t>> provinceEntries;
  for (std::size_t i = 0; i < data::kDistrictItems.size(); ++i)
    if (data::DistrictProvince(i) == i) provinceEntries.emplace_back(NameKey(data::kDistrictItems[i]), i);
  std::array<std::size_t, data::kProvinceCount> entries{};
  for (std::size_t city = 0; city < entries.size(); ++city) {
    std::string_view name = data::kProvinceItems[city];
    for (const auto& [cityName, listName] : kOtherNames)
      if (cityName == name) name = listName;
    const std::u32string key = NameKey(name);
    for (const auto& [entryKey, i] : provinceEntries)
      if (entryKey == key) entries[city] = i;
  }
  return entries;
}

}  // namespace

std::string RangeWords(const InputInfo& input) {
  if (input.value == ValueKind::List) return {};
  return text::RangeWords(FormatTurkish(input.range.low, 0), FormatTurkish(input.range.high, 0),
                          input.value == ValueKind::Whole, Language::Turkish);
}

std::string EnglishRangeWords(const InputInfo& input) {
  if (input.value == ValueKind::List) return {};
  return text::RangeWords(FormatFixed(input.range.low, 0), FormatFixed(input.range.high, 0),
                          input.value == ValueKind::Whole, Language::English);
}

// List rows and empty texts never yield a finding. Text that is not a number fails. So does a
// number outside the range, or, in a Whole row only, a number with a fraction: 2.5 fails there
// even though it lies within the range.
std::optional<Implausible> CheckTyped(std::size_t row, std::string_view text) {
  const InputInfo& input = kInputs[row];
  if (input.value == ValueKind::List || text.empty()) return std::nullopt;
  Real read{};
  if (TryParseNumber(text, read)) {
    const double value = static_cast<double>(read);
    const bool whole = input.value != ValueKind::Whole || std::floor(value) == value;
    if (whole && value >= input.range.low && value <= input.range.high) return std::nullopt;
  }
  Implausible found;
  found.row = row;
  found.message = text::OutOfRange(Caption(input), RangeWords(input));
  found.english = EnglishRangeWords(input);
  return found;
}

std::size_t DistrictEntryOf(std::size_t cityItem) {
  // The table is built on the first call and shared by every later one.
  static const std::array<std::size_t, data::kProvinceCount> entries = MakeDistrictEntries();
  return entries[cityItem];
}

bool OutsideProvince(std::size_t cityItem, std::size_t districtItem) {
  return data::DistrictProvince(districtItem) != DistrictEntryOf(cityItem);
}

std::vector<Implausible> ImplausibleInputs(const InputsState& inputs) {
  std::vector<Implausible> found;
  for (std::size_t row = 0; row < kInputCount; ++row) {
    if (row == kDistrictRow) {
      // A negative index means that list has nothing chosen, and the check then yields no finding.
      // The district row never goes through CheckTyped.
      const int city = inputs.chosen[kCityRow], district = inputs.chosen[kDistrictRow];
      if (city < 0 || district < 0 ||
          !OutsideProvince(static_cast<std::size_t>(city), static_cast<std::size_t>(district)))
        continue;
      const std::string province(TrimBlanks(data::kProvinceItems[static_cast<std::size_t>(city)]));
      const std::string place(TrimBlanks(inputs.texts[row]));
      found.push_back({row, text::OutsideProvince(Caption(kInputs[row]), place, province, Language::Turkish),
                       text::OutsideProvince(Caption(kInputs[row]), place, province, Language::English)});
      continue;
    }
    if (auto bad = CheckTyped(row, inputs.texts[row])) found.push_back(std::move(*bad));
  }
  return found;
}

std::string ImplausibleQuestion(const std::vector<Implausible>& inputs) {
  std::vector<std::string> lines;
  for (const Implausible& bad : inputs) lines.push_back(bad.message);
  return text::ImplausibleReportQuestion(lines);
}

}  // namespace gh::session
