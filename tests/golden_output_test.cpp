// Every text output of the sheet, compared byte for byte with outputs
// recorded earlier: the tool's table (both layouts), --csv, --json and its
// messages, and the window's copy text, for the README examples and a set of
// random sessions (tests/fixtures/golden).
//
// After a change that alters an output on purpose (a corrected table row, a
// new message text), record them again and review the difference:
//
//   GH_RECORD_GOLDEN=1 build/tests/golden_output_test && git diff tests/fixtures/golden

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "cli/options.hpp"
#include "cli/script.hpp"
#include "sheet/report.hpp"
#include "support/string_io.hpp"
#include "support/tool_run.hpp"

namespace {

namespace fs = std::filesystem;
using gh::test::ReadFile;
using gh::test::RunInProcess;

const fs::path kGolden = fs::path(GH_SOURCE_DIR) / "tests/fixtures/golden";

struct Session {
  fs::path input;  // a script (.txt) or sizing options, one argument a line (.args)
  std::vector<std::string> args;
};

std::vector<Session> Sessions() {
  std::vector<Session> sessions;
  for (const auto& entry : fs::directory_iterator(kGolden)) {
    const fs::path p = entry.path();
    if (p.extension() == ".txt") {
      sessions.push_back({p, {p.string()}});
    } else if (p.extension() == ".args") {
      sessions.push_back({p, gh::test::Lines(ReadFile(p.string()))});
    }
  }
  std::sort(sessions.begin(), sessions.end(),
            [](const Session& a, const Session& b) { return a.input < b.input; });
  return sessions;
}

// The recorded output of a session, or, when recording, `actual` after
// writing it as the new record.
std::string Recorded(const Session& s, const char* extension, const std::string& actual) {
  fs::path p = s.input;
  p.replace_extension(extension);
  if (std::getenv("GH_RECORD_GOLDEN") != nullptr) {
    std::ofstream(p, std::ios::binary) << actual;
    return actual;
  }
  return ReadFile(p.string());
}

// The copy text of the sheet the session leaves.
std::string CopyText(const Session& s) {
  std::vector<gh::cli::Action> actions;
  const std::string script = ReadFile(s.input.string());
  if (s.input.extension() == ".args") {
    gh::cli::SizingOptions options;
    for (std::size_t i = 0; i + 1 < s.args.size(); i += 2)
      options.Give(*gh::cli::SizingOptionByName(s.args[i]), s.args[i + 1]);
    actions = std::get<std::vector<gh::cli::Action>>(options.Actions());
  } else {
    gh::cli::ScriptReader reader(script);
    for (gh::cli::Action action; reader.Next(action);) actions.push_back(action);
    EXPECT_FALSE(reader.refusal());
  }
  gh::Engine engine;
  engine.Activate();
  std::string scratch;
  for (const auto& action : actions) gh::session::Perform(engine, action, scratch);
  return gh::WriteTabText(gh::MakeReport(engine.sheet()));
}

TEST(GoldenOutput, EveryOutputIsAsRecorded) {
  const std::vector<Session> sessions = Sessions();
  ASSERT_GE(sessions.size(), 35u);
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.input.filename().string());
    const auto table = RunInProcess(s.args);
    EXPECT_EQ(table.exit, 0);
    EXPECT_EQ(table.out, Recorded(s, ".out", table.out));
    EXPECT_EQ(table.err, Recorded(s, ".err", table.err));

    std::vector<std::string> args = s.args;
    args.insert(args.begin(), "--json");
    const std::string json = RunInProcess(args).out;
    EXPECT_EQ(json, Recorded(s, ".json", json));
    args.front() = "--csv";
    const std::string csv = RunInProcess(args).out;
    EXPECT_EQ(csv, Recorded(s, ".csv", csv));

    const std::string copy = CopyText(s);
    EXPECT_EQ(copy, Recorded(s, ".tab", copy));
  }
}

}  // namespace
