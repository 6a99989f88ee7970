// The inputs of a sizing: one table, in the order a person fills the
// window, from which the sizing file's fields, the tool's sizing options,
// the window's unsaved-changes check and the fresh entry of a sizing are
// all made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/action.hpp"
#include "sheet/cells.hpp"

namespace gh::session {

enum class InputKind : std::uint8_t {
  List,   // an item is picked
  Typed,  // a number is typed
  TypedThenLeft,  // a number is typed, then the focus leaves the box (its range check)
};

// What an input holds.
enum class ValueKind : std::uint8_t {
  List,     // an item of its list
  Whole,    // a whole number
  Decimal,  // a number, with the decimal comma
};

// The values that make sense for a typed input, both ends included. The
// sheet computes with any number; a value outside is implausible (a typing
// slip, a wrong unit), which the front ends point out.
struct PlausibleRange {
  double low = 0;
  double high = 0;
};

struct InputInfo {
  CellId cell;
  std::string_view fileKey;  // the sizing file's field
  std::string_view option;   // the tool's sizing option; the twelve ratios share --occupancy
  InputKind kind;
  ValueKind value;
  std::string_view unit;     // "kişi", "lt", "°C"; "" for a ratio or a list
  PlausibleRange range;      // typed inputs only
};

inline constexpr std::size_t kInputCount = 19;

inline constexpr PlausibleRange kPersonsRange{1, 10000};
inline constexpr PlausibleRange kLitresRange{1, 1000};
inline constexpr PlausibleRange kTemperatureRange{35, 100};  // the box's own check on leaving
inline constexpr PlausibleRange kOccupancyRange{0, 1};       // the box's own check

// Pick the model, pick the province, type persons, litres and the
// temperature (then leave its box), type the occupancy ratios January to
// December, pick the design month, pick the district.
inline constexpr std::array<InputInfo, kInputCount> kInputs{{
    {cell::CollectorType, "model", "--model", InputKind::List, ValueKind::List, "", {}},
    {cell::City, "city", "--city", InputKind::List, ValueKind::List, "", {}},
    {cell::Persons, "persons", "--persons", InputKind::Typed, ValueKind::Whole, "kişi", kPersonsRange},
    {cell::UnitConsumption, "litres", "--litres", InputKind::Typed, ValueKind::Decimal, "lt", kLitresRange},
    {cell::DesiredTemp, "temp", "--temp", InputKind::TypedThenLeft, ValueKind::Decimal, "°C", kTemperatureRange},
    {col::Occupancy[1], "occupancy.1", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {col::Occupancy[2], "occupancy.2", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {col::Occupancy[3], "occupancy.3", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {col::Occupancy[4], "occupancy.4", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {col::Occupancy[5], "occupancy.5", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {col::Occupancy[6], "occupancy.6", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {col::Occupancy[7], "occupancy.7", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {col::Occupancy[8], "occupancy.8", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {col::Occupancy[9], "occupancy.9", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {col::Occupancy[10], "occupancy.10", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {col::Occupancy[11], "occupancy.11", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {col::Occupancy[12], "occupancy.12", "--occupancy", InputKind::Typed, ValueKind::Decimal, "", kOccupancyRange},
    {cell::DesignMonth, "month", "--month", InputKind::List, ValueKind::List, "", {}},
    {cell::District, "district", "--district", InputKind::List, ValueKind::List, "", {}},
}};

// The caption a person sees for the input (the sheet's title of its cell,
// e.g. "ŞEHİR").
std::string Caption(const InputInfo& input);

// The text the input's box starts with and a file without the field
// enters: "1" for an occupancy ratio, "" otherwise (the cell's start text).
std::string_view DefaultText(const InputInfo& input);

// The row of `cell` in kInputs, or none for a cell that is no input.
std::optional<std::size_t> InputRow(CellId cell);

// What is entered, one value a row of kInputs: an item position for a list
// input (or, without one, a text typed into the list), the text to type for
// a typed one; an absent value enters nothing.
// The texts must outlive the actions made from them.
struct SizingInputs {
  std::array<std::optional<std::size_t>, kInputCount> items;
  std::array<std::optional<std::string_view>, kInputCount> texts;
};

// The actions in the order of kInputs. A text is typed over the box's text
// as it stands: the first character replaces it (one change, as when the
// text is selected), every further character is one more keystroke at the
// end; after a TypedThenLeft input the focus leaves the box.
std::vector<Action> FillActions(const SizingInputs& inputs);

// Enters a sizing afresh on `engine`: every cell back to its start
// (Engine::Restart, the host told of each change), the window's activation,
// then the inputs as a person enters them (FillActions), messages and all.
// The result depends on the inputs alone, not on what the sheet held before.
void EnterSizing(Engine& engine, const SizingInputs& inputs);

// The inputs' texts and the lists' chosen items as the engine holds them,
// for telling whether anything a file keeps has changed.
struct InputsState {
  std::array<std::string, kInputCount> texts;
  std::array<int, kInputCount> chosen{};
  bool operator==(const InputsState&) const = default;
};
InputsState InputsNow(const Engine& engine);

}  // namespace gh::session
