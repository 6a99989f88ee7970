// Hostile scripts for the scripting tool, run in-process: huge lines, bytes
// that are no text, scripts beyond the size limit, many actions, thousands
// of messages. Each is refused naming its line, or runs to the end; memory
// and output grow no faster than the script. Memory is measured by counting
// what this program allocates, so the checks do not depend on the load of
// the machine.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "cli/tool.hpp"
#include "sheet/cells.hpp"
#include "support/string_io.hpp"
#include "support/tool_run.hpp"

// ---------------------------------------------------------------------------
// Counting allocations: the bytes allocated at any moment, and the most.

namespace {
std::size_t g_live = 0;
std::size_t g_peak = 0;

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  g_live += malloc_usable_size(p);
  if (g_live > g_peak) g_peak = g_live;
  return p;
}

void Free(void* p) noexcept {
  if (p == nullptr) return;
  g_live -= malloc_usable_size(p);
  std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }

namespace {

using gh::test::InProcessRun;
using gh::test::Lines;
using gh::test::StringIo;

constexpr std::size_t kTenMegabytes = 10u << 20;

struct Measured {
  InProcessRun run;
  std::size_t outBytes = 0;
  std::size_t errBytes = 0;
  std::size_t peakBytes = 0;  // the most the run allocated beyond what was there before
};

// Runs the tool on `script` (standard input); its output is counted, and
// kept only when `keep` is set.
Measured Measure(const std::vector<std::string>& args, const std::string& script, bool keep = true) {
  StringIo io(script);
  io.keepOutput = keep;
  const std::size_t before = g_live;
  g_peak = before;
  Measured m;
  m.run = gh::test::RunInProcess(args, io);
  m.peakBytes = g_peak - before;
  m.outBytes = io.outBytes;
  m.errBytes = io.errBytes;
  return m;
}

TEST(CliHostile, TextLongerThanABoxIsRefused) {
  struct Case {
    std::string script;
    const char* line;
  };
  const Case cases[] = {
      {"set Edit3 " + std::string(kTenMegabytes, '7') + "\nset Edit4 50\n", "line 1: set: TEXT is longer than 1000"},
      // Once 0.8 GB of --json output: every keystroke's message quoted the
      // whole text typed so far.
      {"set Edit4 50\ntype Edit3 " + std::string(40000, 'x') + "\n", "line 2: type: TEXT is longer than 1000"},
  };
  for (const auto& c : cases) {
    const Measured m = Measure({"--json"}, c.script);
    EXPECT_EQ(m.run.exit, 2);
    EXPECT_EQ(m.run.out, "");
    EXPECT_NE(m.run.err.find(c.line), std::string::npos) << m.run.err.substr(0, 200);
    EXPECT_LT(m.run.err.size(), 200u);
    EXPECT_LT(m.peakBytes, 3 * c.script.size()) << "the script is kept once, its actions not at all";
  }
}

TEST(CliHostile, RefusalsNameTheLineAndStayShort) {
  struct Case {
    std::string script;
    const char* line;
  };
  const Case cases[] = {
      {"set Edit3 1\n\n" + std::string(kTenMegabytes, 'Q') + "\n", "line 3"},
      {"set Edit3 1\nset " + std::string(kTenMegabytes, 'Z') + " 2\n", "line 2"},
      {"# comment\nset Edit3 4\nset Edit4 1" + std::string(1, '\0') + "5\n", "line 3"},
      {"set Edit3 \xff\xfe\n", "line 1"},
      {"set Edit3 1\nchoose COMBOBOX2 81\n", "line 2"},
      {"set Edit3 1\nchoose COMBOBOX2 99999999999999999999999\n", "line 2"},
      {"set Edit999 1\n", "line 1"},
  };
  for (const auto& c : cases) {
    const InProcessRun r = gh::test::RunInProcess({"--trace"}, c.script);
    EXPECT_EQ(r.exit, 2);
    EXPECT_TRUE(r.out.empty()) << "an action ran before the refusal";
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err.substr(0, 200);
    EXPECT_LT(r.err.size(), 1000u) << "the message repeats the whole line";
  }
}

// A script of up to kMaxScriptBytes runs; one byte more is refused without
// being read further, and nothing runs.
TEST(CliHostile, ScriptOverTheSizeLimitIsRefused) {
  std::string script = "set Edit3 4\n";
  const std::string comment = "# " + std::string(1021, '-') + "\n";  // 1 KiB
  while (script.size() + comment.size() <= gh::cli::kMaxScriptBytes) script += comment;
  script.append(gh::cli::kMaxScriptBytes - script.size(), '\n');
  ASSERT_EQ(script.size(), gh::cli::kMaxScriptBytes);

  const Measured fits = Measure({"--json"}, script);
  EXPECT_EQ(fits.run.exit, 0) << fits.run.err;
  EXPECT_NE(fits.run.out.find(R"("Edit3":"4")"), std::string::npos);

  script += "set Edit3 5\n";
  const Measured over = Measure({"--json"}, script);
  EXPECT_EQ(over.run.exit, 2);
  EXPECT_EQ(over.run.out, "");
  EXPECT_EQ(over.run.err,
            "gunes-hesap-cli: the script is longer than 16 MiB (16777216 bytes), more than the tool "
            "reads; nothing ran\n");
  EXPECT_LT(over.peakBytes, 3 * gh::cli::kMaxScriptBytes);
}

TEST(CliHostile, RunningActionsTakesNoMemoryPerAction) {
  std::string script = "choose ComboBox1 3\nchoose COMBOBOX2 6\nset Edit4 50\nset Edit5 45\nchoose ComboBox3 0\n";
  for (int i = 0; i < 100000; ++i) script += i % 2 ? "set Edit3 4\n" : "set Edit3 12\n";
  // The same script refused at its last line holds the same script but runs
  // no action: the difference is what running 100 000 actions costs.
  const Measured parsedOnly = Measure({}, script + "bogus\n");
  const Measured ran = Measure({}, script);
  ASSERT_EQ(parsedOnly.run.exit, 2);
  ASSERT_EQ(ran.run.exit, 0);
  EXPECT_LT(ran.peakBytes - parsedOnly.peakBytes, std::size_t{2} << 20)
      << parsedOnly.peakBytes << " bytes parsed only, " << ran.peakBytes << " bytes after running";
}

// Memory and output grow with the script no faster than in proportion: a
// script twice as long takes at most twice its extra length in memory, the
// same --json output (it lists at most kMaxJsonMessages messages) and twice
// the streamed outputs. Every keystroke here fails a conversion whose
// message quotes the text typed so far.
TEST(CliHostile, MemoryAndOutputGrowNoFasterThanTheScript) {
  const auto script = [](int lines) {
    std::string s = "set Edit4 50\n";
    for (int i = 0; i < lines; ++i) s += "set Edit3 \ntype Edit3 " + std::string(gh::kMaxCellText, 'x') + "\n";
    return s;
  };
  struct Mode {
    std::vector<std::string> args;
    bool outputStreams;  // output grows with the messages
  };
  const std::vector<Mode> modes = {{{}, true}, {{"--csv"}, true}, {{"--json"}, false}, {{"--trace"}, true}};
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.args.empty() ? "default" : mode.args[0]);
    const Measured once = Measure(mode.args, script(6), false);
    const Measured twice = Measure(mode.args, script(12), false);
    ASSERT_EQ(once.run.exit, 0);
    ASSERT_EQ(twice.run.exit, 0);
    const std::size_t moreScript = script(12).size() - script(6).size();
    EXPECT_LT(twice.peakBytes, once.peakBytes + 2 * moreScript)
        << once.peakBytes << " bytes for 6 lines, " << twice.peakBytes << " for 12";
    const std::size_t bytesOnce = once.outBytes + once.errBytes;
    const std::size_t bytesTwice = twice.outBytes + twice.errBytes;
    if (mode.outputStreams) {
      EXPECT_LT(bytesTwice, 2 * bytesOnce + bytesOnce / 10) << bytesOnce << " bytes, then " << bytesTwice;
    } else {
      EXPECT_LT(bytesTwice, bytesOnce + bytesOnce / 10) << bytesOnce << " bytes, then " << bytesTwice;
    }
  }
}

}  // namespace
