// A recorded sizing session: the scripting tool's trace must match the
// checked fixture event for event (comments in the fixture say which rule
// made each block of writes).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/string_io.hpp"
#include "support/tool_run.hpp"

namespace {

std::vector<std::string> FixtureLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

std::vector<std::string> TraceOf(const std::string& script) {
  const gh::test::InProcessRun run = gh::test::RunInProcess({"--trace", script});
  EXPECT_EQ(run.exit, 0) << run.err;
  return gh::test::Lines(run.out);
}

TEST(SessionTrace, MatchesTheCheckedFixture) {
  const std::string dir = std::string(GH_SOURCE_DIR) + "/tests/fixtures/";
  auto expected = FixtureLines(dir + "session.trace");
  auto actual = TraceOf(dir + "session.txt");
  ASSERT_FALSE(expected.empty());
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i)
    ASSERT_EQ(actual[i], expected[i]) << "event " << i + 1;
  EXPECT_EQ(actual.size(), expected.size());
}

}  // namespace
