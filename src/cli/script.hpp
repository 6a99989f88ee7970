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

#include "cli/action.hpp"

namespace gh::cli {

struct Refusal {
  std::size_t line = 0;
  std::string reason;
};

// Reads a whole script. The actions' texts point into `script`, which must
// outlive them.
std::variant<std::vector<Action>, Refusal> ParseScript(std::string_view script);

}  // namespace gh::cli
