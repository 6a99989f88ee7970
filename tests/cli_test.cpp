// The scripting tool run in-process, its script given on standard input:
// refusals of malformed scripts and arguments, the script syntax, the three
// outputs, list items, hostile scripts and the README's sample script.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/tool.hpp"
#include "sheet/cells.hpp"
#include "support/json.hpp"
#include "support/json_check.hpp"
#include "support/string_io.hpp"
#include "support/tool_run.hpp"

namespace {

using gh::test::InProcessRun;
using gh::test::Json;
using gh::test::Lines;
using gh::test::ParseJson;

// ---------------------------------------------------------------------------
// Running the tool

InProcessRun RunTool(const std::vector<std::string>& args) { return gh::test::RunInProcess(args); }

// An empty mode passes no arguments, so the script runs under the default output; otherwise the
// one option is the only argument. The script goes in as standard input, and the tests below pass
// "", "--json", "--trace" or "--csv".
InProcessRun RunScript(const std::string& script, const std::string& mode = {}) {
  return gh::test::RunInProcess(mode.empty() ? std::vector<std::string>{} : std::vector<std::string>{mode},
                                script);
}

// The trace as short readable lines: "user Edit4 4", "write Edit42 12",
// "message occupancy TEXT", "focus Edit5", "final".
std::vector<std::string> TraceEvents(const std::string& out) {
  // Each output line is parsed as one JSON event and shortened by kind. User and write events keep
  // cell and text, so an emptied cell reads "user Edit3 " with a trailing blank. Message events
  // keep kind and text, focus keeps the cell, and any other kind, such as final, keeps only its
  // name.
  std::vector<std::string> events;
  for (const std::string& line : Lines(out)) {
    const Json e = ParseJson(line);
    // Taken by reference from the parsed event. Every line must carry an "event" string, or the
    // helper's lookup decides what happens.
    const std::string& kind = e["event"].Str();
    if (kind == "user" || kind == "write")
      events.push_back(kind + " " + e["cell"].Str() + " " + e["text"].Str());
    else if (kind == "message")
      events.push_back("message " + e["kind"].Str() + " " + e["text"].Str());
    else if (kind == "focus")
      events.push_back("focus " + e["cell"].Str());
    else
      events.push_back(kind);
  }
  // Events come back in output order, so tests can compare whole sequences with EXPECT_EQ.
  return events;
}

// The events that follow the first event equal to `from` (inclusive).
std::vector<std::string> From(const std::vector<std::string>& events, const std::string& from) {
  // The returned slice starts at the matching event itself. For example, From({"a","b","c"}, "b")
  // gives {"b","c"}.
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i] == from) return {events.begin() + static_cast<std::ptrdiff_t>(i), events.end()};
  // A missing event records a non-fatal failure and yields an empty vector, so the caller's
  // comparison also fails while the test goes on.
  ADD_FAILURE() << "no event " << from;
  return {};
}

// Builds a cell name from its number. The trace tests use Edit(41 + m) for month m's daily water
// (January: Edit42) and Edit(53 + m) for its required energy (January: Edit54).
std::string Edit(int n) { return "Edit" + std::to_string(n); }

// With a two-byte letter such as "ş", Repeat("ş", n) holds n characters but 2n bytes. The tests
// use this gap to show that limits count characters, not bytes.
std::string Repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Both messages are compared verbatim against trace events and standard error, so they must match
// the tool's text byte for byte.
constexpr std::string_view kOccupancyMessage = "Lütfen 0-1 arası bir değer giriniz";
constexpr std::string_view kTemperatureMessage = "Lütfen 35 ile 100 arası bir değer giriniz";

// ---------------------------------------------------------------------------
// Refusal of malformed scripts

struct RefusedScript {
  // Labels the case in SCOPED_TRACE.
  const char* what;
  std::string script;
  // The 1-based line number the refusal must name, counting blank and comment lines.
  int line;
};

// Every case is refused with exit status 2, nothing on standard output and exactly one line on
// standard error that names the first faulty line.
TEST(CliRefusal, MalformedScriptIsRefusedBeforeAnyAction) {
  using namespace std::string_literals;
  // The first line is a valid action: under --trace it would print an event
  // at once if anything ran before the whole script was checked.
  const std::string ok = "set Edit3 3\n";
  const std::vector<RefusedScript> cases = {
      {"unknown action", ok + "fly Edit3\n", 2},
      {"actions are lower case", ok + "Set Edit3 4\n", 2},
      {"unknown cell", ok + "set Edit999 4\n", 2},
      {"cell names keep their case", ok + "set edit3 4\n", 2},
      {"COMBOBOX2 is not ComboBox2", ok + "choose ComboBox2 0\n", 2},
      {"set on a computed cell", ok + "set Edit42 5\n", 2},
      {"type on a computed cell", ok + "type Edit168 1\n", 2},
      {"erase on a computed cell", ok + "erase Edit1\n", 2},
      {"leave on a computed cell", ok + "leave Edit126\n", 2},
      {"choose on an edit cell", ok + "choose Edit3 0\n", 2},
      {"index past the last month", ok + "choose ComboBox3 12\n", 2},
      {"index past the last model", ok + "choose ComboBox1 18\n", 2},
      {"index past the last province", ok + "choose COMBOBOX2 81\n", 2},
      {"index past the last place", ok + "choose ComboBox5 932\n", 2},
      {"huge index", ok + "choose ComboBox3 99999999999999999999999999\n", 2},
      {"negative index", ok + "choose ComboBox3 -1\n", 2},
      {"index with a sign", ok + "choose ComboBox3 +1\n", 2},
      {"index with decimals", ok + "choose ComboBox3 1,0\n", 2},
      {"index not a number", ok + "choose ComboBox3 OCAK\n", 2},
      {"missing index", ok + "choose ComboBox3\n", 2},
      {"missing cell of choose", ok + "choose\n", 2},
      {"missing cell of set", ok + "set\n", 2},
      {"missing cell of type", ok + "type \n", 2},
      {"missing cell of leave", ok + "leave\n", 2},
      {"presses not a number", ok + "erase Edit3 two\n", 2},
      {"negative presses", ok + "erase Edit3 -1\n", 2},
      {"extra argument of erase", ok + "erase Edit3 1 1\n", 2},
      {"extra argument of choose", ok + "choose ComboBox3 1 2\n", 2},
      {"extra argument of leave", ok + "leave Edit5 Edit3\n", 2},
      {"argument of activate", ok + "activate now\n", 2},
      {"line count includes blank and comment lines", "# sizing\n\n" + ok + "\nerase\n", 5},
      {"the first faulty line is named", ok + "fly\nfly\n", 2},
      {"faulty last line without newline", ok + ok + "leave Edit42", 3},
      {"NUL byte in a text", ok + "set Edit3 4\0" "5\n"s, 2},
      {"NUL byte in a comment", "#\0\n"s + ok, 1},
      {"stray continuation byte", ok + "set Edit3 \x80\n", 2},
      {"byte FF", ok + "set Edit3 \xff\n", 2},
      {"overlong slash", ok + "set Edit3 \xc0\xaf\n", 2},
      {"overlong three-byte form", ok + "set Edit3 \xe0\x80\xaf\n", 2},
      {"UTF-16 surrogate", ok + "set Edit3 \xed\xa0\x80\n", 2},
      {"beyond U+10FFFF", ok + "set Edit3 \xf4\x90\x80\x80\n", 2},
      {"truncated sequence at line end", ok + "type Edit3 \xc5\n", 2},
      {"Latin-1 letter in a comment", ok + "# \xfe\n", 2},
      {"invalid UTF-8 in the action", ok + "s\xe9t Edit3 1\n", 2},
      {"set TEXT longer than a box takes", ok + "set Edit3 " + std::string(gh::kMaxCellText + 1, '7') + "\n", 2},
      {"type TEXT longer than a box takes, in characters", ok + "type ComboBox5 " + Repeat("ş", gh::kMaxCellText + 1) + "\n", 2},
  };
  // The script runs under --trace, so any action executed before the refusal would show up on
  // standard output.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const InProcessRun r = RunScript(c.script, "--trace");
    EXPECT_EQ(r.exit, 2);
    // An event here would mean the tool acted before it finished checking the script.
    EXPECT_EQ(r.out, "") << "an action ran before the script was refused";
    const auto lines = Lines(r.err);
    // The line check below runs only when standard error holds exactly one line.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find("line " + std::to_string(c.line) + ":"), std::string::npos) << lines[0];
  }
}

