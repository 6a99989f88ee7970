/*
 * Parses action scripts, one action per line, into session::Action values. ScriptReader consumes
 * the script text, dropping a leading byte order mark and CRLF line ends. It refuses any line with
 * a NUL byte or invalid UTF-8, and skips blank lines and lines whose first non-blank is '#'. Every
 * other line goes to ParseLine, which splits it with Words and either fills the action or returns
 * a reason. The first refusal stops the reader for good, and CheckScript runs a reader to the end
 * only to learn that refusal.
 */
#include "cli/script.hpp"

#include <algorithm>
#include <array>

#include "cli/hints.hpp"
#include "session/names.hpp"
#include "sheet/text.hpp"

namespace gh::cli {

using namespace session;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct VerbName {
  std::string_view name;
  Verb verb;
};
// Verb names are matched exactly, so case matters.
constexpr std::array<VerbName, 7> kVerbs{{{"activate", Verb::Activate},
                                          {"choose", Verb::Choose},
                                          {"set", Verb::Set},
                                          {"type", Verb::Type},
                                          {"erase", Verb::Erase},
                                          {"leave", Verb::Leave},
                                          {"recompute", Verb::Recompute}}};

// Splits blank-separated words off the front of a line. Only the space
// character separates words.
class Words {
 public:
  explicit Words(std::string_view rest) : rest_(rest) {}

  void SkipBlanks() {
    const std::size_t p = rest_.find_first_not_of(' ');
    rest_.remove_prefix(p == std::string_view::npos ? rest_.size() : p);
  }
  // The next word, or an empty view at the end of the line.
  std::string_view Next() {
    SkipBlanks();
    // find returns npos when no blank follows the word, and taking the minimum with the size turns
    // that into the end of the line.
    const std::size_t end = std::min(rest_.find(' '), rest_.size());
    const std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return word;
  }
  bool AtEnd() {
    SkipBlanks();
    return rest_.empty();
  }
  // Everything after the single blank that follows the last word; empty when
  // the line ends right after it.
  std::string_view Text() const { return rest_.empty() ? rest_ : rest_.substr(1); }

 private:
  std::string_view rest_;
};

// Checks one action line; returns an empty string when it is well-formed.
std::string ParseLine(std::string_view line, Action& action) {
  Words words(line);
  const std::string_view name = words.Next();
  const VerbName* verb = nullptr;
  // On a miss, a verb of the same length that differs only in ASCII case is suggested, so "Set"
  // gives "did you mean set?".
  for (const auto& v : kVerbs)
    if (v.name == name) verb = &v;
  if (verb == nullptr) {
    std::string reason = "unknown action " + Quoted(name);
    for (const auto& v : kVerbs)
      if (name.size() == v.name.size() && AsciiFolded(name) == AsciiFolded(v.name))
        reason += "; did you mean " + std::string(v.name) + "?";
    return reason;
  }
  action.verb = verb->verb;
  const std::string verbName(verb->name);

  // activate and recompute take no arguments, so anything after the verb refuses the line.
  if (action.verb == Verb::Activate || action.verb == Verb::Recompute) {
    if (!words.AtEnd()) return verbName + " takes no arguments";
    return {};
  }

  const std::string_view cellName = words.Next();
  if (cellName.empty()) return verbName + ": missing CELL";
  const auto cell = CellByControl(cellName);
  if (!cell)
    return verbName + ": unknown cell " + Quoted(cellName) +
           CellNameHint(cellName, action.verb == Verb::Choose ? IsListCell : IsInputCell);
  action.cell = *cell;
  const CellInfo& info = Info(*cell);

  if (action.verb == Verb::Choose) {
    if (info.kind != CellKind::List)
      return "choose: " + std::string(info.control) + " is not a list cell";
    const std::string_view index = words.Next();
    if (index.empty()) return "choose: missing INDEX";
    if (!ReadDigits(index, action.number))
      return "choose: INDEX " + Quoted(index) + " is not a decimal integer";
    // The index must name an existing item. A list of 12 items reports "(0 to 11)", and an empty
    // list gets no range.
    if (action.number >= info.items.size()) {
      return "choose: INDEX " + Escaped(index, {.quoted = true, .limit = 40}) + " is out of range, " +
             std::string(info.control) + " has " + std::to_string(info.items.size()) +
             " items" +
             (info.items.empty() ? std::string()
                                 : " (0 to " + std::to_string(info.items.size() - 1) + ")");
    }
    if (!words.AtEnd()) return "choose: unexpected argument after INDEX";
    return {};
  }

  // set, type, erase and leave all need a cell the user can type into.
  if (info.entry != Entry::Input)
    return verbName + ": " + std::string(info.control) + " is a computed cell, not an input cell";

  switch (action.verb) {
    case Verb::Set:
    case Verb::Type:
      // The text is everything after the single blank that follows the cell name, so extra blanks
      // belong to the text: "set Edit1  a" sets " a".
      action.text = words.Text();
      if (CodePointCount(action.text, kMaxCellText + 1) > kMaxCellText)
        return verbName + ": TEXT is longer than " + std::to_string(kMaxCellText) +
               " characters, more than a box takes";
      return {};
    case Verb::Erase: {
      // Without N, erase removes one.
      action.number = 1;
      const std::string_view count = words.Next();
      if (!count.empty() && !ReadDigits(count, action.number))
        return "erase: N " + Quoted(count) + " is not a decimal integer";
      if (!words.AtEnd()) return "erase: unexpected argument after N";
      return {};
    }
    case Verb::Leave:
      if (!words.AtEnd()) return "leave: unexpected argument after CELL";
      return {};
    // Reached only by verbs already handled above, so there is nothing more to check.
    default:
      return {};
  }
}

}  // namespace

// The byte order mark is recognised only at the very start of the script.
ScriptReader::ScriptReader(std::string_view script) : rest_(script) {
  if (rest_.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    rest_.remove_prefix(kByteOrderMark.size());
}

bool ScriptReader::Next(Action& action) {
  // Once a refusal is recorded the loop never runs again, so every later call returns false.
  while (!rest_.empty() && !refusal_) {
    // Blank and comment lines are counted too, so the line numbers in refusals and actions match
    // the file's lines.
    ++line_;
    const std::size_t nl = rest_.find('\n');
    std::string_view line = rest_.substr(0, nl);
    // A last line without '\n' is taken whole, which empties rest_ and ends the loop.
    rest_.remove_prefix(nl == std::string_view::npos ? rest_.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CRLF line end

    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
      // Byte positions are reported from 1.
      refusal_ = Refusal{line_, "NUL byte (byte " + std::to_string(nul + 1) + " of the line)"};
      break;
    }
    if (const std::size_t bad = FirstInvalidByte(line); bad != std::string_view::npos) {
      refusal_ =
          Refusal{line_, "invalid UTF-8 (byte " + std::to_string(bad + 1) + " of the line)"};
      break;
    }

    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == '#') continue;

    // The action is reset so that fields left over from the previous line never carry into this
    // one.
    action = Action{};
    action.line = line_;
    if (std::string reason = ParseLine(line, action); !reason.empty()) {
      refusal_ = Refusal{line_, std::move(reason)};
      break;
    }
    return true;
  }
  return false;
}

std::optional<Refusal> CheckScript(std::string_view script) {
  ScriptReader reader(script);
  Action action;
  // Next does all the work, and only the refusal it leaves behind matters here.
  while (reader.Next(action)) {
  }
  return reader.refusal();
}

}  // namespace gh::cli
