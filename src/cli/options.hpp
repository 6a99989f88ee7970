// Sizing options: the common inputs of a sizing given on the command line
// (--model, --city, --persons, --litres, --temp, --occupancy, --month,
// --district), turned into the user actions a person makes in the window.
// Economic options: the inputs beside the sizing (--fuel, --fuel-price, …,
// one for each row of session::kEconomicInputs), over those of an opened
// sizing file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/script.hpp"
#include "session/economics.hpp"
#include "session/inputs.hpp"
#include "session/sizing_file.hpp"

namespace gh::cli {

// A sizing option is named by the first row of session::kInputs that
// carries it ("--model" → the model's row; "--occupancy" → January's row,
// the option fills the twelve rows). Whatever the order of the options, the
// actions run in the order of the table.
using SizingInput = std::size_t;

// The input an option sets ("--model" → its row), or nothing.
std::optional<SizingInput> SizingOptionByName(std::string_view option);
std::string_view SizingOptionName(SizingInput input);

class SizingOptions {
 public:
  // Keeps the value of an option; false when the option was given already.
  // The value must outlive this object and the actions made from it.
  bool Give(SizingInput input, std::string_view value);
  bool Any() const;
  bool Given(SizingInput input) const { return values_[input].has_value(); }

  // The user actions, or the reason the options are refused (it may span
  // several lines, each ending in '\n'). Every value is valid UTF-8 of at
  // most kMaxCellText code points. A list option takes an item name or a
  // 0-based index; --month a month name or 1 … 12; the typed options take
  // numbers as the sheet writes them (decimal comma) and are typed over the
  // box's text as it stands (the first character replaces the whole text,
  // then one keystroke a character); --occupancy takes one ratio for every
  // month or twelve separated by ';' or '/'.
  std::variant<std::vector<Action>, std::string> Actions() const;
  // What the actions enter; the same refusals.
  std::variant<session::SizingInputs, std::string> Inputs() const;

  // Why the sizing is implausible (session/plausibility.hpp), one line
  // ending in '\n', or nothing: the first implausible typed value in the
  // order of the table, else a district that is not under the province.
  // Each value is `own` (what these options enter) where an option gives
  // it, else the opened file's (`file`, named `fileName`); the refusal
  // names the option or the file's field and the plausible values.
  std::optional<std::string> Implausibility(const session::SizingInputs& own, const session::SizingInputs& file,
                                            std::string_view fileName) const;

 private:
  std::array<std::optional<std::string_view>, session::kInputCount> values_;
};

// Why an option's value cannot be taken as text, or nothing: it must be
// UTF-8 of at most kMaxCellText code points (the refusal ends in '\n').
std::optional<std::string> CheckOptionText(std::string_view option, std::string_view value);

// The row of session::kEconomicInputs an option sets ("--fuel-price" →
// econ::FuelPrice), or nothing.
std::optional<std::size_t> EconomicOptionByName(std::string_view option);

class EconomicOptions {
 public:
  // Keeps the value of an option; false when the option was given already.
  bool Give(std::size_t row, std::string_view value);

  // The economic inputs: those of `base` (an opened file's, or none) with
  // the given options over them. Refused (one line ending in '\n') when a
  // value is not UTF-8 or too long, or when session::ReadEconomicInputs
  // refuses one: the option named, or for a value the file gave, `file`
  // and its field.
  std::variant<session::EconomicInputs, std::string> Inputs(const session::EconomicInputs& base,
                                                            std::string_view file) const;

 private:
  std::array<std::optional<std::string_view>, session::kEconomicInputCount> values_;
};

// One --option "KEY=VALUE;KEY=VALUE": an option beside the sizing, the
// sizing as it stands at the end of the run with these inputs changed.
// The keys are the sizing file's: model, persons, litres, temp, month (the
// rows of session::kOptionInputRows), price, and name (the option's name).
struct OptionChanges {
  std::optional<std::string> name;
  std::array<std::optional<std::size_t>, session::kInputCount> items;
  std::array<std::optional<std::string>, session::kInputCount> texts;
  std::optional<std::string> price;

  // `base` with the changes made.
  session::SizingOption Over(session::SizingOption base) const;
};

// The changes of an --option value, or why it is refused (one line or
// more, each ending in '\n'): an unknown or repeated key, a pair without
// "=", a value as the sizing option of its key refuses it, a price the
// economic inputs refuse.
std::variant<OptionChanges, std::string> ReadOptionChanges(std::string_view value);

}  // namespace gh::cli
