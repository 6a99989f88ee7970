// The city climate table: for each of the 81 provinces of the City list, in
// the list's stored order, the mains-water temperature (°C) and the daily
// solar energy (kcal/m²) of every month, January first.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace gh::data {

constexpr int kProvinceCount = 81;

extern const std::array<std::string_view, kProvinceCount> kProvinceItems;
// 64-bit IEEE values, as the table has always been held.
extern const double kMainsTempTable[kProvinceCount][12];
extern const double kSolarEnergyTable[kProvinceCount][12];

// The same values as small integers (the mains temperature in tenths of a
// degree), for the lookup: a program that only looks them up links a
// quarter of the bytes. Each gives back its table's double exactly (checked
// when compiled; an IEEE division is correctly rounded).
extern const std::array<std::array<std::int16_t, 12>, kProvinceCount> kMainsTempTenths;
extern const std::array<std::array<std::uint16_t, 12>, kProvinceCount> kSolarEnergyWhole;

inline double MainsTemp(int province, int month) { return kMainsTempTenths[province][month] / 10.0; }
inline double SolarEnergy(int province, int month) { return kSolarEnergyWhole[province][month]; }

}  // namespace gh::data