// Each case checks that standard error contains the given phrase, not that it is the whole
// message.
TEST(CliRefusal, MessageSaysWhatIsWrong) {
  struct Case {
    std::string script;
    std::string says;
  };
  // The NUL case gives an explicit length of 14 (11 bytes of "set Edit3 a", the NUL, "b" and the
  // newline) so the constructor does not stop at the NUL. The last case spells the limit as 1000,
  // so it depends on gh::kMaxCellText being 1000.
  const std::vector<Case> cases = {
      {"fly Edit3\n", "unknown action \"fly\""},
      {"set Edit999 1\n", "unknown cell \"Edit999\""},
      {"set Edit42 1\n", "Edit42 is a computed cell"},
      {"choose Edit3 1\n", "Edit3 is not a list cell"},
      {"choose ComboBox3 12\n", "ComboBox3 has 12 items (0 to 11)"},
      {"choose ComboBox3\n", "missing INDEX"},
      {"set Edit3 \xff\n", "invalid UTF-8"},
      {std::string("set Edit3 a\0b\n", 14), "NUL byte"},
      {"type Edit4 " + std::string(gh::kMaxCellText + 1, '5') + "\n",
       "type: TEXT is longer than 1000 characters, more than a box takes"},
  };
  for (const auto& c : cases) {
    const InProcessRun r = RunScript(c.script);
    EXPECT_EQ(r.exit, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

// A name in the wrong case, or a letter off, is answered with the cells it
// may mean, among those the action takes.
TEST(CliRefusal, UnknownNamesGetASuggestion) {
  // The expected text is matched together with a following newline, so a suggestion must end the
  // message.
  struct Case {
    std::string script;
    std::string says;  // after the unknown name; empty: no suggestion
  };
  // Suggestions are drawn only from cells the action accepts. For "choose ComboBox4" all four list
  // cells are offered, and for the stray blank in "set Edit 4" the cell is "Edit" with the edit
  // input cells Edit3, Edit4 and Edit5. Edit999 and the computed Edit42 get no suggestion.
  const std::vector<Case> cases = {
      {"choose combobox2 1\n", "choose: unknown cell \"combobox2\"; did you mean COMBOBOX2?"},
      {"set combobox2 ANKARA\n", "set: unknown cell \"combobox2\"; did you mean COMBOBOX2?"},
      {"choose ComboBox2 0\n", "; did you mean COMBOBOX2?"},
      {"set edit3 4\n", "; did you mean Edit3?"},
      {"leave EDIT5\n", "; did you mean Edit5?"},
      {"choose ComboBox4 0\n", "; did you mean ComboBox1, COMBOBOX2, ComboBox3 or ComboBox5?"},
      {"set Edit 4\n", "; did you mean Edit3, Edit4 or Edit5?"},  // the blank split the name
      {"Set Edit3 4\n", "unknown action \"Set\"; did you mean set?"},
      {"ACTIVATE\n", "unknown action \"ACTIVATE\"; did you mean activate?"},
      {"set Edit999 4\n", ""},   // no input cell is close
      {"choose Edit42 0\n", ""},  // a computed cell is no list
      {"fly Edit3\n", ""},
  };
  // Each script must give exactly one line on standard error, whether or not it carries a
  // suggestion.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const InProcessRun r = RunScript(c.script);
    EXPECT_EQ(r.exit, 2);
    ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
    // An empty expectation asserts that "did you mean" appears nowhere in the message.
    if (c.says.empty())
      EXPECT_EQ(r.err.find("did you mean"), std::string::npos) << r.err;
    else
      EXPECT_NE(r.err.find(c.says + "\n"), std::string::npos) << r.err;
  }
  // --list-items reports an unknown cell with the same wording and suggestion as a script does.
  const InProcessRun list = RunTool({"--list-items", "combobox2"});
  EXPECT_EQ(list.exit, 2);
  EXPECT_NE(list.err.find("unknown cell \"combobox2\"; did you mean COMBOBOX2?"), std::string::npos)
      << list.err;
  // "edit3" is close to Edit3, but Edit3 has no items, so no cell is offered.
  EXPECT_EQ(RunTool({"--list-items", "edit3"}).err.find("did you mean"), std::string::npos)
      << "only list cells have items";
}

// A misspelt option is answered with the options it may mean.
TEST(CliRefusal, UnknownOptionsGetASuggestion) {
  // Only the first line of the refusal is checked, and it must match in full, including the
  // "gunes-hesap-cli: " prefix.
  struct Case {
    std::vector<std::string> args;
    std::string says;  // the refusal's first line; ends in the suggestion, if any
  };
  // The "--citty=ANKARA" case shows that a joined form is quoted whole, value included, while the
  // suggestion names only the option. "--bogus" is close to no option, so its line ends at the
  // quoted name.
  const std::vector<Case> cases = {
      {{"--citty", "ANKARA"}, "unknown option \"--citty\"; did you mean --city?"},
      {{"--citty=ANKARA"}, "unknown option \"--citty=ANKARA\"; did you mean --city?"},
      {{"--JSON"}, "unknown option \"--JSON\"; did you mean --json?"},
      {{"--litre", "50"}, "unknown option \"--litre\"; did you mean --litres?"},
      {{"--list-item", "ComboBox3"}, "unknown option \"--list-item\"; did you mean --list-items?"},
      {{"--sav", "a.gunes"}, "unknown option \"--sav\"; did you mean --save?"},
      {{"--bogus"}, "unknown option \"--bogus\""},
  };
  // Each case exits with status 2 and writes nothing to standard output.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const InProcessRun r = RunTool(c.args);
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Lines(r.err).at(0), "gunes-hesap-cli: " + c.says);
  }
}

// The cell name is 100000 bytes long, yet the one-line refusal stays under 300 bytes, so the
// quoted word must be cut short.
TEST(CliRefusal, LongOffendingWordIsShortenedInTheMessage) {
  const InProcessRun r = RunScript("set " + std::string(100000, 'X') + " 1\n");
  EXPECT_EQ(r.exit, 2);
  EXPECT_EQ(Lines(r.err).size(), 1u);
  EXPECT_LT(r.err.size(), 300u);
}

