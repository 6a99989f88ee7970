// The city climate table: for each of the 81 provinces of the City list, in
// the list's stored order, the mains-water temperature (°C) and the daily
// solar energy (kcal/m²) of every month, January first.
#pragma once

#include <array>
#include <string_view>

namespace gh::data {

constexpr int kProvinceCount = 81;

extern const std::array<std::string_view, kProvinceCount> kProvinceItems;
// 64-bit IEEE values, as the table has always been held.
extern const double kMainsTempTable[kProvinceCount][12];
extern const double kSolarEnergyTable[kProvinceCount][12];

}  // namespace gh::data
