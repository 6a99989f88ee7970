// A recorded sizing session: the scripting tool's trace must match the
// checked fixture event for event (comments in the fixture say which rule
// made each block of writes).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> FixtureLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

std::vector<std::string> TraceOf(const std::string& script) {
  std::string command = std::string(GH_CLI_PATH) + " --trace " + script;
  FILE* pipe = popen(command.c_str(), "r");
  std::vector<std::string> lines;
  if (pipe == nullptr) return lines;
  std::string all;
  std::array<char, 65536> buf;
  for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;) all.append(buf.data(), n);
  EXPECT_EQ(pclose(pipe), 0);
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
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