TEST(CliArguments, BadArgumentsExitWithTwo) {
  // The cases cover clashing or repeated options, two script files, a script file that cannot be
  // opened, --list-items without a list cell or with extra words, --json mixed with --list-items,
  // extra words after help, and --numbered without --list-items or given twice. All are refusals
  // with exit status 2.
  const std::vector<std::vector<std::string>> cases = {
      {"--json", "--trace"},
      {"--trace", "--trace"},
      {"--bogus"},
      {"-x"},
      {"a.txt", "b.txt"},
      {"/nonexistent/script.txt"},
      {"--list-items"},
      {"--list-items", "Edit3"},
      {"--list-items", "NoSuchCell"},
      {"--list-items", "ComboBox3", "extra"},
      {"--json", "--list-items", "ComboBox3"},
      {"--help", "extra"},
      {"-h", "extra"},
      {"--list-items", "ComboBox3", "--numbered", "extra"},
      {"--list-items", "ComboBox3", "--numbered", "--numbered"},
      {"--numbered"},
  };
  // The first argument labels a failed expectation; each refusal must leave standard output empty
  // and standard error non-empty.
  for (const auto& args : cases) {
    const InProcessRun r = RunTool(args);
    EXPECT_EQ(r.exit, 2) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_NE(r.err, "") << args[0];
  }
}

