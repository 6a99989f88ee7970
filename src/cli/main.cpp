// gunes-hesap-cli: runs a sizing from sizing options and an action script,
// without the window.
//
//   gunes-hesap-cli [--json | --trace | --csv] [SIZING-OPTION...] [SCRIPT]
//   gunes-hesap-cli --list-items CELL
//   gunes-hesap-cli --help | --version

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/engine.hpp"
#include "cli/options.hpp"
#include "cli/output.hpp"
#include "cli/script.hpp"
#include "cli/utf8.hpp"

namespace {

using namespace gh;
using namespace gh::cli;

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // output could not be written
constexpr int kExitRefused = 2;  // a refused script or bad arguments

constexpr std::string_view kProgram = "gunes-hesap-cli";

constexpr std::string_view kUsage =
    R"(Usage: gunes-hesap-cli [--json | --trace | --csv] [SIZING-OPTION...] [SCRIPT]
       gunes-hesap-cli --list-items CELL
       gunes-hesap-cli --help | --version

Runs a solar hot-water sizing without the window. The sheet starts with every
cell at its start text, the window's activation runs once, then the actions of
the sizing options run, then the actions of SCRIPT (a file, or standard input
when SCRIPT is "-", or when SCRIPT is absent and no sizing option is given).
Message boxes are not shown: each counts as closed with OK at once.

Sizing options (each at most once, as "--option VALUE" or "--option=VALUE"):
  --model M       collector model (KOLLEKTÖR TİPİ, list ComboBox1)
  --city C        province (ŞEHİR, list COMBOBOX2)
  --persons N     number of persons (KİŞİ SAYISI), typed
  --litres L      litres per person and day (BİRİM SU TÜKETİMİ), typed
  --temp T        desired water temperature in °C, typed, then the focus
                  leaves the box (the 35-100 check)
  --occupancy R   occupancy ratios (DOLULUK ORANI): one ratio for all twelve
                  months, or twelve, January first, separated by ';' or '/'
                  ("1/1/1/0,8/0,8/0,5/0,5/0,5/0,8/1/1/1"; quote ';' from
                  the shell), blanks around them ignored; each typed into
                  its month's box
  --month M       design month (HESAP YAPILAN AY): a month name or 1 to 12
  --district D    province or district (İL/İLÇE, list ComboBox5); a name
                  found in several provinces is written PROVINCE/District
                  ("BURDUR/Kemer")
Whatever their order, they act as a person filling the window: model,
province, persons, litres, temperature (leaving the box), occupancy, design
month, district. A list option takes an item's text or its 0-based index
(see --list-items); a text also names the item it equals when blanks at its
ends are dropped and letter case is ignored, Turkish style (I/ı, İ/i),
provided only one item matches. A name that is no item is refused with the
items close to it. Typed values are written as a person types them, decimal
comma included ("0,8"): the first character replaces the box's text, each
further character is one more keystroke, and each keystroke runs the box's
rule as in the window.

Script (UTF-8), one action a line; blank lines and lines starting with "#"
are skipped:
  activate              the window becomes active again
  choose CELL INDEX     pick item INDEX (0-based) of list cell CELL
  set CELL TEXT         replace the whole text of input cell CELL by TEXT
  type CELL TEXT        type TEXT at the end of CELL, one character at a time
  erase CELL [N]        press Backspace N times (default 1) at the end of CELL
  leave CELL            the input focus leaves CELL (Edit5: temperature check)
CELL is a control name as the sheet spells it (Edit3, COMBOBOX2, ...). TEXT is
everything after the single blank that follows CELL; it may be empty and may
begin or end with blanks. A line ending in CR LF loses the CR.

Output:
  (default)   for a script alone, the sheet: header figures, the monthly table
              with its totals row, the footer; with sizing options, the sized
              installation: the monthly table with its totals row first, then
              the header figures and the footer
  --json      one JSON object: {"cells": {...}, "selected": {...}, "messages": [...]}
  --trace     JSON Lines, one event per line: user, write, message, focus,
              and last a "final" event with all cells and selections
  --csv       the sized installation for a spreadsheet: UTF-8, fields
              separated by ';', numbers with the decimal comma as the sheet
              shows them, CR LF line ends, quotes as in RFC 4180; a heading
              row, the twelve month rows, the totals row, an empty line, then
              one "label;text" row for each header and footer figure
  --list-items CELL
              the items of list cell CELL, one a line, in stored order
Messages go to standard error as "KIND: TEXT" with the default output and
--csv; --json lists them under "messages", --trace shows them as events.

Message kinds: conversion, integer, zerodivide, invalid, overflow, occupancy,
temperature.

Exit status: 0 when the script ran (failures inside rules are messages),
2 when the script was refused (one line on standard error names the script
line), a sizing option was refused (nothing runs) or the arguments were
wrong.
)";

