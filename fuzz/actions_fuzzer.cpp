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
// While an action runs, what the sheet promises:
// - only the 163 cells are written; the user's change goes to the cell the
//   action names;
// - rules write computed cells only, apart from the occupancy rule putting
//   "1" back into the occupancy cell the user changed and the activation
//   emptying the collector list;
// - every number a rule writes is canonical (formatting its value gives the
//   text back); the catalogue's figures stand as the catalogue has them, the
//   pipe size is a rung of the pipe ladder;
// - a message's kind matches its text; the occupancy message comes only from
//   a change of an occupancy cell, the temperature message only from leaving
//   DesiredTemp, and every message from inside a rule run;
// - at most kMaxRuleRuns rule runs and kMaxWrites rule writes;
// - the design-count rule (Edit168Change) never runs inside itself.
// After every action: what the host was told (the last text each change
// notification gave for each cell) is what the sheet holds, in every one of
// the 163 cells; the cascade has ended, no rule run nested ten deep,
// every computed cell holds the empty text or a number ParseNumber accepts
// (the pipe size: a rung), a chosen item is the list's text and position,
// and a list the user typed into has no selected position (−1).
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
#include "data/catalogue.hpp"
#include "sheet/text.hpp"

namespace {

using gh::CellId;
namespace cell = gh::cell;
namespace col = gh::col;

constexpr std::size_t kMaxActions = 2000;
constexpr int kMaxDepth = 10;
// A province change in a filled sheet, the largest cascade, makes about 150
// rule runs and 350 writes (the most seen while fuzzing: 149 and 343); the
// bounds leave a little room for rarer paths and stop a cascade that runs
// away.
constexpr std::uint64_t kMaxRuleRuns = 160;
constexpr std::size_t kMaxWrites = 380;

constexpr std::string_view kOccupancyText = "Lütfen 0-1 arası bir değer giriniz";
constexpr std::string_view kTemperatureText = "Lütfen 35 ile 100 arası bir değer giriniz";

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

bool IsLadderRung(std::string_view text) {
  return std::find(kPipeLadder.begin(), kPipeLadder.end(), text) != kPipeLadder.end();
}

// A catalogue figure the collector rule copies as it stands ("0,60").
bool IsCatalogueText(CellId c, std::string_view text) {
  for (const auto& model : gh::data::kCatalogue) {
    if (c == cell::Efficiency && text == model.efficiency) return true;
    if (c == cell::NetArea && text == model.netArea) return true;
    if (c == cell::GrossArea && text == model.grossArea) return true;
  }
  return false;
}

// A text a rule may leave in a computed cell: empty, a canonical number, a
// catalogue figure or a rung of the pipe ladder.
const char* BadComputedText(CellId c, const std::string& text) {
  if (text.empty()) return nullptr;
  if (c == cell::PipeSize) return IsLadderRung(text) ? nullptr : "PipeSize is no rung of the pipe ladder";
  if (c == cell::Efficiency || c == cell::NetArea || c == cell::GrossArea)
    return IsCatalogueText(c, text) ? nullptr : "a collector figure not in the catalogue";
  gh::Real value;
  if (!gh::TryParseNumber(text, value)) return "computed cell holds no number";
  if (gh::FormatNumber(value) != text) return "a computed number is not in its canonical form";
  return nullptr;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether a message's text is one its kind shows.
bool TextFitsKind(gh::MessageKind kind, std::string_view text) {
  switch (kind) {
    case gh::MessageKind::Conversion: {
      // A text with a point where the comma belongs, or grouped in
      // thousands, gets a hint after it.
      for (const std::string_view what : {" (ondalık ayırıcı virgüldür", " (binlik ayırıcı yazılmaz"}) {
        const std::size_t hint = text.rfind(what);
        if (hint != std::string_view::npos && EndsWith(text, ")")) text = text.substr(0, hint);
      }
      return text.starts_with("'") && EndsWith(text, "' geçerli bir kayan noktalı sayı değil");
    }
    case gh::MessageKind::Integer:
      return text.starts_with("'") && EndsWith(text, "' geçerli bir tamsayı değil");
    case gh::MessageKind::ZeroDivide: return text == "Kayan noktalı sayıda sıfıra bölme";
    case gh::MessageKind::Invalid: return text == "Geçersiz kayan noktalı sayı işlemi";
    case gh::MessageKind::Overflow: return text == "Kayan noktalı sayı taşması";
    case gh::MessageKind::Occupancy: return text == kOccupancyText;
    case gh::MessageKind::Temperature: return text == kTemperatureText;
    default: return false;
  }
}

// What the runner is doing: the action and the cell it names.
enum class Doing { Nothing, Activate, Choose, Edit, Leave };

// Checks what the engine reports while a cascade runs.
class CheckingHost : public gh::SheetHost {
 public:
  const gh::Sheet* sheet = nullptr;

  // A new action begins.
  void Begin(Doing doing, CellId target) {
    doing_ = doing;
    target_ = target;
    writes_ = 0;
    designRun_ = -1;
    runsBefore_ = sheet->rule_runs();
  }
  // The action has ended.
  void End() {
    if (sheet->rule_runs() - runsBefore_ > kMaxRuleRuns) Failed("more rule runs than any action makes");
    doing_ = Doing::Nothing;
  }

  // What the host knows at the start: the sheet's texts.
  void Learn() {
    for (const gh::CellInfo& info : gh::kCells) told_[info.id] = sheet->Text(info.id);
  }
  // Every cell's text is the one the host was last told.
  void CheckTold() const {
    for (const gh::CellInfo& info : gh::kCells)
      if (told_[info.id] != sheet->Text(info.id))
        Failed("the host was not told of a change (it shows the text after the '=')", info.id, told_[info.id]);
  }

  void CellChanged(CellId c, const std::string& text, gh::Origin origin) override {
    if (!gh::IsCell(c)) {
      std::fprintf(stderr, "id %d: ", static_cast<int>(c));
      Failed("a write to an id that is no cell", 0, text);
    }
    told_[c] = text;
    // Edit168Change runs one level deeper than the write of DesignCount that
    // starts it, and has ended once the cascade is back at that level.
    const int depth = sheet->depth();
    if (designRun_ >= 0 && depth <= designRun_) designRun_ = -1;
    if (c == cell::DesignCount) {
      if (designRun_ >= 0) Failed("the design-count rule ran inside itself", c, text);
      designRun_ = depth;
    }

    if (origin == gh::Origin::User) {
      if ((doing_ != Doing::Edit && doing_ != Doing::Choose) || c != target_)
        Failed("a user change to a cell the action does not name", c, text);
      return;
    }
    if (++writes_ > kMaxWrites) Failed("more writes than any action makes", c, text);
    const gh::CellInfo& info = gh::Info(c);
    if (info.entry == gh::Entry::Computed) {
      if (const char* bad = BadComputedText(c, text)) Failed(bad, c, text);
    } else if (col::Occupancy.Contains(c)) {
      if (text != "1") Failed("the occupancy rule wrote a ratio other than 1", c, text);
      if (doing_ != Doing::Edit || c != target_) Failed("an occupancy cell the user did not change was reset", c, text);
    } else if (c == cell::CollectorType) {
      if (doing_ != Doing::Activate || !text.empty()) Failed("a rule wrote the collector list", c, text);
    } else {
      Failed("a rule wrote an input cell", c, text);
    }
  }

  void ShowMessage(const gh::Message& message) override {
    const std::string_view text = message.text;
    if (sheet->depth() < 1) Failed("message outside a rule run", 0, text);
    if (text.empty()) Failed("empty message");
    if (!TextFitsKind(message.kind, text)) Failed("the message's kind does not fit its text", 0, text);
    if (message.kind == gh::MessageKind::Occupancy && (doing_ != Doing::Edit || !col::Occupancy.Contains(target_)))
      Failed("an occupancy message without a change of an occupancy cell", 0, text);
    if (message.kind == gh::MessageKind::Temperature && (doing_ != Doing::Leave || target_ != cell::DesiredTemp))
      Failed("a temperature message without leaving DesiredTemp", 0, text);
  }
  void ReturnFocus(CellId c) override {
    if (c != cell::DesiredTemp) Failed("focus returned to another cell", c);
    if (doing_ != Doing::Leave || target_ != cell::DesiredTemp) Failed("focus returned without leaving DesiredTemp", c);
  }

 private:
  Doing doing_ = Doing::Nothing;
  CellId target_ = 0;
  std::size_t writes_ = 0;
  int designRun_ = -1;  // the depth of the write that started Edit168Change, -1 when none runs
  std::uint64_t runsBefore_ = 0;
  std::array<std::string, gh::kCellSlots> told_;  // the last text the host was told, by cell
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
  if (std::find(gh::kListCells.begin(), gh::kListCells.end(), c) != gh::kListCells.end()) return c;
  return gh::kListCells[b % gh::kListCells.size()];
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
    host_.Learn();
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
      case 'l': {
        const CellId c = InputOf(target);
        return Step(Doing::Leave, c, [&] { engine_.Leave(c); });
      }
      case 'a': return Step(Doing::Activate, 0, [&] { engine_.Activate(); });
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
  void Step(Doing doing, CellId target, F&& action) {
    if (exhausted()) return;
    ++g_trace.action;
    engine_.ResetDepthRecord();
    host_.Begin(doing, target);
    action();
    host_.End();
    host_.CheckTold();
    CheckSheet(engine_.sheet());
  }

  void Choose(CellId list, std::string_view arg) {
    const auto& items = gh::Info(list).items;
    const int index = static_cast<int>(NumberOf(arg, 0) % items.size());
    Step(Doing::Choose, list, [&] { engine_.Choose(list, index); });
    if (engine_.Selected(list) != index) Failed("chosen position not kept", list);
    if (engine_.Text(list) != items[static_cast<std::size_t>(index)])
      Failed("list text is not the chosen item", list, engine_.Text(list));
  }

  void Edit(CellId c, std::string_view text) {
    const bool changes = engine_.Text(c) != text;
    bool accepted = true;
    Step(Doing::Edit, c, [&] { accepted = engine_.Edit(c, text); });
    // The engine refuses, changing nothing, only a text no box can hold.
    if (!accepted && gh::FirstInvalidByte(text) == std::string_view::npos &&
        gh::CodePointCount(text) <= gh::kMaxCellText)
      Failed("an edit refused", c, text);
    if (accepted && changes && gh::Info(c).kind == gh::CellKind::List && engine_.Selected(c) != -1)
      Failed("a list the user typed into keeps a selected position", c, engine_.Text(c));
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