// A file name is shown as a terminal can show it: a byte outside UTF-8 and a
// line break stand escaped, so the message stays one line of valid UTF-8.
TEST(CliArguments, FileNamesInMessagesAreEscaped) {
  // 0xF4 followed by a newline is not valid UTF-8, and the newline would break the message into
  // two lines. Both must come out as the four-character escapes \xF4 and \n.
  const std::string name = "/nonexistent/a\xF4\nb";
  const std::vector<std::vector<std::string>> cases = {
      {name},
      {"--open", name},
      {"--city", "ANKARA", "--save", name},
      {"--city", "ANKARA", "--pdf", name},
  };
  for (const auto& args : cases) {
    // For the option cases, the second-to-last argument is the option naming the file. The lone
    // file name is labelled "script".
    SCOPED_TRACE(args.size() > 1 ? args[args.size() - 2] : "script");
    const InProcessRun r = RunTool(args);
    // Only a non-zero exit is required here, because a script that cannot be opened exits with 2
    // while a failed --save or --pdf may exit with 1.
    EXPECT_NE(r.exit, 0);
    EXPECT_EQ(r.err.find('\xF4'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/nonexistent/a\\xF4\\nb"), std::string::npos) << r.err;
    // rfind with position 0 tests that the message starts with the tool's prefix.
    EXPECT_EQ(r.err.rfind("gunes-hesap-cli: ", 0), 0u) << r.err;
  }
}

// The words checked are ones a reader of --help must find, such as the actions with their
// arguments, the limits and the JSON field name. -h must print the identical text.
TEST(CliArguments, HelpAndVersion) {
  const InProcessRun help = RunTool({"--help"});
  EXPECT_EQ(help.exit, 0);
  for (const char* word : {"--json", "--trace", "--list-items", "choose CELL INDEX", "erase CELL [N]",
                           "16 MiB", "1000 characters", "Ctrl+D", "messages_left_out", "decimal comma",
                           "--help | -h", "--numbered", "\"agustos\"", "note on standard error"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  const InProcessRun h = RunTool({"-h"});
  EXPECT_EQ(h.exit, 0);
  EXPECT_EQ(h.out, help.out);

  // The version output must be exactly one line: the tool's name, a blank, and at least one more
  // character.
  const InProcessRun version = RunTool({"--version"});
  EXPECT_EQ(version.exit, 0);
  const auto lines = Lines(version.out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("gunes-hesap-cli ", 0), 0u);
  EXPECT_GT(lines[0].size(), std::string_view("gunes-hesap-cli ").size());
}

// The tool speaks English, also where the system refuses a file the window
// names in Turkish.
TEST(CliArguments, FileFailuresInEnglish) {
  // The process id in the name keeps other processes' runs from using the same link. Any old link
  // is removed first, because create_symlink fails when the name exists. The link points to
  // itself, so opening it loops.
  const std::string folder = testing::TempDir();
  const std::string loop = folder + "gh_cli_loop_" + std::to_string(::getpid());
  std::filesystem::remove(loop);
  std::filesystem::create_symlink(loop, loop);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The three cases save onto the temporary folder, onto the looping link and into a folder that
  // does not exist. Each exits with status 1 and prints exactly one English line.
  const std::vector<Case> cases = {
      {{"--city", "ANKARA", "--save", folder}, folder + ": could not be saved: it is a folder"},
      {{"--city", "ANKARA", "--save", loop}, loop + ": could not be saved: too many symbolic links, or a loop of them"},
      {{"--city", "ANKARA", "--save", "/nonexistent/a.gunes"},
       "/nonexistent/a.gunes: could not be saved: no such file or folder"},
  };
  for (const Case& c : cases) {
    const InProcessRun r = RunTool(c.args);
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, "gunes-hesap-cli: " + c.err + "\n");
  }
  // All checks above are EXPECTs, so this removal is always reached and the link does not outlive
  // the test.
  std::filesystem::remove(loop);
}

// Exit status 1 is for an output that cannot be written and for a fault
// inside the tool, each with one line on standard error, if that can still
// be written; a reader that went away gets no line.
TEST(CliArguments, FailuresEndWithOneLine) {
  // setUp receives the fake standard streams before the run and sets the failure to simulate. A
  // lambda without captures converts to this plain function pointer.
  struct Case {
    const char* what;
    std::vector<std::string> args;
    void (*setUp)(gh::test::StringIo&);
    std::string err;
  };
  // GH_SOURCE_DIR points to the source tree, where the sample script sits under examples/.
  const std::string sample = std::string(GH_SOURCE_DIR) + "/examples/sizing.txt";
  // A full standard output and an exception thrown while reading all exit with status 1 and one
  // line. Clearing failure is how this fake models a reader that went away, which gets no line. A
  // full standard error also gets no line, because there is nowhere to write it.
  const std::vector<Case> cases = {
      {"standard output full", {"--json", sample}, [](gh::test::StringIo& io) { io.failWrites = true; },
       "gunes-hesap-cli: cannot write to standard output: No space left on device\n"},
      {"help to a full standard output", {"--help"}, [](gh::test::StringIo& io) { io.failWrites = true; },
       "gunes-hesap-cli: cannot write to standard output: No space left on device\n"},
      {"the reader went away", {"--trace", sample},
       [](gh::test::StringIo& io) {
         io.failWrites = true;
         io.failure = "";
       },
       ""},
      {"messages to a full standard error", {"--city", "ANKARA", "--temp", "30"},
       [](gh::test::StringIo& io) { io.failErrorWrites = true; }, ""},
      {"a refusal to a full standard error", {"--bogus"}, [](gh::test::StringIo& io) { io.failErrorWrites = true; },
       ""},
      {"out of memory", {"--json"},
       [](gh::test::StringIo& io) { io.readThrows = std::make_exception_ptr(std::bad_alloc()); },
       "gunes-hesap-cli: out of memory\n"},
      {"a fault inside", {"--json"},
       [](gh::test::StringIo& io) { io.readThrows = std::make_exception_ptr(std::runtime_error("broken")); },
       "gunes-hesap-cli: internal fault: broken\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets fresh streams holding a one-line script, so one case's failure settings never
    // carry into the next.
    gh::test::StringIo io("set Edit3 4\n");
    c.setUp(io);
    const InProcessRun r = gh::test::RunInProcess(c.args, io);
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.err, c.err);
  }
  // A failure to read standard input is a refusal, not a fault.
  gh::test::StringIo unreadable;
  unreadable.failInput = true;
  const InProcessRun r = gh::test::RunInProcess({}, unreadable);
  EXPECT_EQ(r.exit, 2);
  EXPECT_EQ(Lines(r.err).front(), "gunes-hesap-cli: cannot read standard input: Input/output error");
}

// A person at a terminal is told where the script goes and how to end it,
// whenever the tool reads its script from there.
TEST(CliArguments, TerminalHint) {
  // The hint must start standard error exactly, newline included.
  const std::string hint =
      "gunes-hesap-cli: reading a script from standard input, one action a line; end it with Ctrl+D at "
      "the start of a line (--help lists the actions)\n";
  const std::string sample = std::string(GH_SOURCE_DIR) + "/examples/sizing.txt";
  struct Case {
    std::vector<std::string> args;
    bool hinted;
  };
  // The hint appears when the script comes from the terminal, with no file argument or with "-". A
  // script file, --city alone and --help give no hint. "--city VAN -" shows that "-" makes a
  // --city run read its script from standard input.
  const std::vector<Case> cases = {
      {{}, true}, {{"--json"}, true}, {{"--city", "VAN", "-"}, true}, {{"-"}, true},
      {{sample}, false}, {{"--city", "VAN"}, false}, {{"--help"}, false},
  };
  for (const auto& c : cases) {
    // Every case has a valid one-line script and a terminal flag set on the fake streams, so all
    // of them exit with 0.
    gh::test::StringIo io("set Edit3 4\n");
    io.terminal = true;
    const InProcessRun r = gh::test::RunInProcess(c.args, io);
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.err.rfind(hint, 0) == 0, c.hinted) << r.err;
  }
}

// ---------------------------------------------------------------------------
// Script syntax that is accepted

TEST(CliScript, TextIsEverythingAfterTheBlankThatFollowsTheCell) {
  // Each case runs with --json and reads the named cell back from the JSON output.
  struct Case {
    const char* what;
    std::string script;
    std::string cell;
    std::string text;
  };
  // The two empty-text cases first set "4", so an empty result proves the cell was cleared rather
  // than left untouched. "erase Edit3 3" removes 😀, € and ğ, one press each, whatever their byte
  // lengths, leaving "1". A press count larger than any integer type just empties the text. "007"
  // reads as index 7, AĞUSTOS. The last case is exactly gh::kMaxCellText two-byte letters, twice
  // that many bytes, and is accepted.
  const std::vector<Case> cases = {
      {"leading and trailing blanks kept", "set Edit3  3 \n", "Edit3", " 3 "},
      {"blanks between action and cell", "set   Edit3 3\n", "Edit3", "3"},
      {"empty text after the blank", "set Edit3 4\nset Edit3 \n", "Edit3", ""},
      {"no blank after the cell", "set Edit3 4\nset Edit3\n", "Edit3", ""},
      {"CR of a CR LF line end dropped", "set Edit3 3\r\n", "Edit3", "3"},
      {"last line without newline", "set Edit3 3", "Edit3", "3"},
      {"quotes and backslashes", "set Edit3 a\"b\\c\n", "Edit3", "a\"b\\c"},
      {"tab inside the text", "set Edit3 \t1\t\n", "Edit3", "\t1\t"},
      {"Turkish letters", "set Edit3 ĞÜŞİÖÇ ığüşöç\n", "Edit3", "ĞÜŞİÖÇ ığüşöç"},
      {"comments and blank lines skipped", "# x\n\n   \n  # y\nset Edit3 3\n", "Edit3", "3"},
      {"byte order mark at the start", "\xEF\xBB\xBFset Edit3 3\n", "Edit3", "3"},
      {"type appends code points", "set Edit3 a\ntype Edit3 ğ€😀\n", "Edit3", "ağ€😀"},
      {"erase removes code points", "set Edit3 1ğ€😀\nerase Edit3 3\n", "Edit3", "1"},
      {"erase defaults to one press", "set Edit3 12\nerase Edit3\n", "Edit3", "1"},
      {"erase of zero presses", "set Edit3 12\nerase Edit3 0\n", "Edit3", "12"},
      {"erase beyond the text", "set Edit3 12\nerase Edit3 99999999999999999999999\n", "Edit3", ""},
      {"typing into a list cell", "type ComboBox3 OC\n", "ComboBox3", "OC"},
      {"choose a month", "choose ComboBox3 11\n", "ComboBox3", "ARALIK"},
      {"choose with leading zeros", "choose ComboBox3 007\n", "ComboBox3", "AĞUSTOS"},
      {"a box's worth of two-byte letters", "set ComboBox5 " + Repeat("ş", gh::kMaxCellText) + "\n",
       "ComboBox5", Repeat("ş", gh::kMaxCellText)},
  };
  // ASSERT stops a case with a non-zero exit before its output is parsed as JSON.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const InProcessRun r = RunScript(c.script, "--json");
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(ParseJson(r.out)["cells"][c.cell].Str(), c.text);
  }
}

// A box holds at most kMaxCellText characters: a keystroke into a full box
// does nothing (no change, no rule), and typing goes on once there is room.
TEST(CliScript, TypingStopsWhenTheBoxIsFull) {
  // Each case also counts the user events on the box in the trace, to show that keystrokes into a
  // full box report nothing.
  const std::size_t full = gh::kMaxCellText;
  struct Case {
    const char* what;
    std::string script;
    std::string cell;
    std::string text;      // the box's text at the end
    std::size_t changes;   // user events on the box
  };
  // In the first case the set counts 1, "a" fills the box and counts 1, and "b" and "c" do
  // nothing, for 2. In the last case the set counts 1, each of the two erase presses counts 1, and
  // of "234" only "2" and "3" fit, for 1 + 2 + 2 = 5.
  const std::vector<Case> cases = {
      {"the last character that fits", "set Edit3 " + std::string(full - 1, 'x') + "\ntype Edit3 abc\n", "Edit3",
       std::string(full - 1, 'x') + "a", 2},
      {"a full box takes nothing", "set Edit3 " + std::string(full, 'x') + "\ntype Edit3 abc\n", "Edit3",
       std::string(full, 'x'), 1},
      {"characters, not bytes", "set ComboBox5 " + Repeat("ş", full - 1) + "\ntype ComboBox5 ğü\n", "ComboBox5",
       Repeat("ş", full - 1) + "ğ", 2},
      {"room again after an erase", "set Edit4 " + std::string(full, '1') + "\nerase Edit4 2\ntype Edit4 234\n",
       "Edit4", std::string(full - 2, '1') + "23", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const InProcessRun r = RunScript(c.script, "--trace");
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto events = TraceEvents(r.out);
    std::size_t changes = 0;
    // The prefix keeps the blank after the cell name, so "user Edit3 " does not also count Edit30
    // events.
    for (const auto& e : events) changes += e.rfind("user " + c.cell + " ", 0) == 0;
    EXPECT_EQ(changes, c.changes);
    // The last trace line is the final event, which carries every cell's text.
    EXPECT_EQ(ParseJson(Lines(r.out).back())["cells"][c.cell].Str(), c.text);
  }
}

// A selection holds the item index, or -1 when no item is selected.
TEST(CliScript, SelectedPositionFollowsChooseAndTyping) {
  struct Case {
    std::string script;
    int selected;
  };
  // Choosing index 4 selects MAYIS. Typing a letter makes the text differ from the item, so the
  // selection drops to -1. Setting the same MAYIS text leaves the selection at 4.
  const std::vector<Case> cases = {
      {"choose ComboBox3 4\n", 4},
      {"choose ComboBox3 4\ntype ComboBox3 x\n", -1},
      {"choose ComboBox3 4\nset ComboBox3 MAYIS\n", 4},  // an equal text changes nothing
  };
  for (const auto& c : cases) {
    const InProcessRun r = RunScript(c.script, "--json");
    EXPECT_EQ(ParseJson(r.out)["selected"]["ComboBox3"].Num(), c.selected) << c.script;
  }
}

// ---------------------------------------------------------------------------
// Outputs

TEST(CliOutput, JsonHasEveryCellTheFourSelectionsAndTheMessages) {
  // Persons is set to "abc" after UnitConsumption, and leaving Edit5 runs the temperature check on
  // an empty text.
  const InProcessRun r = RunScript("set Edit4 45\nset Edit3 abc\nchoose ComboBox3 2\nleave Edit5\n", "--json");
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Json j = ParseJson(r.out);
  // The top-level keys are checked in order, so a reader may rely on their sequence.
  ASSERT_EQ(j.Obj().size(), 6u);
  EXPECT_EQ(j.Obj()[0].first, "cells");
  EXPECT_EQ(j.Obj()[1].first, "selected");
  EXPECT_EQ(j.Obj()[2].first, "stale");
  EXPECT_EQ(j.Obj()[3].first, "implausible");
  EXPECT_EQ(j.Obj()[4].first, "surplus_heat");
  EXPECT_EQ(j.Obj()[5].first, "messages");
  // A script runs as typed; the persons "abc" make no sense.
  ASSERT_EQ(j["implausible"].Arr().size(), 1u);
  EXPECT_EQ(j["implausible"].Arr()[0].Str(), "Edit3");

  const auto& cells = j["cells"].Obj();
  // All 163 cells appear as strings, including computed ones such as Edit42, which is empty here.
  ASSERT_EQ(cells.size(), 163u);
  for (const auto& [name, text] : cells) EXPECT_TRUE(text.IsString()) << name;
  EXPECT_EQ(j["cells"]["Edit3"].Str(), "abc");
  EXPECT_EQ(j["cells"]["ComboBox3"].Str(), "MART");
  EXPECT_EQ(j["cells"]["Edit30"].Str(), "1");
  EXPECT_EQ(j["cells"]["Edit42"].Str(), "");
  for (const char* name : {"Edit1", "Edit168", "Edit128", "Edit160", "Edit163", "COMBOBOX2", "ComboBox5"})
    EXPECT_NE(j["cells"].Find(name), nullptr) << name;

  // The four list cells appear in this order, and ComboBox1, never touched, reads -1.
  const auto& selected = j["selected"].Obj();
  ASSERT_EQ(selected.size(), 4u);
  EXPECT_EQ(selected[0].first, "ComboBox1");
  EXPECT_EQ(selected[1].first, "COMBOBOX2");
  EXPECT_EQ(selected[2].first, "ComboBox3");
  EXPECT_EQ(selected[3].first, "ComboBox5");
  EXPECT_EQ(j["selected"]["ComboBox1"].Num(), -1);
  EXPECT_EQ(j["selected"]["ComboBox3"].Num(), 2);

  // "abc" persons: one conversion failure quoting the text; then the empty
  // desired temperature fails the temperature check's conversion.
  const auto& messages = j["messages"].Arr();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0]["kind"].Str(), "conversion");
  EXPECT_NE(messages[0]["text"].Str().find("abc"), std::string::npos);
  EXPECT_EQ(messages[1]["kind"].Str(), "conversion");
}

