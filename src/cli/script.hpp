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
// refuses it. TEXT (set, type) holds at most kMaxCellText code points, what
// one box takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/action.hpp"

namespace gh::cli {

using session::Action;
using session::Verb;

struct Refusal {
  std::size_t line = 0;
  std::string reason;
};

// Reads a script one action at a time, without keeping the actions. The
// actions' texts point into `script`, which must outlive them.
class ScriptReader {
 public:
  explicit ScriptReader(std::string_view script);
  // The next action; false at the end of the script, or at a faulty line,
  // which refusal() then names.
  bool Next(Action& action);
  const std::optional<Refusal>& refusal() const { return refusal_; }

 private:
  std::string_view rest_;
  std::size_t line_ = 0;
  std::optional<Refusal> refusal_;
};

// Checks a whole script: why it is refused, or nothing when every line is
// well-formed.
std::optional<Refusal> CheckScript(std::string_view script);

}  // namespace gh::cli
