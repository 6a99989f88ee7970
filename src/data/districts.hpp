// The district antifreeze table: 932 places (81 province headers, each
// followed by its districts) of the District list, in the list's stored
// order, with the antifreeze percentage for each.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace gh::data {

constexpr int kDistrictCount = 932;

struct DistrictEntry {
  std::string_view text;  // exactly as listed, blanks included
  int percent;
};

extern const std::array<DistrictEntry, kDistrictCount> kDistricts;
extern const std::array<std::string_view, kDistrictCount> kDistrictItems;
// The percentages alone, for the lookup: a program that needs only the
// list and the lookup links neither kDistricts nor a second copy of its
// texts.
extern const std::array<unsigned char, kDistrictCount> kDistrictPercents;

// The position of the province header under which item `position` stands; a
// header stands under itself. Headers are the items without a lower-case
// letter (every district has one in ASCII).
std::size_t DistrictProvince(std::size_t position);

}  // namespace gh::data