// The sheet goes to standard output, and each message goes to standard error as "kind: text".
TEST(CliOutput, DefaultShowsTheSheetAndMessagesOnStandardError) {
  // ADANA is chosen, the desired temperature is 45, Persons is 3, UnitConsumption is 45 and
  // December's ratio Edit41 is "0,5". Then the temperature drops to 20 and is left, which gives
  // the one temperature message.
  const InProcessRun r = RunScript(
      "choose COMBOBOX2 0\nset Edit5 45\nset Edit3 3\nset Edit4 45\nset Edit41 0,5\n"
      "set Edit5 20\nleave Edit5\n");
  // Only the exit status is asserted, so the checks of standard error and the sheet below still
  // run and report together.
  ASSERT_EQ(r.exit, 0);
  EXPECT_EQ(r.err, "temperature: " + std::string(kTemperatureMessage) + "\n");
  for (const char* text :
       {"KOLLEKTÖR   TİPİ", "ŞEHİR", "ADANA", "KİŞİ SAYISI", "BİRİM SU TÜKETİMİ (lt)",
        "İSTENİLEN SU SICAKLIĞI (°C)", "HESAP YAPILAN AY", "ADET", "VERİM", "TOPLAM NET ALAN",
        "İL/İLÇE", "ANTİFİRİZ ORAN %", "AYLAR", "BİR KOLLEKTÖRÜN ÜRETTİĞİ",
        "SİSTEMİN TOPLAM ÜRETTİĞİ", "(kcal/gün)", "TOPLAM", "DEPOLAMA HACMİ (m³)",
        "POMPA DEBİSİ (m³/saat)", "ANA GİDİŞ-DÖNÜŞ BORU ÇAPI"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;

  // Each month row starts with its name and shows its figures in window
  // order: mains temperature, solar energy, occupancy, daily water.
  const auto lines = Lines(r.out);
  // Returns the first line that starts with the month name and a blank, or an empty string, which
  // the ASSERT_GE below rejects.
  auto row = [&](std::string_view month) -> std::string {
    for (const auto& l : lines)
      if (l.rfind(std::string(month) + " ", 0) == 0) return l;
    return {};
  };
  // Splits a row on white space, so padding between columns does not affect the comparison.
  const auto columnsOf = [](const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  };
  // January shows 3 × 45 × 1 = 135 litres. December's ratio 0,5 gives 135 × 0,5 = 67,5, which is
  // shown as 68.
  const auto january = columnsOf(row("OCAK"));
  ASSERT_GE(january.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(january.begin(), january.begin() + 5),
            (std::vector<std::string>{"OCAK", "14,5", "1806", "1", "135"}));
  const auto december = columnsOf(row("ARALIK"));
  ASSERT_GE(december.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(december.begin(), december.begin() + 5),
            (std::vector<std::string>{"ARALIK", "17,4", "1574", "0,5", "68"}));
  // August's mains temperature for ADANA is 29, matched with blanks on both sides so that 290 or
  // 129 do not count.
  EXPECT_NE(row("AĞUSTOS").find(" 29 "), std::string::npos);
}

// A tab and the escape byte of a terminal control sequence must be written as \t and \x1B, and no
// raw escape byte may reach standard output.
TEST(CliOutput, DefaultShowsControlCharactersEscaped) {
  const InProcessRun r = RunScript("set Edit3 a\tb\x1b[2J\n");
  ASSERT_EQ(r.exit, 0);
  EXPECT_NE(r.out.find("a\\tb\\x1B[2J"), std::string::npos);
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
}

// An invisible format character that could make a text show as another
// (U+202E turns "TL 000.54" into "45.000 LT" on the screen) stands escaped
// in the table and the CSV, and as a JSON escape of the same character.
TEST(CliOutput, InvisibleFormatCharactersStandEscaped) {
  struct Case {
    const char* mode;
    const char* shown;
  };
  const Case cases[] = {{"", "\\u202ETL 000.54\\U000E0041"},
                        {"--csv", "\\u202ETL 000.54\\U000E0041"},
                        {"--json", "\\u202eTL 000.54\\udb40\\udc41"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The raw character must appear neither on standard output nor inside any message on standard
    // error.
    const InProcessRun r = RunScript("set Edit3 \u202eTL 000.54\U000E0041\n", c.mode);
    ASSERT_EQ(r.exit, 0);
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out.substr(0, 400);
    EXPECT_EQ(r.out.find("\u202e"), std::string::npos);
    EXPECT_EQ(r.err.find("\u202e"), std::string::npos) << "a message quotes it unescaped";
  }
}

// Typing "45" into UnitConsumption with Persons "3", ADANA chosen and the
// desired temperature 45: the demand rule runs for "4" and then for "45";
// each month's DailyWater write runs that month's required-energy rule before
// the next month is written. ADANA's mains water, January first: 14,5 13,4
// 15,1 17,4 20,7 24,3 27,4 29 28,6 25,9 21,2 17,4 °C; RequiredEnergy is
// DailyWater × (45 − mains), rounded half to even (135 × 29,9 = 4036,5 →
// "4036").
TEST(CliTrace, TypingUnitConsumptionWritesMonthByMonth) {
  // Typing "45" is two keystrokes, so the expected events are built for "4" and then for "45".
  const InProcessRun r = RunScript("choose COMBOBOX2 0\nset Edit5 45\nset Edit3 3\ntype Edit4 45\n", "--trace");
  ASSERT_EQ(r.exit, 0) << r.err;
  struct Keystroke {
    const char* typed;
    const char* daily;
    std::vector<const char*> required;  // January … December
  };
  // For "4", daily water is 3 × 4 = 12, and January needs 12 × (45 − 14,5) = 366. For "45", daily
  // water is 135, and January needs 135 × 30,5 = 4117,5, which rounds half to even to 4118.
  const std::vector<Keystroke> keystrokes = {
      {"4", "12", {"366", "379", "359", "331", "292", "248", "211", "192", "197", "229", "286", "331"}},
      {"45", "135",
       {"4118", "4266", "4036", "3726", "3280", "2794", "2376", "2160", "2214", "2578", "3213", "3726"}},
  };
  std::vector<std::string> expected;
  for (const Keystroke& k : keystrokes) {
    expected.push_back(std::string("user Edit4 ") + k.typed);
    // Each month's daily-water write is followed at once by that month's required-energy write,
    // matching the order the trace must show.
    for (int m = 1; m <= 12; ++m) {
      expected.push_back("write " + Edit(41 + m) + " " + k.daily);
      expected.push_back("write " + Edit(53 + m) + " " + k.required[static_cast<std::size_t>(m - 1)]);
    }
  }
  expected.push_back("final");
  // The comparison starts at the first keystroke, so the events from the choose and the sets above
  // it are left out.
  EXPECT_EQ(From(TraceEvents(r.out), "user Edit4 4"), expected);
  // The final event must hold the values after the second keystroke, not the first.
  const Json final = ParseJson(Lines(r.out).back());
  EXPECT_EQ(final["cells"]["Edit54"].Str(), "4118");
  EXPECT_EQ(final["cells"]["Edit42"].Str(), "135");
}

// The whole trace is compared. Setting Persons alone writes nothing, and without a desired
// temperature no required-energy cell is written.
TEST(CliTrace, TypingWithoutDesiredTemperatureWritesOnlyDailyWater) {
  const InProcessRun r = RunScript("set Edit3 3\ntype Edit4 45\n", "--trace");
  ASSERT_EQ(r.exit, 0);
  std::vector<std::string> expected{"user Edit3 3", "user Edit4 4"};
  for (int m = 1; m <= 12; ++m) expected.push_back("write " + Edit(41 + m) + " 12");
  expected.push_back("user Edit4 45");
  for (int m = 1; m <= 12; ++m) expected.push_back("write " + Edit(41 + m) + " 135");
  expected.push_back("final");
  EXPECT_EQ(TraceEvents(r.out), expected);
}

TEST(CliTrace, MessagesAndFocusStandWhereTheyHappen) {
  struct Case {
    const char* what;
    std::string script;
    std::string from;
    std::vector<std::string> events;
  };
  const std::string occupancy = "message occupancy " + std::string(kOccupancyMessage);
  const std::string temperature = "message temperature " + std::string(kTemperatureMessage);
  // October writes 135 × 2 = 270 before it rejects the ratio, resets it to "1" and writes 135.
  // March resets before any write, so its daily water is never written. Typing "25" into March's
  // "1" gives "12", which is reset to "1", and then "15", which is reset again. In the temperature
  // case, leaving Edit3 while the focus is back on Edit5 adds no event. Choosing an item again is
  // reported again. An equal set, presses on an empty text and an empty type report nothing, so
  // erasing 5 presses gives a single event.
  const std::vector<Case> cases = {
      {"October computes with the rejected ratio first",
       "set Edit3 3\nset Edit4 45\nset Edit39 2\n",
       "user Edit39 2",
       {"user Edit39 2", "write Edit51 270", occupancy, "write Edit39 1", "write Edit51 135", "final"}},
      {"March resets before it computes",
       "set Edit3 3\nset Edit4 45\nset Edit32 2\n",
       "user Edit32 2",
       {"user Edit32 2", occupancy, "write Edit32 1", "final"}},
      {"typing goes on from the text the rule left",
       "set Edit3 3\nset Edit4 45\ntype Edit32 25\n",
       "user Edit32 12",
       {"user Edit32 12", occupancy, "write Edit32 1", "user Edit32 15", occupancy, "write Edit32 1", "final"}},
      {"temperature check puts the focus back",
       "set Edit5 34,9\nleave Edit5\nleave Edit3\nset Edit5 35\nleave Edit5\n",
       "user Edit5 34,9",
       {"user Edit5 34,9", temperature, "focus Edit5", "user Edit5 35", "final"}},
      {"choose reports also an unchanged item",
       "choose ComboBox3 0\nchoose ComboBox3 0\n",
       "user ComboBox3 OCAK",
       {"user ComboBox3 OCAK", "user ComboBox3 OCAK", "final"}},
      {"equal set and presses on an empty text report nothing",
       "set Edit3 1\nset Edit3 1\nerase Edit3 5\ntype Edit3 \n",
       "user Edit3 1",
       {"user Edit3 1", "user Edit3 ", "final"}},
  };
  // Each case's events are compared from its own first event to the final one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const InProcessRun r = RunScript(c.script, "--trace");
    ASSERT_EQ(r.exit, 0);
    EXPECT_EQ(From(TraceEvents(r.out), c.from), c.events);
  }
}

// The final event has the same cells and selections as --json, but no messages list, because the
// trace reports messages where they happen.
TEST(CliTrace, FinalEventCarriesCellsAndSelections) {
  const InProcessRun r = RunScript("choose ComboBox3 1\n", "--trace");
  const Json final = ParseJson(Lines(r.out).back());
  EXPECT_EQ(final["event"].Str(), "final");
  EXPECT_EQ(final["cells"].Obj().size(), 163u);
  EXPECT_EQ(final["cells"]["ComboBox3"].Str(), "ŞUBAT");
  EXPECT_EQ(final["selected"]["ComboBox3"].Num(), 1);
  EXPECT_EQ(final.Find("messages"), nullptr);
}

// ---------------------------------------------------------------------------
// List items

TEST(CliListItems, ProvincesInStoredOrder) {
  // The 81 provinces come in the order they are stored, which sets the index that choose uses.
  const InProcessRun r = RunTool({"--list-items", "COMBOBOX2"});
  ASSERT_EQ(r.exit, 0);
  const auto items = Lines(r.out);
  ASSERT_EQ(items.size(), 81u);
  EXPECT_EQ(items[0], "ADANA");
  EXPECT_EQ(items[3], "AĞRI");
  EXPECT_EQ(items[6], "ANKARA");
  EXPECT_EQ(items[30], "ERZURUM");
  EXPECT_EQ(items[41], "İZMİR");
  EXPECT_EQ(items[80], "ZONGULDAK");
}

// Lines must keep leading and trailing blanks, because place names such as " HATAY" and "
// Bahçesaray " carry them.
TEST(CliListItems, PlacesKeepTheirBlanks) {
  const InProcessRun r = RunTool({"--list-items", "ComboBox5"});
  ASSERT_EQ(r.exit, 0);
  const auto items = Lines(r.out);
  ASSERT_EQ(items.size(), 932u);
  const std::vector<std::pair<std::size_t, std::string>> telling = {
      {0, "ADANA"},        {9, "Saimbeylı"},   {306, "EDİRNE "},  {404, " HATAY"},
      {590, "KOCAELİ - İZMİT"}, {894, "VAN"}, {895, " Bahçesaray "}, {897, " Çaldıran  "},
      {901, "  Gevaş"},    {905, " Özalp "},   {926, "ZONGULDAK"}};
  for (const auto& [index, text] : telling) EXPECT_EQ(items[index], text) << index;
}

// The 12 months and 18 models match the index limits that the refusal test checks, 12 and 18.
TEST(CliListItems, ModelsAndMonths) {
  const auto months = Lines(RunTool({"--list-items", "ComboBox3"}).out);
  EXPECT_EQ(months, (std::vector<std::string>{"OCAK", "ŞUBAT", "MART", "NİSAN", "MAYIS", "HAZİRAN",
                                              "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK"}));
  EXPECT_EQ(Lines(RunTool({"--list-items", "ComboBox1"}).out).size(), 18u);
}

// --numbered works on either side of the cell name. Each line is the index, a tab and the item
// text, so the index can be passed straight to choose.
TEST(CliListItems, NumberedGivesIndexTabText) {
  for (const auto& args : {std::vector<std::string>{"--list-items", "ComboBox3", "--numbered"},
                           std::vector<std::string>{"--list-items", "--numbered", "ComboBox3"}}) {
    const InProcessRun r = RunTool(args);
    ASSERT_EQ(r.exit, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "0\tOCAK");
    EXPECT_EQ(lines[7], "7\tAĞUSTOS");
    EXPECT_EQ(lines[11], "11\tARALIK");
  }
  const auto places = Lines(RunTool({"--list-items", "ComboBox5", "--numbered"}).out);
  ASSERT_EQ(places.size(), 932u);
  EXPECT_EQ(places[895], "895\t Bahçesaray ");  // the blanks stay
}

// Without a list cell to list, the refusal names the four list cells.
TEST(CliListItems, RefusalNamesTheListCells) {
  // Each of the five forms is refused with a list of all four list cells, each with its label and
  // the option that sets it.
  const std::vector<std::vector<std::string>> cases = {
      {"--list-items"}, {"--list-items", "--numbered"}, {"--list-items", "Edit3"},
      {"--list-items", "NoSuchCell"}, {"--list-items", "combobox2"}};
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    const InProcessRun r = RunTool(args);
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "");
    for (const char* line : {"  ComboBox1  KOLLEKTÖR TİPİ (collector model, --model)\n",
                             "  COMBOBOX2  ŞEHİR (province, --city)\n",
                             "  ComboBox3  HESAP YAPILAN AY (design month, --month)\n",
                             "  ComboBox5  İL/İLÇE (province or district, --district)\n"})
      EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
  }
}

