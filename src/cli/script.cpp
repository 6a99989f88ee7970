#include "cli/script.hpp"

#include <array>
#include <cstdio>

#include "cli/utf8.hpp"

namespace gh::cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct VerbName {
  std::string_view name;
  Verb verb;
};
constexpr std::array<VerbName, 6> kVerbs{{{"activate", Verb::Activate},
                                          {"choose", Verb::Choose},
                                          {"set", Verb::Set},
                                          {"type", Verb::Type},
                                          {"erase", Verb::Erase},
                                          {"leave", Verb::Leave}}};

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

// A decimal integer of digits only; values beyond the 64-bit range saturate.
bool ReadDecimal(std::string_view word, std::uint64_t& out) {
  if (word.empty()) return false;
  std::uint64_t value = 0;
  for (const char ch : word) {
    if (ch < '0' || ch > '9') return false;
    const auto digit = static_cast<std::uint64_t>(ch - '0');
    if (value > (UINT64_MAX - digit) / 10)
      value = UINT64_MAX;
    else
      value = value * 10 + digit;
  }
  out = value;
  return true;
}

// "TEXT", shortened as Quote does. Built in one string: GCC 12 at -O3
// reports a false -Wrestrict for "\"" + Quote(text).
std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted += Quote(text);
  quoted += '"';
  return quoted;
}

// Checks one action line; returns an empty string when it is well-formed.
std::string ParseLine(std::string_view line, Action& action) {
  Words words(line);
  const std::string_view name = words.Next();
  const VerbName* verb = nullptr;
  for (const auto& v : kVerbs)
    if (v.name == name) verb = &v;
  if (verb == nullptr) return "unknown action " + Quoted(name);
  action.verb = verb->verb;
  const std::string verbName(verb->name);

  if (action.verb == Verb::Activate) {
    if (!words.AtEnd()) return "activate takes no arguments";
    return {};
  }

  const std::string_view cellName = words.Next();
  if (cellName.empty()) return verbName + ": missing CELL";
  const auto cell = CellByControl(cellName);
  if (!cell) return verbName + ": unknown cell " + Quoted(cellName);
  action.cell = *cell;
  const CellInfo& info = Info(*cell);

  if (action.verb == Verb::Choose) {
    if (info.kind != CellKind::List)
      return "choose: " + std::string(info.control) + " is not a list cell";
    const std::string_view index = words.Next();
    if (index.empty()) return "choose: missing INDEX";
    if (!ReadDecimal(index, action.number))
      return "choose: INDEX " + Quoted(index) + " is not a decimal integer";
    if (action.number >= info.items.size()) {
      return "choose: INDEX " + Quote(index) + " is out of range, " +
             std::string(info.control) + " has " + std::to_string(info.items.size()) +
             " items" +
             (info.items.empty() ? std::string()
                                 : " (0 to " + std::to_string(info.items.size() - 1) + ")");
    }
    if (!words.AtEnd()) return "choose: unexpected argument after INDEX";
    return {};
  }

  if (info.entry != Entry::Input)
    return verbName + ": " + std::string(info.control) + " is a computed cell, not an input cell";

  switch (action.verb) {
    case Verb::Set:
    case Verb::Type:
      action.text = words.Text();
      return {};
    case Verb::Erase: {
      action.number = 1;
      const std::string_view count = words.Next();
      if (!count.empty() && !ReadDecimal(count, action.number))
        return "erase: N " + Quoted(count) + " is not a decimal integer";
      if (!words.AtEnd()) return "erase: unexpected argument after N";
      return {};
    }
    case Verb::Leave:
      if (!words.AtEnd()) return "leave: unexpected argument after CELL";
      return {};
    default:
      return {};
  }
}

}  // namespace

std::string Quote(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (count == limit) {
      out += "…";
      break;
    }
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x20 || b == 0x7F || b == '\\' || b == '"') {
      switch (b) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        default: {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", b);
          out += buf;
        }
      }
      ++i;
    } else if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else {
      std::size_t len = SequenceLength(text.substr(i));
      if (len == 0) {  // not expected after validation; shown as a byte
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", b);
        out += buf;
        len = 1;
      } else {
        out.append(text.substr(i, len));
      }
      i += len;
    }
    ++count;
  }
  return out;
}

std::variant<std::vector<Action>, Refusal> ParseScript(std::string_view script) {
  if (script.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    script.remove_prefix(kByteOrderMark.size());

  std::vector<Action> actions;
  std::size_t lineNo = 0;
  while (!script.empty()) {
    ++lineNo;
    const std::size_t nl = script.find('\n');
    std::string_view line = script.substr(0, nl);
    script.remove_prefix(nl == std::string_view::npos ? script.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CRLF line end

    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos)
      return Refusal{lineNo, "NUL byte (byte " + std::to_string(nul + 1) + " of the line)"};
    if (const std::size_t bad = FirstInvalidByte(line); bad != std::string_view::npos)
      return Refusal{lineNo, "invalid UTF-8 (byte " + std::to_string(bad + 1) + " of the line)"};

    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == '#') continue;

    Action action;
    action.line = lineNo;
    std::string reason = ParseLine(line, action);
    if (!reason.empty()) return Refusal{lineNo, std::move(reason)};
    actions.push_back(action);
  }
  return actions;
}

}  // namespace gh::cli
