// Fuzz target: any bytes as a script of user actions, run through the engine.
//
// The input is read line by line; each line is one action:
//
//   <verb><cell><argument>
//
//   verb  c  choose item <argument> (decimal, taken modulo the item count)
//            of a list cell
//         e  set the whole text of an input cell to <argument> (a paste)
//         t  type <argument> into an input cell, one character per change
//         b  erase the last <argument> characters (default 1), one per change
//         x  erase the whole text at once
//         l  the input focus leaves the cell
//         a  the window becomes active (the cell is ignored)
//   cell  P Persons, U UnitConsumption, T DesiredTemp, a … l Occupancy of
//         OCAK … ARALIK, K CollectorType, S City, M DesignMonth, D District
//
// Any other verb or cell byte is mapped onto one of these by its value, so
// every line does something. Arguments may hold any bytes but a newline.
//
// After every action: the cascade has ended (no rule run is in progress), no
// rule run nested ten deep, every message came from inside a rule run, and
// every computed cell holds the empty text, a number ParseNumber accepts or,
// for PipeSize, a rung of the pipe ladder.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine.hpp"

namespace {

using gh::CellId;
namespace cell = gh::cell;
namespace col = gh::col;

constexpr std::size_t kMaxActions = 2000;
constexpr int kMaxDepth = 10;

constexpr std::array<std::string_view, 10> kPipeLadder{
    "3/4\"", "1\"", "1 1/4\"", "1 1/2\"", "2\"", "2 1/2\"", "3\"", "4\"", "5\"", "6\""};

// Where the run stands, for the report of a failed check.
struct Trace {
  std::size_t action = 0;
  std::string line;
};
Trace g_trace;

void Printable(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\')
      std::fputc(c, stderr);
    else
      std::fprintf(stderr, "\\x%02x", c);
  }
}

[[noreturn]] void Failed(const char* what, CellId c = 0, std::string_view text = {}) {
  std::fprintf(stderr, "action check failed after action %zu \"", g_trace.action);
  Printable(g_trace.line);
  std::fprintf(stderr, "\": %s", what);
  if (const gh::CellInfo* info = gh::FindCell(c)) {
    std::fprintf(stderr, " (%.*s %.*s = \"", static_cast<int>(info->control.size()), info->control.data(),
                 static_cast<int>(info->name.size()), info->name.data());
    Printable(text);
    std::fprintf(stderr, "\")");
  }
  std::fputc('\n', stderr);
  std::abort();
}

// Checks what the engine reports while a cascade runs.
class CheckingHost : public gh::SheetHost {
 public:
  const gh::Sheet* sheet = nullptr;

  void ShowMessage(const gh::Message& message) override {
    const std::string_view text = message.text;
    if (sheet->depth() < 1) Failed("message outside a rule run", 0, text);
    if (text.empty()) Failed("empty message");
  }
  void ReturnFocus(CellId c) override {
    if (c != cell::DesiredTemp) Failed("focus returned to another cell", c);
  }
};

constexpr std::array<CellId, 19> kInputs = [] {
  std::array<CellId, 19> a{cell::Persons, cell::UnitConsumption, cell::DesiredTemp};
  for (int m = 1; m <= gh::kMonths; ++m) a[static_cast<std::size_t>(2 + m)] = col::Occupancy[m];
  a[15] = cell::CollectorType;
  a[16] = cell::City;
  a[17] = cell::DesignMonth;
  a[18] = cell::District;
  return a;
}();

constexpr std::array<CellId, 4> kLists{cell::CollectorType, cell::City, cell::DesignMonth, cell::District};

CellId InputOf(unsigned char b) {
  switch (b) {
    case 'P': return cell::Persons;
    case 'U': return cell::UnitConsumption;
    case 'T': return cell::DesiredTemp;
    case 'K': return cell::CollectorType;
    case 'S': return cell::City;
    case 'M': return cell::DesignMonth;
    case 'D': return cell::District;
    default:
      if (b >= 'a' && b <= 'l') return col::Occupancy[b - 'a' + 1];
      return kInputs[b % kInputs.size()];
  }
}

CellId ListOf(unsigned char b) {
  CellId c = InputOf(b);
  if (std::find(kLists.begin(), kLists.end(), c) != kLists.end()) return c;
  return kLists[b % kLists.size()];
}

// Leading decimal digits of `arg`, bounded; `fallback` when there are none.
unsigned long NumberOf(std::string_view arg, unsigned long fallback) {
  unsigned long n = 0;
  std::size_t i = 0;
  for (; i < arg.size() && i < 9 && arg[i] >= '0' && arg[i] <= '9'; ++i) n = n * 10 + (arg[i] - '0');
  return i == 0 ? fallback : n;
}