// ---------------------------------------------------------------------------
// Hostile input

// Texts as long as a box takes, full of what a terminal or a JSON reader
// trips over.
TEST(CliHostile, PastedLongTextsRunAndStayValidJson) {
  // The script is built to produce a known sequence of messages from texts as long as a box holds.
  const std::size_t full = gh::kMaxCellText;
  std::string script = "set Edit3 3\nset Edit4 45\n";
  // Every "…7" is out of range: 990 range messages, each resetting to "1".
  script += "type Edit31 " + std::string(990, '7') + "\n";
  // Each press removes one character, so 1000 presses empty the "1" the last range check left, and
  // Edit31 ends as "".
  script += "erase Edit31 1000\n";
  // gh::kMaxCellText − 5 nines plus "E4000" fills the box exactly and is far too large to convert.
  script += "set Edit3 " + std::string(full - 5, '9') + "E4000\n";            // too large a number
  script += "set Edit5 " + std::string(full - 2, '\x01') + "\"\\\n";         // control characters
  script += "set Edit30 " + std::string(full - 1, 'x') + "ş\n";
  script += "leave Edit5\n";
  const InProcessRun r = RunScript(script, "--json");
  ASSERT_EQ(r.exit, 0) << r.err;
  const Json j = ParseJson(r.out);
  // The cells keep the full pasted texts byte for byte, including control characters, quotes and
  // backslashes.
  EXPECT_EQ(j["cells"]["Edit3"].Str().size(), full);
  EXPECT_EQ(j["cells"]["Edit5"].Str(), std::string(full - 2, '\x01') + "\"\\");
  EXPECT_EQ(j["cells"]["Edit31"].Str(), "");
  EXPECT_EQ(j["cells"]["Edit43"].Str(), "135");
  const auto& messages = j["messages"].Arr();
  // There are 990 range messages and then three conversion failures. The first of those quotes the
  // Edit3 text. 993 messages fit under the JSON limit, so nothing is counted as left out.
  ASSERT_EQ(messages.size(), 990u + 3u);
  EXPECT_EQ(messages[989]["kind"].Str(), "occupancy");
  for (std::size_t i = 990; i < messages.size(); ++i) EXPECT_EQ(messages[i]["kind"].Str(), "conversion");
  EXPECT_NE(messages[990]["text"].Str().find(std::string(40, '9')), std::string::npos)
      << "the failure quotes the pasted text";
  EXPECT_EQ(j.Find("messages_left_out"), nullptr);
}