// Standard output, buffered in large blocks. A failed write (a closed pipe)
// ends the program.
class Output {
 public:
  ~Output() { Flush(); }
  std::string& buffer() { return buffer_; }
  void MaybeFlush() {
    if (buffer_.size() >= kBlock) Flush();
  }
  void Flush() {
    if (buffer_.empty()) return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size() ||
        std::fflush(stdout) != 0) {
      // A reader that went away (`| head`) needs no message.
      if (errno != EPIPE)
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", kProgram.data(),
                     std::strerror(errno));
      std::_Exit(kExitFailure);
    }
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBlock = 1 << 20;
  std::string buffer_;
};

enum class Mode { Sheet, Json, Trace, Csv };

// Records what the engine reports, in the form the chosen output wants.
class Host final : public SheetHost {
 public:
  Host(Mode mode, Output& out) : mode_(mode), out_(out) {}

  void CellChanged(CellId cell, const std::string& text, Origin origin) override {
    if (mode_ != Mode::Trace) return;
    std::string& b = out_.buffer();
    b += origin == Origin::User ? R"({"event":"user","cell":)" : R"({"event":"write","cell":)";
    AppendJsonString(b, Info(cell).control);
    b += R"(,"text":)";
    AppendJsonString(b, text);
    b += "}\n";
    out_.MaybeFlush();
  }

  void ShowMessage(MessageKind kind, std::string_view text) override {
    switch (mode_) {
      case Mode::Trace: {
        std::string& b = out_.buffer();
        b += R"({"event":"message","kind":)";
        AppendJsonString(b, MessageKindName(kind));
        b += R"(,"text":)";
        AppendJsonString(b, text);
        b += "}\n";
        out_.MaybeFlush();
        break;
      }
      case Mode::Json:
        if (!messages_.empty()) messages_ += ',';
        messages_ += R"({"kind":)";
        AppendJsonString(messages_, MessageKindName(kind));
        messages_ += R"(,"text":)";
        AppendJsonString(messages_, text);
        messages_ += '}';
        break;
      case Mode::Sheet:
      case Mode::Csv: {
        std::string line(MessageKindName(kind));
        line += ": ";
        line += Visible(text);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        break;
      }
    }
  }

  void ReturnFocus(CellId cell) override {
    if (mode_ != Mode::Trace) return;
    std::string& b = out_.buffer();
    b += R"({"event":"focus","cell":)";
    AppendJsonString(b, Info(cell).control);
    b += "}\n";
    out_.MaybeFlush();
  }

  // The recorded messages as the elements of a JSON array.
  const std::string& messages() const { return messages_; }

 private:
  Mode mode_;
  Output& out_;
  std::string messages_;
};

// One user action. `scratch` holds the text of a keystroke; it never points
// into the sheet, so the engine may store it freely.
void Run(Engine& engine, const Action& action, std::string& scratch) {
  switch (action.verb) {
    case Verb::Activate:
      engine.Activate();
      break;
    case Verb::Choose:
      engine.Choose(action.cell, static_cast<int>(action.number));
      break;
    case Verb::Set:
      engine.Edit(action.cell, action.text);
      break;
    case Verb::Type: {
      std::string_view rest = action.text;
      while (!rest.empty()) {
        const std::size_t len = SequenceLength(rest);  // the script is valid UTF-8
        // The rule of the previous keystroke may have rewritten the cell, so
        // each character goes at the end of the text as it now stands.
        scratch.assign(engine.Text(action.cell));
        scratch.append(rest.substr(0, len == 0 ? 1 : len));
        rest.remove_prefix(len == 0 ? 1 : len);
        engine.Edit(action.cell, scratch);
      }
      break;
    }
    case Verb::Erase:
      for (std::uint64_t press = 0; press < action.number; ++press) {
        const std::string& now = engine.Text(action.cell);
        if (now.empty()) break;  // a press on an empty text does nothing, now or later
        scratch.assign(now, 0, LastCodePointStart(now));
        engine.Edit(action.cell, scratch);
      }
      break;
    case Verb::Leave:
      engine.Leave(action.cell);
      break;
  }
}

bool ReadAll(std::FILE* f, std::string& out) {
  char buf[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(buf, 1, sizeof buf, f);
    out.append(buf, got);
    if (got < sizeof buf) return !std::ferror(f);
  }
}

int BadArguments(const std::string& what) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram.data(), what.c_str(),
               kProgram.data());
  return kExitRefused;
}

int ListItems(std::string_view name) {
  const auto cell = CellByControl(name);
  if (!cell) return BadArguments("unknown cell \"" + Quote(name) + "\"");
  const CellInfo& info = Info(*cell);
  if (info.kind != CellKind::List)
    return BadArguments(std::string(info.control) + " is not a list cell");
  Output out;
  for (const std::string_view item : info.items) {
    out.buffer() += item;
    out.buffer() += '\n';
  }
  out.Flush();
  return kExitOk;
}

