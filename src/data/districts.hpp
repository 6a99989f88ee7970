// The district antifreeze table: 932 places (81 province headers, each
// followed by its districts) of the District list, in the list's stored
// order, with the antifreeze percentage for each.
#pragma once

#include <array>
#include <string_view>

namespace gh::data {

constexpr int kDistrictCount = 932;

struct DistrictEntry {
  std::string_view text;  // exactly as listed, blanks included
  int percent;
};

extern const std::array<DistrictEntry, kDistrictCount> kDistricts;
extern const std::array<std::string_view, kDistrictCount> kDistrictItems;

}  // namespace gh::data