// --json lists the first kMaxJsonMessages messages and counts the others;
// --trace and the default output show every one.
TEST(CliHostile, JsonListsTheFirstThousandMessagesAndCountsTheRest) {
  // Typing gh::kMaxCellText sevens gives one range message per keystroke. The first case expects
  // that to equal gh::cli::kMaxJsonMessages, so it depends on the two constants being equal.
  const std::string fill = "set Edit3 3\nset Edit4 45\ntype Edit31 " + std::string(gh::kMaxCellText, '7') + "\n";
  struct Case {
    std::string script;
    std::size_t messages;
  };
  // Leaving Edit5 with no temperature adds one conversion message. 500 sevens in Edit32 add 500
  // more. Only the first kMaxJsonMessages messages are listed.
  const std::vector<Case> cases = {
      {fill, gh::cli::kMaxJsonMessages},
      {fill + "leave Edit5\n", gh::cli::kMaxJsonMessages + 1},
      {fill + "type Edit32 " + std::string(500, '7') + "\nleave Edit5\n", gh::cli::kMaxJsonMessages + 501},
  };
  for (const auto& c : cases) {
    const Json j = ParseJson(RunScript(c.script, "--json").out);
    const auto& listed = j["messages"].Arr();
    ASSERT_EQ(listed.size(), std::min(c.messages, gh::cli::kMaxJsonMessages));
    // All listed messages are range messages, because the extra ones, including the leave message,
    // fall past the cut.
    EXPECT_EQ(listed.back()["kind"].Str(), "occupancy");
    if (c.messages > gh::cli::kMaxJsonMessages) {
      ASSERT_TRUE(j["messages_left_out"].IsNumber());
      EXPECT_EQ(j["messages_left_out"].Num(), static_cast<double>(c.messages - gh::cli::kMaxJsonMessages));
      // When present, messages_left_out must be the last key of the object.
      EXPECT_EQ(j.Obj().back().first, "messages_left_out");
    } else {
      EXPECT_EQ(j.Find("messages_left_out"), nullptr);
    }

    // --trace shows every message as an event, and the default output writes one line per message
    // to standard error. Neither has a cap.
    std::size_t traced = 0;
    for (const auto& e : TraceEvents(RunScript(c.script, "--trace").out)) traced += e.rfind("message ", 0) == 0;
    EXPECT_EQ(traced, c.messages);
    EXPECT_EQ(Lines(RunScript(c.script).err).size(), c.messages);
  }
}

