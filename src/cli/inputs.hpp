// The inputs of a sizing in the order a person fills the window, and the
// user actions that enter them. The sizing options and an opened sizing
// file both run through here, so that both act exactly as a person does.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/action.hpp"
#include "sheet/cells.hpp"

namespace gh::cli {

// Each input, when present, becomes actions; an absent one becomes none.
// List inputs are item positions; typed inputs are the texts to type (the
// actions point into them, so they must outlive the actions).
struct SizingInputs {
  std::optional<std::size_t> model;        // CollectorType
  std::optional<std::size_t> city;         // City
  std::optional<std::string_view> persons;  // Persons
  std::optional<std::string_view> litres;   // UnitConsumption
  std::optional<std::string_view> temp;     // DesiredTemp; the box is left afterwards
  std::array<std::optional<std::string_view>, kMonths> occupancy;  // January first
  std::optional<std::size_t> month;        // DesignMonth
  std::optional<std::size_t> district;     // District
};

// The actions in the order a person fills the window: pick the model, pick
// the province, type persons, litres and the temperature (then the focus
// leaves the temperature box, which runs its range check), type the
// occupancy ratios January to December, pick the design month, pick the
// district. A text is typed over the box's text as it stands: the first
// character replaces it (one change, as when the text is selected), every
// further character is one more keystroke at the end.
std::vector<Action> FillActions(const SizingInputs& inputs);

// The province header under which item `position` of the District list
// stands; a header stands under itself. The list holds each province's
// header (no lower-case letter) followed by its districts.
std::size_t DistrictProvince(std::size_t position);

}  // namespace gh::cli