// Length of the UTF-8 character starting at `s[0]` (1 for a stray byte).
std::size_t CharLength(std::string_view s) {
  std::size_t n = 1;
  if (static_cast<unsigned char>(s[0]) >= 0xC0)
    while (n < s.size() && n < 4 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return n;
}

std::size_t LastCharStart(const std::string& s) {
  std::size_t i = s.size() - 1;
  while (i > 0 && s.size() - i < 4 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
  return i;
}

bool IsLadderRung(std::string_view text) {
  return std::find(kPipeLadder.begin(), kPipeLadder.end(), text) != kPipeLadder.end();
}

void CheckSheet(const gh::Sheet& sheet) {
  if (sheet.depth() != 0) Failed("the cascade did not end");
  if (sheet.max_depth() >= kMaxDepth) Failed("rule runs nested ten deep");
  for (const gh::CellInfo& info : gh::kCells) {
    if (info.entry != gh::Entry::Computed) continue;
    const std::string& text = sheet.Text(info.id);
    if (text.empty()) continue;
    if (info.id == cell::PipeSize) {
      if (!IsLadderRung(text)) Failed("PipeSize is no rung of the pipe ladder", info.id, text);
      continue;
    }
    gh::Real value;
    if (!gh::TryParseNumber(text, value)) Failed("computed cell holds no number", info.id, text);
  }
}

class Runner {
 public:
  Runner() {
    host_.sheet = &engine_.sheet();
    engine_.SetHost(&host_);
  }

  // One user action; every change of a text is a separate action and is
  // checked on its own.
  void Run(std::string_view line) {
    if (line.empty()) return;
    const unsigned char verb = static_cast<unsigned char>(line[0]);
    const unsigned char target = line.size() > 1 ? static_cast<unsigned char>(line[1]) : 0;
    const std::string_view arg = line.size() > 2 ? line.substr(2) : std::string_view{};
    switch (verb) {
      case 'c': return Choose(ListOf(target), arg);
      case 'e': return Edit(InputOf(target), arg);
      case 't': return Type(InputOf(target), arg);
      case 'b': return Backspace(InputOf(target), NumberOf(arg, 1));
      case 'x': return Edit(InputOf(target), "");
      case 'l': return Step([&] { engine_.Leave(InputOf(target)); });
      case 'a': return Step([&] { engine_.Activate(); });
      default: {
        static constexpr char kVerbs[] = "cetbxla";
        std::string mapped(line);
        mapped[0] = kVerbs[verb % (sizeof kVerbs - 1)];
        return Run(mapped);
      }
    }
  }

  bool exhausted() const { return g_trace.action >= kMaxActions; }

 private:
  template <typename F>
  void Step(F&& action) {
    if (exhausted()) return;
    ++g_trace.action;
    engine_.ResetDepthRecord();
    action();
    CheckSheet(engine_.sheet());
  }

  void Choose(CellId list, std::string_view arg) {
    const auto& items = gh::Info(list).items;
    const int index = static_cast<int>(NumberOf(arg, 0) % items.size());
    Step([&] { engine_.Choose(list, index); });
    if (engine_.Selected(list) != index) Failed("chosen position not kept", list);
    if (engine_.Text(list) != items[static_cast<std::size_t>(index)])
      Failed("list text is not the chosen item", list, engine_.Text(list));
  }

  void Edit(CellId c, std::string_view text) {
    Step([&] { engine_.Edit(c, text); });
  }

  void Type(CellId c, std::string_view text) {
    while (!text.empty() && !exhausted()) {
      const std::size_t n = CharLength(text);
      std::string next = engine_.Text(c);
      next.append(text.substr(0, n));
      text.remove_prefix(n);
      Edit(c, next);
    }
  }

  void Backspace(CellId c, unsigned long count) {
    for (; count > 0 && !engine_.Text(c).empty() && !exhausted(); --count) {
      std::string next = engine_.Text(c);
      next.erase(LastCharStart(next));
      Edit(c, next);
    }
  }

  CheckingHost host_;
  gh::Engine engine_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  g_trace = {};
  Runner runner;
  std::string_view script(reinterpret_cast<const char*>(data), size);
  while (!script.empty() && !runner.exhausted()) {
    const std::size_t end = std::min(script.find('\n'), script.size());
    g_trace.line.assign(script.substr(0, end));
    runner.Run(script.substr(0, end));
    script.remove_prefix(std::min(end + 1, script.size()));
  }
  return 0;
}
