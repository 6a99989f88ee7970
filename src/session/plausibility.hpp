// Sense checks of the inputs: a number outside the range its row of
// kInputs gives (persons a whole number 1 to 10.000, litres 1 to 1000, the
// temperature 35 to 100 °C, an occupancy ratio 0 to 1), a typed text that
// is no number, and a district that does not stand under the chosen
// province. The sheet computes with any input; the front ends point out
// the implausible ones (the window marks them, the tool refuses them as
// options and file fields, and lists them after a script).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/inputs.hpp"

namespace gh::session {

// The plausible values of a typed row, in words: "1 ile 10.000 arası bir
// tam sayı", "0 ile 1 arası bir sayı"; in English "a whole number from 1 to
// 10000", "a number from 0 to 1". Empty for a list row.
std::string RangeWords(const InputInfo& input);
std::string EnglishRangeWords(const InputInfo& input);

// An input that does not make sense, and why.
struct Implausible {
  std::size_t row = 0;  // in kInputs
  std::string message;  // Turkish, for a tooltip: "KİŞİ SAYISI 1 ile 10.000 arası bir tam sayı olmalı."
  std::string english;  // the reason alone: "a whole number from 1 to 10000"
};

// A typed row's text checked: none when it is plausible or empty (nothing
// entered).
std::optional<Implausible> CheckTyped(std::size_t row, std::string_view text);

// The district list's entry of province `cityItem` (an item of the City
// list): the header under which the province's districts stand.
std::size_t DistrictEntryOf(std::size_t cityItem);

// A district item that does not stand under the province item chosen.
bool OutsideProvince(std::size_t cityItem, std::size_t districtItem);

// The implausible inputs of a sheet in row order: typed texts by
// CheckTyped, and the district when both lists have an item chosen and it
// does not stand under the province.
std::vector<Implausible> ImplausibleInputs(const InputsState& inputs);

// The question before a report of such inputs, one line an input:
// "Şu girişler akla yatkın değil:\n• KİŞİ SAYISI …\nRapor bu girişlerle
// hazırlansın mı?"
std::string ImplausibleQuestion(const std::vector<Implausible>& inputs);

}  // namespace gh::session
