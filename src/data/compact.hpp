#pragma once

// A province table of monthly values kept as small whole numbers: the
// compiled tables are derived from the written ones when compiled, and a
// value that is not a whole number of the unit fails the compilation.

#include <array>

namespace gh::data {

// Each value as a whole number of `unit`, or a failure to compile where a
// value is none or does not convert back exactly.
template <typename Whole, int kRows>
constexpr std::array<std::array<Whole, 12>, kRows> Compact(const double (&table)[kRows][12], double unit) {
  std::array<std::array<Whole, 12>, kRows> compact{};
  for (int i = 0; i < kRows; ++i)
    for (int m = 0; m < 12; ++m) {
      const double scaled = table[i][m] * unit;
      const auto whole = static_cast<Whole>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
      if (whole / unit != table[i][m]) throw "a value is not a whole number of the unit";
      compact[i][m] = whole;
    }
  return compact;
}

}  // namespace gh::data
