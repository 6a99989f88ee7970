// Hostile scripts for the scripting tool: huge lines, bytes that are no
// text, many actions. Each is refused naming its line, or runs to the end;
// memory does not grow with the number of actions.
#include <gtest/gtest.h>

#include <string>

#include "support/tool_run.hpp"

namespace {

using gh::test::RunTool;
using gh::test::ToolRun;

constexpr std::size_t kTenMegabytes = 10u << 20;

TEST(CliHostile, TenMegabyteLineRunsToTheEnd) {
  const ToolRun r = RunTool({"--json"}, "set Edit3 " + std::string(kTenMegabytes, '7') + "\nset Edit4 50\n");
  EXPECT_EQ(r.exit, 0) << r.err.substr(0, 200);
  EXPECT_NE(r.out.find(std::string(1000, '7')), std::string::npos);
  EXPECT_NE(r.out.find("\"kind\":\"conversion\""), std::string::npos);  // too large a number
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
    const ToolRun r = RunTool({"--trace"}, c.script);
    EXPECT_EQ(r.exit, 2);
    EXPECT_TRUE(r.out.empty()) << "an action ran before the refusal";
    EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err.substr(0, 200);
    EXPECT_LT(r.err.size(), 1000u) << "the message repeats the whole line";
  }
}

TEST(CliHostile, RunningActionsTakesNoMemoryPerAction) {
  std::string script = "choose ComboBox1 3\nchoose COMBOBOX2 6\nset Edit4 50\nset Edit5 45\nchoose ComboBox3 0\n";
  for (int i = 0; i < 100000; ++i) script += i % 2 ? "set Edit3 4\n" : "set Edit3 12\n";
  // The same script refused at its last line holds the same parsed script
  // but runs no action: the difference is what running 100 000 actions costs.
  const ToolRun parsedOnly = RunTool({}, script + "bogus\n");
  const ToolRun ran = RunTool({}, script);
  ASSERT_EQ(parsedOnly.exit, 2);
  ASSERT_EQ(ran.exit, 0);
  EXPECT_LT(ran.maxRssKb - parsedOnly.maxRssKb, 2 * 1024)
      << parsedOnly.maxRssKb << " kB parsed only, " << ran.maxRssKb << " kB after running";
}

}  // namespace