// There are 100000 chooses, and every 1000th adds a type into Edit3. The last choose uses index
// 99999 % 12 = 3, which is NİSAN.
TEST(CliHostile, ManyActions) {
  std::string script;
  for (int i = 0; i < 100000; ++i) {
    script += "choose ComboBox3 " + std::to_string(i % 12) + "\n";
    if (i % 1000 == 0) script += "type Edit3 " + std::to_string(i) + "\n";
  }
  const InProcessRun r = RunScript(script, "--json");
  ASSERT_EQ(r.exit, 0);
  EXPECT_EQ(ParseJson(r.out)["cells"]["ComboBox3"].Str(), "NİSAN");
}

// Random scripts of well-formed actions with random texts run to the end, and
// --json and --trace agree on the outcome; the same scripts with one faulty
// line are refused, naming that line.
TEST(CliHostile, RandomScripts) {
  // The fixed seed makes every run draw the same scripts, so a failure repeats. below(n) gives a
  // value from 0 to n − 1.
  std::mt19937 rng(20240611);
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  std::vector<std::string> inputs = {"Edit3", "Edit4", "Edit5", "Edit30", "Edit35", "Edit39", "Edit41"};
  for (const gh::CellId list : gh::kListCells) inputs.emplace_back(gh::Info(list).control);
  // The texts include values that fail conversion, are out of range, use a decimal comma or point,
  // or are month names, so the scripts reach many rules.
  const std::vector<std::string> texts = {"", "3", "45", "0,5", "2", "-1", "1E4000", "abc", "ş", " 7 ", "0",
                                          "99999999999999999999", "1,5e-2", ",", "35", "100,5", "OCAK", "1.5"};
  // Every entry is refused on its own: an unknown action, a computed cell, an index past the list,
  // a non-numeric count, a missing cell, a NUL byte (hence the explicit length of 11), invalid
  // UTF-8, choose on an edit cell and an argument to activate.
  const std::vector<std::string> faults = {"fly", "set Edit42 1", "choose ComboBox3 12", "erase Edit3 x",
                                           "leave", std::string("set Edit3 \0", 11), "set Edit3 \xC3(",
                                           "choose Edit3 0", "activate x"};
  // Appends zero to three pieces to a base text: a single ASCII byte with a newline turned into
  // "n", control bytes, multi-byte letters, or another base text. No piece can end the line early.
  auto randomText = [&] {
    std::string t = texts[below(texts.size())];
    for (std::size_t k = below(4); k > 0; --k) {
      switch (below(4)) {
        case 0: {
          // A value of 1 to 126 can never be NUL, and a newline is replaced below.
          const char c = static_cast<char>(1 + below(126));  // any ASCII but NUL and LF
          t += c == '\n' ? 'n' : c;
          break;
        }
        case 1: t += "\t\x1b\x7f"; break;
        case 2: t += "ğİ€😀"; break;
        default: t += texts[below(texts.size())];
      }
    }
    return t;
  };
  // Every action is well formed. Choose indexes stay below the list's item count and erase counts
  // are 0 to 3. Cases 5 to 7 all set, so set is drawn three times as often as the others.
  auto randomAction = [&] {
    switch (below(8)) {
      case 0: {
        const gh::CellInfo& list = gh::Info(gh::kListCells[below(gh::kListCells.size())]);
        return "choose " + std::string(list.control) + " " + std::to_string(below(list.items.size()));
      }
      case 1: return "erase " + inputs[below(inputs.size())] + " " + std::to_string(below(4));
      case 2: return "leave " + inputs[below(inputs.size())];
      case 3: return std::string("activate");
      case 4: return "type " + inputs[below(inputs.size())] + " " + randomText();
      default: return "set " + inputs[below(inputs.size())] + " " + randomText();
    }
  };

  // Each round runs 1 to 30 random actions under --json and under --trace. Both runs must succeed
  // and agree.
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> lines;
    for (std::size_t i = 1 + below(30); i > 0; --i) lines.push_back(randomAction());
    std::string script;
    for (const auto& l : lines) script += l + "\n";
    SCOPED_TRACE(script);

    const InProcessRun json = RunScript(script, "--json");
    const InProcessRun trace = RunScript(script, "--trace");
    ASSERT_EQ(json.exit, 0) << json.err;
    ASSERT_EQ(trace.exit, 0) << trace.err;
    const Json j = ParseJson(json.out);
    std::vector<std::string> messages;
    for (const auto& m : j["messages"].Arr()) messages.push_back("message " + m["kind"].Str() + " " + m["text"].Str());
    const auto events = TraceEvents(trace.out);
    std::vector<std::string> traced;
    for (const auto& e : events)
      if (e.rfind("message ", 0) == 0) traced.push_back(e);
    // Both outputs must report the same messages, in the same order and with the same text.
    EXPECT_EQ(traced, messages);
    const Json final = ParseJson(Lines(trace.out).back());
    EXPECT_EQ(final["event"].Str(), "final");
    // The cells and selections of --json must equal those in the final trace event.
    for (const auto& [name, text] : j["cells"].Obj()) EXPECT_EQ(final["cells"][name].Str(), text.Str()) << name;
    for (const auto& [name, pos] : j["selected"].Obj()) EXPECT_EQ(final["selected"][name].Num(), pos.Num()) << name;

    // at ranges from 0 to lines.size(), so the fault can also go after the last line. It becomes
    // line at + 1, and the lines before it are all valid.
    const std::size_t at = below(lines.size() + 1);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), faults[below(faults.size())]);
    std::string faulty;
    for (const auto& l : lines) faulty += l + "\n";
    const InProcessRun refused = RunScript(faulty, "--trace");
    EXPECT_EQ(refused.exit, 2);
    EXPECT_EQ(refused.out, "");
    ASSERT_EQ(Lines(refused.err).size(), 1u);
    EXPECT_NE(refused.err.find("line " + std::to_string(at + 1) + ":"), std::string::npos) << refused.err;
  }
}

// ---------------------------------------------------------------------------
// The sample script of the README

TEST(CliExample, SampleSizingRuns) {
  // The sample script must run through without a single message and fill every computed result
  // cell listed below.
  const InProcessRun r = RunTool({"--json", std::string(GH_SOURCE_DIR) + "/examples/sizing.txt"});
  ASSERT_EQ(r.exit, 0) << r.err;
  const Json j = ParseJson(r.out);
  EXPECT_EQ(j["messages"].Arr().size(), 0u);
  for (const char* cell : {"Edit168", "Edit165", "Edit126", "Edit127", "Edit128", "Edit160", "Edit163", "Edit167"})
    EXPECT_NE(j["cells"][cell].Str(), "") << cell;
}

}  // namespace