// Runs the actions from a fresh, activated sheet and prints the outcome; the
// default output is the sized installation when `sizing` is set, else the
// sheet.
int RunActions(Mode mode, bool sizing, const std::vector<Action>& actions) {
  Output out;
  Host host(mode, out);
  Engine engine(&host);
  engine.Activate();
  std::string scratch;
  for (const Action& action : actions) Run(engine, action, scratch);

  std::string& b = out.buffer();
  switch (mode) {
    case Mode::Sheet:
      b += sizing ? RenderSizing(engine) : RenderSheet(engine);
      break;
    case Mode::Csv:
      b += RenderSizingCsv(engine);
      break;
    case Mode::Json:
      b += R"({"cells":)";
      AppendCellsJson(b, engine);
      b += R"(,"selected":)";
      AppendSelectedJson(b, engine);
      b += R"(,"messages":[)";
      b += host.messages();
      b += "]}\n";
      break;
    case Mode::Trace:
      b += R"({"event":"final","cells":)";
      AppendCellsJson(b, engine);
      b += R"(,"selected":)";
      AppendSelectedJson(b, engine);
      b += "}\n";
      break;
  }
  out.Flush();
  return kExitOk;
}

// Runs the actions of the sizing options, then those of the script at
// `path` (standard input for "-"; none for nullptr when `readStdin` is false).
int RunScript(Mode mode, const SizingOptions& options, const char* path, bool readStdin) {
  auto optionActions = options.Actions();
  if (const auto* refusal = std::get_if<std::string>(&optionActions)) {
    std::fprintf(stderr, "%s: %s", kProgram.data(), refusal->c_str());
    return kExitRefused;
  }
  std::vector<Action> actions = std::move(std::get<std::vector<Action>>(optionActions));

  std::string script;
  if (path == nullptr && !readStdin) return RunActions(mode, options.Any(), actions);
  const bool fromStdin = path == nullptr || std::strcmp(path, "-") == 0;
  std::FILE* f = fromStdin ? stdin : std::fopen(path, "rb");
  if (f == nullptr)
    return BadArguments(std::string("cannot open ") + path + ": " + std::strerror(errno));
  const bool read = ReadAll(f, script);
  const int readErrno = errno;
  if (!fromStdin) std::fclose(f);
  if (!read)
    return BadArguments(std::string("cannot read ") + (fromStdin ? "standard input" : path) +
                        ": " + std::strerror(readErrno));

  auto parsed = ParseScript(script);
  if (const auto* refusal = std::get_if<Refusal>(&parsed)) {
    std::fprintf(stderr, "%s: script line %zu: %s\n", kProgram.data(), refusal->line,
                 refusal->reason.c_str());
    return kExitRefused;
  }
  auto& scriptActions = std::get<std::vector<Action>>(parsed);
  if (actions.empty()) return RunActions(mode, options.Any(), scriptActions);
  // The options' actions come first; the script is not copied a second time.
  scriptActions.insert(scriptActions.begin(), actions.begin(), actions.end());
  return RunActions(mode, options.Any(), scriptActions);
}

int Main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("%s %s\n", kProgram.data(), GH_VERSION);
    return std::fflush(stdout) == 0 ? kExitOk : kExitFailure;
  }
  if (!args.empty() && args[0] == "--list-items") {
    if (args.size() != 2) return BadArguments("--list-items takes exactly one CELL");
    return ListItems(args[1]);
  }

  Mode mode = Mode::Sheet;
  bool modeGiven = false;
  const char* path = nullptr;
  bool optionsEnded = false;
  SizingOptions sizing;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::string_view name = arg.substr(0, arg.find('='));
    const auto input = optionsEnded ? std::nullopt : SizingOptionByName(name);
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--json" || arg == "--trace" || arg == "--csv")) {
      if (modeGiven)
        return BadArguments("--json, --trace and --csv exclude each other and are given once");
      mode = arg == "--json" ? Mode::Json : arg == "--trace" ? Mode::Trace : Mode::Csv;
      modeGiven = true;
    } else if (input) {
      std::string_view value;
      if (name.size() < arg.size()) {
        value = arg.substr(name.size() + 1);
      } else if (i + 1 < argc && std::string_view(argv[i + 1]).starts_with("--") &&
                 std::string_view(argv[i + 1]).size() > 2) {
        // Most likely the value was forgotten; a value that really begins
        // with "--" can be given as --option=VALUE.
        return BadArguments(std::string(name) + " needs a value, not the option \"" +
                            Quote(argv[i + 1]) + "\" (write " + std::string(name) +
                            "=VALUE for a value beginning with --)");
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        return BadArguments(std::string(name) + " needs a value");
      }
      if (!sizing.Give(*input, value)) return BadArguments(std::string(name) + " is given twice");
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--help" || arg == "--version" || arg == "--list-items")
        return BadArguments(std::string(arg) + " stands alone");
      return BadArguments("unknown option \"" + Quote(arg) + "\"");
    } else if (path == nullptr) {
      path = argv[i];
    } else {
      return BadArguments("more than one SCRIPT given");
    }
  }
  return RunScript(mode, sizing, path, !sizing.Any());
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe shows as a write error instead
  try {
    return Main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram.data(), e.what());
    return kExitFailure;
  }
}
