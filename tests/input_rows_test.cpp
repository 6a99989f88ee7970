// The input tables say what the tool's help, the docs' option tables and the
// reading of the economic inputs say: a row changed is a text to change.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "session/economics.hpp"
#include "session/inputs.hpp"
#include "session/plausibility.hpp"
#include "support/string_io.hpp"
#include "support/tool_run.hpp"

namespace gh::session {
namespace {

// The cells of the markdown table row whose first cell names `option`
// (`--persons`, or `--customer` in "`--customer`, `--customer-place`").
std::vector<std::string> TableRow(const std::string& doc, std::string_view option) {
  // Builds the backquoted mark the first cell must hold, e.g. "`--persons`" from "--persons".
  std::string mark(1, '`');
  mark.append(option).push_back('`');
  std::size_t at = 0;
  // Only lines that follow a newline and start with "| " are taken as table rows, so a row on the
  // document's very first line is never matched.
  while ((at = doc.find("\n| ", at)) != std::string::npos) {
    const std::size_t end = doc.find('\n', at + 1);
    const std::string line = doc.substr(at + 1, end - at - 1);
    // When the row is the last line, end is npos: substr then takes the rest of the document, and
    // the next find from npos ends the loop.
    at = end;
    std::vector<std::string> cells;
    // Each cell starts after "| " and runs to the next " |"; the next cell starts three characters
    // on, past " | ". Example: "| `--persons` | 4 |" gives "`--persons`" and "4".
    for (std::size_t from = 2, bar; (bar = line.find(" |", from)) != std::string::npos; from = bar + 3)
      cells.push_back(line.substr(from, bar - from));
    // The mark may be the whole first cell, the first of a comma list, or a later item after ", ".
    if (!cells.empty() && (cells[0] == mark || cells[0].starts_with(mark + ",") ||
                           cells[0].find(", " + mark) != std::string::npos))
      return cells;
  }
  // An empty result makes the callers' size assertions fail with their own message.
  return {};
}

// The help's paragraph of an option, from its line to the next option's,
// its lines joined by one blank.
std::string HelpOf(const std::string& help, std::string_view option) {
  // The trailing space keeps "--price" from matching the line of a longer option such as
  // "--price-rise".
  const std::size_t at = help.find("\n  " + std::string(option) + " ");
  if (at == std::string::npos) return {};
  // The paragraph ends where the next indented "--" line begins, or at the end of the help.
  const std::size_t end = help.find("\n  --", at + 1);
  std::string joined;
  for (const char c : help.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1)) {
    const bool blank = c == ' ' || c == '\n';
    // Runs of spaces and newlines become one space, and leading blanks are dropped. Example:
    // "--persons N\n      people" becomes "--persons N people".
    if (!blank || (!joined.empty() && joined.back() != ' ')) joined += blank ? ' ' : c;
  }
  return joined;
}

const std::string& Doc() {
  // Read once and kept for every test in the run.
  static const std::string doc = test::ReadFile(std::string(GH_SOURCE_DIR) + "/docs/tool.md");
  return doc;
}

const std::string& Help() {
  // The help is produced by running the tool in process once, then reused.
  static const std::string help = test::RunInProcess({"--help"}).out;
  return help;
}

std::string_view KindWords(ValueKind kind) {
  switch (kind) {
    case ValueKind::List: return "list";
    case ValueKind::Whole: return "whole number";
    case ValueKind::Decimal: return "decimal";
  }
  // Reached only for a kind outside the three cases, giving an empty text.
  return {};
}

std::string OrDash(std::string_view text) { return text.empty() ? "—" : std::string(text); }

TEST(InputRows, SizingOptionsAreDocumentedAsTheRowsSay) {
  for (std::size_t row = 0; row < kInputCount; ++row) {
    const InputInfo& input = kInputs[row];
    if (row > 0 && kInputs[row - 1].option == input.option) continue;  // the twelve ratios share one
    SCOPED_TRACE(input.option);
    const std::vector<std::string> cells = TableRow(Doc(), input.option);
    // Six cells: cells[2] the kind, cells[3] the unit, cells[4] the range and cells[5] the
    // default.
    ASSERT_EQ(cells.size(), 6u) << "docs/tool.md has no sizing option row for it";
    EXPECT_EQ(cells[2], KindWords(input.value));
    EXPECT_EQ(cells[3], OrDash(input.unit));
    if (input.value != ValueKind::List) {
      // "1 to 10000": the English words without "a whole number from".
      const std::string range = EnglishRangeWords(input);
      // Example: "a whole number from 1 to 10000" leaves "1 to 10000" for the table.
      EXPECT_EQ(cells[4], range.substr(range.find("from ") + 5));
      // The help must carry the full English words, not just the bare range.
      EXPECT_NE(HelpOf(Help(), input.option).find(range), std::string::npos) << HelpOf(Help(), input.option);
    }
    EXPECT_EQ(cells[5], OrDash(DefaultText(input)));
  }
}

TEST(InputRows, EconomicOptionsAreDocumentedAsTheRowsSay) {
  for (std::size_t row = 0; row < kEconomicInputCount; ++row) {
    const EconomicInputInfo& input = kEconomicInputs[row];
    SCOPED_TRACE(input.option);
    const std::vector<std::string> cells = TableRow(Doc(), input.option);
    // Four cells; the unit and default cells are compared only by their start, so text may follow
    // them.
    ASSERT_EQ(cells.size(), 4u) << "docs/tool.md has no economic option row for it";
    EXPECT_TRUE(cells[2].starts_with(OrDash(input.unit))) << cells[2];
    // The table and help give the natural gas defaults.
    const std::string_view standard = EconomicDefault(row, Fuel::NaturalGas);
    // A row without a default must read "none" in the table.
    EXPECT_TRUE(cells[3].starts_with(standard.empty() ? "none" : std::string(standard))) << cells[3];
    if (!standard.empty()) {
      EXPECT_NE(HelpOf(Help(), input.option).find("(default " + std::string(standard)), std::string::npos)
          << HelpOf(Help(), input.option);
    }
  }
}

constexpr std::string_view kPrice = "1000";

// What an empty box stands for is what the reading takes.
TEST(InputRows, EconomicDefaultsAreWhatTheReadingTakes) {
  for (const FuelInfo& fuel : kFuels) {
    EconomicInputs inputs;
    inputs.texts[econ::Fuel] = std::string(fuel.key);
    inputs.texts[econ::Price] = std::string(kPrice);
    const EconomicValues read = ReadEconomicInputs(inputs);
    // The baseline, with only a fuel and a price typed, must read without problems before it is
    // compared.
    ASSERT_TRUE(read.problems.empty());
    // Only rows before kQuoteInputsFrom are checked.
    for (std::size_t row = 0; row < kQuoteInputsFrom; ++row) {
      const std::string_view standard = EconomicDefault(row, fuel.fuel);
      if (standard.empty()) continue;
      EconomicInputs typed = inputs;
      // Typing the default text into one box must give the same values as leaving it empty.
      typed.texts[row] = std::string(standard);
      const EconomicValues given = ReadEconomicInputs(typed);
      EXPECT_EQ(given.efficiency, read.efficiency) << row;
      EXPECT_EQ(given.support, read.support) << row;
      EXPECT_EQ(given.priceRise, read.priceRise) << row;
      EXPECT_EQ(given.discountRate, read.discountRate) << row;
      EXPECT_EQ(given.lifetime, read.lifetime) << row;
    }
  }
}

}  // namespace
}  // namespace gh::session
