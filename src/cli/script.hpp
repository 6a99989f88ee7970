// Action scripts of the scripting tool: one action a line.
//
//   activate
//   choose CELL INDEX
//   set CELL TEXT
//   type CELL TEXT
//   erase CELL [N]
//   leave CELL
//
// A script is checked as a whole before anything runs; the first faulty line
// refuses it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sheet/cells.hpp"

namespace gh::cli {

enum class Verb : std::uint8_t { Activate, Choose, Set, Type, Erase, Leave };

struct Action {
  Verb verb = Verb::Activate;
  CellId cell = 0;
  std::uint64_t number = 0;  // the item index of choose, the presses of erase
  std::string_view text;     // set and type: a view into the script
  std::size_t line = 0;      // 1-based line of the script
};

struct Refusal {
  std::size_t line = 0;
  std::string reason;
};

// Reads a whole script. The actions' texts point into `script`, which must
// outlive them.
std::variant<std::vector<Action>, Refusal> ParseScript(std::string_view script);

// A text as it can stand inside a one-line diagnostic: control characters
// escaped, long texts cut after `limit` code points and marked with "…".
std::string Quote(std::string_view text, std::size_t limit = 40);

}  // namespace gh::cli
