// The scripting tool's sizing options (--model, --city, --persons, --litres,
// --temp, --occupancy, --month, --district) and its --csv output, run
// in-process.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/text.hpp"
#include "support/recording_host.hpp"
#include "support/string_io.hpp"
#include "support/tool_run.hpp"

namespace {

using namespace gh;
using test::InProcessRun;
using test::Lines;

// ---------------------------------------------------------------------------
// Running the tool

// Runs the tool with `args`; a `script`, when given, follows them on
// standard input ("-").
InProcessRun RunTool(std::vector<std::string> args, const std::optional<std::string>& script = std::nullopt) {
  if (!script) return test::RunInProcess(args);
  args.push_back("-");
  return test::RunInProcess(args, *script);
}

// The script lines that type `text` over an occupancy box: the first
// character replaces the box's "1", the rest are keystrokes.
std::string TypeOverScript(CellId cell, std::string_view text) {
  std::string s =
      "set " + std::string(Info(cell).control) + " " + std::string(text.substr(0, 1)) + "\n";
  if (text.size() > 1)
    s += "type " + std::string(Info(cell).control) + " " + std::string(text.substr(1)) + "\n";
  return s;
}

std::string OccupancyScript(const std::vector<std::string>& ratios) {
  std::string s;
  for (int m = 1; m <= kMonths; ++m)
    s += TypeOverScript(col::Occupancy[m], ratios.size() == 1 ? ratios[0] : ratios[m - 1]);
  return s;
}

// ---------------------------------------------------------------------------
// Each option is the user action a person makes in the window: its trace
// (every change, every rule write, every message) is the one of the script
// that makes that action.

TEST(CliOptions, EachOptionIsThePersonsAction) {
  struct Case {
    std::vector<std::string> args;
    std::string script;
  };
  const std::vector<Case> cases = {
      // List options: the exact text, a case-insensitive Turkish match with
      // blanks trimmed, or a 0-based index.
      {{"--model", "TORVANA S QT2"}, "choose ComboBox1 6\n"},
      {{"--model", "  torvana s   qt2 "}, "choose ComboBox1 6\n"},
      {{"--model=6"}, "choose ComboBox1 6\n"},
      {{"--city", "ANKARA"}, "choose COMBOBOX2 6\n"},
      {{"--city", " ankara"}, "choose COMBOBOX2 6\n"},
      {{"--city", "ısparta"}, "choose COMBOBOX2 38\n"},   // dotless ı is the small of I
      {{"--city", "istanbul"}, "choose COMBOBOX2 40\n"},  // dotted i is the small of İ
      {{"--city", "80"}, "choose COMBOBOX2 80\n"},
      {{"--district", "ADANA"}, "choose ComboBox5 0\n"},
      {{"--district", "bahçesaray"}, "choose ComboBox5 895\n"},  // listed as " Bahçesaray "
      {{"--district", "BURDUR/Kemer"}, "choose ComboBox5 208\n"},
      {{"--district", "antalya / kemer"}, "choose ComboBox5 90\n"},
      {{"--district", "931"}, "choose ComboBox5 931\n"},
      // The design month: a name in any letter case, its Turkish letters
      // as they are or written plain, or 1 … 12.
      {{"--month", "şubat"}, "choose ComboBox3 1\n"},
      {{"--month", "Ekim"}, "choose ComboBox3 9\n"},
      {{"--month", "mart"}, "choose ComboBox3 2\n"},
      {{"--month", "MART"}, "choose ComboBox3 2\n"},
      {{"--month", "Mart"}, "choose ComboBox3 2\n"},
      {{"--month", "agustos"}, "choose ComboBox3 7\n"},
      {{"--month", "AĞUSTOS"}, "choose ComboBox3 7\n"},
      {{"--month", "Ağustos"}, "choose ComboBox3 7\n"},
      {{"--month", "subat"}, "choose ComboBox3 1\n"},
      {{"--month", "SUBAT"}, "choose ComboBox3 1\n"},
      {{"--month", "ŞUBAT"}, "choose ComboBox3 1\n"},
      {{"--month", "eylul"}, "choose ComboBox3 8\n"},
      {{"--month", "mayis"}, "choose ComboBox3 4\n"},   // ı written i
      {{"--month", "NISAN"}, "choose ComboBox3 3\n"},   // İ written I
      {{"--month", " kasim "}, "choose ComboBox3 10\n"},
      {{"--month", "12"}, "choose ComboBox3 11\n"},
      {{"--month=1"}, "choose ComboBox3 0\n"},
      // Typed inputs: one keystroke a character, decimal comma as typed.
      {{"--persons", "12"}, "type Edit3 12\n"},
      {{"--persons", "10000"}, "type Edit3 10000\n"},
      {{"--litres", "47,5"}, "type Edit4 47,5\n"},
      {{"--temp", "45"}, "type Edit5 45\nleave Edit5\n"},
      // Occupancy: one ratio for all months, or twelve.
      {{"--occupancy", "0,5"}, OccupancyScript({"0,5"})},
      {{"--occupancy", "1/1/1;0,9; 0,8 /0,7/0,5/0,5/0,8/0,9/1/1"},
       OccupancyScript({"1", "1", "1", "0,9", "0,8", "0,7", "0,5", "0,5", "0,8", "0,9", "1", "1"})},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const auto& a : c.args) what += a + " ";
    std::vector<std::string> args{"--trace"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const InProcessRun byOptions = RunTool(args);
    const InProcessRun byScript = RunTool({"--trace"}, c.script);
    ASSERT_EQ(byScript.exit, 0) << what << byScript.err;
    EXPECT_EQ(byOptions.exit, 0) << what << byOptions.err;
    EXPECT_EQ(byOptions.err, "") << what;
    EXPECT_EQ(byOptions.out, byScript.out) << what;
  }
}

// Whatever the order of the options, the actions run in the order a person
// fills the window; a SCRIPT runs after them.
TEST(CliOptions, ActionsRunInTheWindowsOrderThenTheScript) {
  const std::vector<std::string> options = {
      "--district", "İZMİR", "--month", "2", "--occupancy", "0,8",  "--temp",  "50",
      "--litres",   "45",  "--persons", "5", "--city",      "izmir", "--model", "ARVEN QR3"};
  const std::string inWindowOrder =
      "choose ComboBox1 2\nchoose COMBOBOX2 41\n"
      "type Edit3 5\ntype Edit4 45\ntype Edit5 50\nleave Edit5\n" +
      OccupancyScript({"0,8"}) + "choose ComboBox3 1\nchoose ComboBox5 466\n";
  for (const char* mode : {"--trace", "--json"}) {
    std::vector<std::string> args{mode};
    args.insert(args.end(), options.begin(), options.end());
    const InProcessRun byScript = RunTool({mode}, inWindowOrder);
    ASSERT_EQ(byScript.exit, 0) << byScript.err;
    EXPECT_EQ(RunTool(args).out, byScript.out) << mode;
  }

  // Options, then a script that changes the province again.
  const std::string later = "choose COMBOBOX2 0\ntype Edit3 0\n";
  std::vector<std::string> args{"--trace"};
  args.insert(args.end(), options.begin(), options.end());
  const InProcessRun both = RunTool(args, later);
  EXPECT_EQ(both.exit, 0) << both.err;
  EXPECT_EQ(both.out, RunTool({"--trace"}, inWindowOrder + later).out);
}

// With options and no SCRIPT, standard input is not read; "-" reads it.
TEST(CliOptions, StandardInputIsReadOnlyWhenAsked) {
  const std::string input = "choose COMBOBOX2 0\n";
  test::StringIo withoutIo(input), dashIo(input);
  const InProcessRun without = test::RunInProcess({"--json", "--city", "VAN"}, withoutIo);
  const InProcessRun dash = test::RunInProcess({"--json", "--city", "VAN", "-"}, dashIo);
  EXPECT_EQ(withoutIo.inputReads, 0);
  EXPECT_EQ(dashIo.inputReads, 1);
  EXPECT_EQ(without.out, RunTool({"--json"}, "choose COMBOBOX2 77\n").out);
  EXPECT_EQ(dash.out, RunTool({"--json"}, "choose COMBOBOX2 77\nchoose COMBOBOX2 0\n").out);
}

// The typed options take numbers as the sheet writes them; anything else is
// refused before anything runs, in one line that names the option and the
// text, with a hint for a decimal point.
TEST(CliOptions, TypedValuesMustBeNumbers) {
  struct Case {
    std::vector<std::string> args;
    std::string said;  // the whole of standard error, after "gunes-hesap-cli: "
  };
  const std::vector<Case> cases = {
      {{"--city", "ANKARA", "--persons", "4", "--litres", "47.5"},
       "--litres \"47.5\" is not a number; use a decimal comma: 47,5"},
      {{"--temp", "45.0"}, "--temp \"45.0\" is not a number; use a decimal comma: 45,0"},
      {{"--persons", "abc"}, "--persons \"abc\" is not a number"},
      {{"--persons", "4 kişi"}, "--persons \"4 kişi\" is not a number"},
      {{"--persons", ""}, "--persons \"\" is not a number"},
      {{"--persons", "1.000.000"}, "--persons \"1.000.000\" is not a number; write it without the thousands points: 1000000"},
      {{"--persons", "1.000"}, "--persons \"1.000\" is not a number; write it without the thousands points: 1000"},
      {{"--litres", "1E5000"}, "--litres \"1E5000\" is not a number"},  // beyond the extended range
      {{"--occupancy", "0.5"}, "--occupancy \"0.5\" is not a number; use a decimal comma: 0,5"},
      {{"--occupancy", "1/1/1/1/1/0.8/1/1/1/1/1/1"},
       "--occupancy ratio 6 \"0.8\" is not a number; use a decimal comma: 0,8"},
      {{"--occupancy", "1/1/1/1/1/1/1/1/1/1/1/yarım"}, "--occupancy ratio 12 \"yarım\" is not a number"},
      {{"--persons", std::string(kMaxCellText + 1, '4')},
       "--persons: the value is longer than 1000 characters, more than a box takes"},
      {{"--city", std::string(kMaxCellText + 1, 'A')},
       "--city: the value is longer than 1000 characters, more than a box takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const InProcessRun r = RunTool(c.args);
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "gunes-hesap-cli: " + c.said + "\n");
  }

  // What a number may look like: anything the sheet reads, up to a box's
  // length, typed as it stands.
  const std::vector<std::string> numbers = {" 4 ", "+4", "4,", ",5e1", "4e0",
                                           std::string(kMaxCellText - 1, '0') + "4"};
  for (const std::string& value : numbers) {
    const InProcessRun r = RunTool({"--json", "--persons", value});
    EXPECT_EQ(r.exit, 0) << value << r.err;
    EXPECT_NE(r.out.find("\"Edit3\":\"" + value + "\""), std::string::npos) << value;
  }
}

// A sizing given whole, by options or a file, is refused when an input makes
// no sense: one line naming the option or the field and what would; a
// script after it still runs as typed and --json lists what makes no sense.
TEST(CliOptions, ImplausibleSizingsAreRefused) {
  test::TempDir dir;
  const std::string ankara = dir.File("ankara.gunes");
  ASSERT_EQ(RunTool({"--model", "6", "--city", "ANKARA", "--persons", "4", "--litres", "50", "--temp", "45",
                     "--month", "MART", "--district", "ANKARA", "--save", ankara})
                .exit,
            0);
  std::string oddText = test::ReadFile(ankara);
  oddText.replace(oddText.find("persons = \"4\""), 13, "persons = \"-4\"");
  const std::string odd = dir.Write("odd.gunes", oddText);
  struct Case {
    std::vector<std::string> args;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"--persons", "-1"}, "--persons \"-1\" is implausible; give a whole number from 1 to 10000"},
      {{"--persons", "2,5"}, "--persons \"2,5\" is implausible; give a whole number from 1 to 10000"},
      {{"--persons", "10001"}, "--persons \"10001\" is implausible; give a whole number from 1 to 10000"},
      {{"--litres", "0"}, "--litres \"0\" is implausible; give a number from 1 to 1000"},
      {{"--temp", "10"}, "--temp \"10\" is implausible; give a number from 35 to 100"},
      {{"--occupancy", "2"}, "--occupancy \"2\" is implausible; give a number from 0 to 1"},
      {{"--occupancy", "1/1/1/1/1/1/1/1,2/1/1/1/1"},
       "--occupancy ratio 8 \"1,2\" is implausible; give a number from 0 to 1"},
      {{"--city", "İZMİR", "--district", "ANKARA"},
       "--district \"ANKARA\" is implausible; give a place of the province İZMİR (--city \"İZMİR\")"},
      {{"--open", ankara, "--city", "izmir"},
       ankara + ": field \"district\" (İL/İLÇE): \"ANKARA\" is implausible; give a place of the province İZMİR (--city \"izmir\")"},
      {{"--open", ankara, "--temp", "30"}, "--temp \"30\" is implausible; give a number from 35 to 100"},
      {{"--open", odd}, odd + ": field \"persons\" (KİŞİ SAYISI): \"-4\" is implausible; give a whole number from 1 to 10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const InProcessRun r = RunTool(c.args);
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "gunes-hesap-cli: " + c.said + "\n");
  }
  // An option over the file's odd value is taken; so are a district of the
  // province, the province's own entry, and a ratio of 0.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--open", odd, "--persons", "5"},
        {"--city", "İZMİR", "--district", "İZMİR/Bornova"}, {"--city", "ankara", "--district", "ANKARA"},
        {"--open", ankara, "--occupancy", "1/1/1/1/1/1/1/0/1/1/1/1"}}) {
    const InProcessRun r = RunTool(args);
    EXPECT_EQ(r.exit, 0) << args[1] << r.err;
    EXPECT_EQ(r.err, "") << args[1];
  }
  // A script runs as typed, and says what makes no sense.
  const InProcessRun script = RunTool({"--json", "--open", ankara}, "set Edit3 -1\nchoose COMBOBOX2 41\n");
  EXPECT_EQ(script.exit, 0);
  EXPECT_NE(script.out.find(R"("implausible":["Edit3","ComboBox5"])"), std::string::npos) << script.out;
}

// Options over a file are one sizing: the file's inputs with the options in
// their place, entered once as opening a file does. `--open a --persons 6`
// gives every output of a file with persons 6 (its trace too: one entry,
// no persons typed over the file's), nothing stale; options alone are
// that sizing as well. A script after them stays keystrokes, its stale
// figures listed.
TEST(CliOptions, OptionsOverAFileAreOneSizing) {
  test::TempDir dir;
  const std::vector<std::string> sizing = {"--model", "6", "--city", "ANKARA", "--litres", "50", "--temp", "45",
                                           "--month", "MART", "--district", "ANKARA"};
  const auto saved = [&](const std::string& name, const std::string& persons) {
    std::vector<std::string> args = sizing;
    const std::string path = dir.File(name);
    args.insert(args.end(), {"--persons", persons, "--save", path});
    EXPECT_EQ(RunTool(args).exit, 0);
    return path;
  };
  const std::string four = saved("dort.gunes", "4"), six = saved("alti.gunes", "6");
  std::vector<std::string> alone = sizing;
  alone.insert(alone.end(), {"--persons", "6"});
  for (const char* mode : {"--json", "--trace", "--csv"}) {
    SCOPED_TRACE(mode);
    const InProcessRun file = RunTool({mode, "--open", six});
    ASSERT_EQ(file.exit, 0) << file.err;
    const InProcessRun over = RunTool({mode, "--open", four, "--persons", "6"});
    EXPECT_EQ(over.exit, 0) << over.err;
    EXPECT_EQ(over.out, file.out);
    std::vector<std::string> args{mode};
    args.insert(args.end(), alone.begin(), alone.end());
    if (std::string_view(mode) != "--trace") {
      EXPECT_EQ(RunTool(args).out, file.out);
    }
  }
  const InProcessRun json = RunTool({"--json", "--open", four, "--persons", "6"});
  EXPECT_NE(json.out.find(R"("stale":[])"), std::string::npos);
  EXPECT_NE(json.out.find(R"("Edit3":"6")"), std::string::npos);
  // The province and its district over the file's, all twelve ratios too.
  const InProcessRun izmir = RunTool({"--json", "--open", four, "--city", "izmir", "--district", "İZMİR",
                                      "--occupancy", "0,8"});
  EXPECT_EQ(izmir.exit, 0) << izmir.err;
  EXPECT_NE(izmir.out.find(R"("stale":[])"), std::string::npos) << izmir.out;
  EXPECT_NE(izmir.out.find(R"("COMBOBOX2":"İZMİR")"), std::string::npos);
  EXPECT_NE(izmir.out.find(R"("Edit41":"0,8")"), std::string::npos);
  // A script types over the sizing: the cascade's own figures.
  const InProcessRun typed = RunTool({"--json", "--open", four}, "set Edit3 6\n");
  EXPECT_EQ(typed.out.find(R"("stale":[])"), std::string::npos) << typed.out;
}

// An empty month: no message, its coverage and flow temperature empty, the
// totals there.
TEST(CliOptions, AnEmptyMonthGivesTheTotalsWithoutAMessage) {
  const InProcessRun r = RunTool({"--json", "--model", "6", "--city", "ANKARA", "--persons", "4", "--litres", "50",
                                  "--temp", "45", "--occupancy", "1/1/1/1/1/1/1/0/1/1/1/1", "--month", "MART"});
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* part : {R"("messages":[])", R"("Edit109":"")", R"("Edit121":"")", R"("stale":[])"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  EXPECT_EQ(r.out.find(R"("Edit160":"")"), std::string::npos);
  EXPECT_EQ(r.out.find(R"("Edit163":"")"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Refusals: nothing runs, nothing is printed on standard output, exit 2, and
// standard error says what is wrong, listing the items close to a wrong name.

TEST(CliOptions, RefusedValues) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> said;     // each must appear on standard error
    std::vector<std::string> notSaid;  // none may appear
  };
  const std::vector<Case> cases = {
      {{"--city", "Istanbl"},
       {"\"Istanbl\": no such item", "40  \"İSTANBUL\"", "--list-items COMBOBOX2"},
       {}},
      // Turkish case: ASCII I is the capital of ı, so ISTANBUL is no item.
      {{"--city", "ISTANBUL"}, {"no such item", "40  \"İSTANBUL\""}, {}},
      {{"--model", "arven"},
       {"\"ARVEN QT1\"", "\"ARVEN QT2\"", "\"ARVEN QR3\"", "\"ARVEN NV4\"", "\"ARVEN NV5\""},
       {"TORVANA", "CERTA"}},
      {{"--model", "TORVANA S QT7"}, {"\"TORVANA S QT1\"", "\"TORVANA S QT2\""}, {"ARVEN"}},
      // A month name that is none: the refusal lists the twelve.
      {{"--month", "march"},
       {"--month \"march\": no such month; a month is 1 to 12 or one of OCAK, ŞUBAT, MART, NİSAN, "
        "MAYIS, HAZİRAN, TEMMUZ, AĞUSTOS, EYLÜL, EKİM, KASIM, ARALIK"},
       {}},
      {{"--month", "subatt"}, {"no such month", "OCAK, ŞUBAT"}, {}},
      // Only months may be written plain: the other lists keep Turkish case.
      {{"--city", "agri"}, {"no such item", "3  \"AĞRI\""}, {}},
      {{"--city", "zzzzzz"}, {"no such item, and none is close to it"}, {"\"ADANA\""}},
      {{"--district", "Kemerr"}, {"90  \"Kemer\"  (ANTALYA)", "208  \"Kemer\"  (BURDUR)"}, {}},
      {{"--district", "ankara/golbasi"}, {"75  \" Gölbaşı \"  (ANKARA)"}, {"(ADIYAMAN)"}},
      {{"--district", "K.MARAS/Elbistan"}, {"no province \"K.MARAS\"", "495  \"K.MARAŞ\""}, {}},
      // A name for more than one item is refused with all of them.
      {{"--district", "kemer"},
       {"names 2 items", "90  \"Kemer\"  (ANTALYA)", "208  \"Kemer\"  (BURDUR)"},
       {}},
      {{"--district", "Gölbaşı"}, {"names 2 items", "(ADIYAMAN)", "(ANKARA)"}, {}},
      {{"--model", "18"}, {"index out of range, ComboBox1 has 18 items (0 to 17)"}, {}},
      {{"--city", "81"}, {"index out of range"}, {}},
      {{"--month", "0"}, {"a month is 1 to 12"}, {}},
      {{"--month", "13"}, {"a month is 1 to 12"}, {}},
      {{"--occupancy", "1;1"}, {"one ratio for every month or twelve", "not 2"}, {}},
      {{"--occupancy", "1/1/1/1/1/1/1/1/1/1/1/1/1"}, {"not 13"}, {}},
      {{"--occupancy", "1;;1;1;1;1;1;1;1;1;1;1"}, {"ratio 2 is empty"}, {}},
      {{"--occupancy", ""}, {"ratio 1 is empty"}, {}},
      {{"--persons", "4\xff"}, {"--persons: invalid UTF-8"}, {}},
      {{"--city", "ADANA", "--city", "VAN"}, {"--city is given twice"}, {}},
      {{"--persons"}, {"--persons needs a value"}, {}},
      {{"--persons", "--json"}, {"--persons needs a value"}, {}},
      {{"--json", "--csv", "--city", "VAN"}, {"exclude each other"}, {}},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const auto& a : c.args) what += a + " ";
    const InProcessRun r = RunTool(c.args);
    EXPECT_EQ(r.exit, 2) << what;
    EXPECT_EQ(r.out, "") << what;
    for (const auto& s : c.said)
      EXPECT_NE(r.err.find(s), std::string::npos) << what << "\n" << r.err;
    for (const auto& s : c.notSaid)
      EXPECT_EQ(r.err.find(s), std::string::npos) << what << "\n" << r.err;
  }
}

// ---------------------------------------------------------------------------
// The sized installation, checked against the engine driven directly with
// the same actions.

std::vector<std::string> SplitCsvRecord(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (quoted) {
      if (ch == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (ch == '"') {
        quoted = false;
      } else {
        fields.back() += ch;
      }
    } else if (ch == '"' && fields.back().empty()) {
      quoted = true;
    } else if (ch == ';') {
      fields.emplace_back();
    } else {
      EXPECT_NE(ch, '"') << "a quote inside an unquoted field: " << line;
      fields.back() += ch;
    }
  }
  EXPECT_FALSE(quoted) << "unterminated quote: " << line;
  return fields;
}

class SizedInstallation : public testing::Test {
 protected:
  const std::vector<std::string> options = {"--model",     "torvana s qt2",
                                            "--city",      "VAN",
                                            "--persons",   "4",
                                            "--litres",    "50",
                                            "--temp",      "45",
                                            "--month",     "şubat",
                                            "--occupancy", "1;1;1;1;1;0,8;0,5;0,5;1;1;1;1",
                                            "--district",  " Bahçesaray "};

  void SetUp() override {
    sheet.Choose(cell::CollectorType, "TORVANA S QT2");
    sheet.Choose(cell::City, "VAN");
    sheet.Type(cell::Persons, "4");
    sheet.Type(cell::UnitConsumption, "50");
    sheet.Type(cell::DesiredTemp, "45");
    sheet.engine.Leave(cell::DesiredTemp);
    for (const int m : {6, 7, 8}) {
      sheet.Set(col::Occupancy[m], "0");
      sheet.Type(col::Occupancy[m], m == 6 ? ",8" : ",5");
    }
    sheet.Choose(cell::DesignMonth, "ŞUBAT");
    sheet.Choose(cell::District, " Bahçesaray ");
    ASSERT_EQ(sheet.host.Messages().size(), 0u);
  }

  InProcessRun Run(const std::string& mode) {
    std::vector<std::string> args;
    if (!mode.empty()) args.push_back(mode);
    args.insert(args.end(), options.begin(), options.end());
    return RunTool(args);
  }

  gh::test::Fixture sheet;
};

TEST_F(SizedInstallation, CsvForATurkishSpreadsheet) {
  const InProcessRun r = Run("--csv");
  ASSERT_EQ(r.exit, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_GE(r.out.size(), 2u);
  ASSERT_EQ(r.out.substr(r.out.size() - 2), "\r\n");

  std::vector<std::string> records;
  for (std::size_t at = 0; at < r.out.size();) {
    const std::size_t end = r.out.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    records.push_back(r.out.substr(at, end - at));
    EXPECT_EQ(records.back().find('\n'), std::string::npos) << "a bare LF: " << records.back();
    at = end + 2;
  }
  ASSERT_GT(records.size(), 15u);

  const std::size_t columns = kColumns.size();
  const auto heading = SplitCsvRecord(records[0]);
  ASSERT_EQ(heading.size(), columns + 1);
  EXPECT_EQ(heading[0], "AYLAR");
  EXPECT_EQ(heading[1], "ŞEBEKE SUYU (°C)");
  EXPECT_EQ(heading[3], "DOLULUK ORANI 0-1");
  // A heading shared with the column to the left is repeated in full.
  EXPECT_EQ(heading[6], "BİR KOLLEKTÖRÜN ÜRETTİĞİ ENERJİ (kcal/kollek.)");
  EXPECT_EQ(heading[7], "BİR KOLLEKTÖRÜN ÜRETTİĞİ SU MİKTARI (lt/kollek.)");

  // Twelve month rows, each cell as the engine holds it (decimal comma).
  bool sawComma = false;
  for (int m = 1; m <= kMonths; ++m) {
    const auto row = SplitCsvRecord(records[static_cast<std::size_t>(m)]);
    ASSERT_EQ(row.size(), columns + 1) << records[static_cast<std::size_t>(m)];
    EXPECT_EQ(row[0], kMonthNames[static_cast<std::size_t>(m - 1)]);
    for (std::size_t c = 0; c < columns; ++c) {
      const std::string& text = sheet.Text(kColumns[c].column[m]);
      EXPECT_EQ(row[c + 1], text) << kMonthNames[static_cast<std::size_t>(m - 1)] << " "
                                  << kColumns[c].name;
      EXPECT_FALSE(text.empty()) << kColumns[c].name << " " << m;
      EXPECT_EQ(text.find('.'), std::string::npos);
      sawComma = sawComma || text.find(',') != std::string::npos;
    }
  }
  EXPECT_TRUE(sawComma);
  EXPECT_EQ(SplitCsvRecord(records[6])[3], "0,8");  // HAZİRAN occupancy

  // The totals row under its columns.
  const auto totals = SplitCsvRecord(records[13]);
  ASSERT_EQ(totals.size(), columns + 1);
  EXPECT_EQ(totals[0], "TOPLAM");
  for (std::size_t c = 0; c < columns; ++c) {
    const CellId first = kColumns[c].column.first;
    const std::string expected =
        first == col::SystemEnergy.first  ? sheet.Text(cell::SystemEnergyTotal)
        : first == col::SystemWater.first ? sheet.Text(cell::SystemWaterTotal)
                                          : std::string();
    EXPECT_EQ(totals[c + 1], expected) << kColumns[c].name;
  }
  EXPECT_FALSE(sheet.Text(cell::SystemEnergyTotal).empty());

  // An empty line, then a label and a text per figure.
  EXPECT_EQ(records[14], "");
  std::vector<std::pair<std::string, std::string>> figures;
  for (std::size_t i = 15; i < records.size(); ++i) {
    const auto f = SplitCsvRecord(records[i]);
    ASSERT_EQ(f.size(), 2u) << records[i];
    figures.emplace_back(f[0], f[1]);
  }
  const std::vector<std::pair<std::string, CellId>> expected = {
      {"KOLLEKTÖR TİPİ", cell::CollectorType},
      {"ŞEHİR", cell::City},
      {"KİŞİ SAYISI", cell::Persons},
      {"BİRİM SU TÜKETİMİ (lt)", cell::UnitConsumption},
      {"İSTENİLEN SU SICAKLIĞI (°C)", cell::DesiredTemp},
      {"HESAP YAPILAN AY", cell::DesignMonth},
      {"KOLLEKTÖR ADET", cell::DesignCount},
      {"KOLLEKTÖR VERİM", cell::Efficiency},
      {"KOLLEKTÖR NET ALAN", cell::NetArea},
      {"KOLLEKTÖR BRÜT ALAN", cell::GrossArea},
      {"KOLLEKTÖR TOPLAM NET ALAN", cell::TotalNetArea},
      {"KOLLEKTÖR TOPLAM BRÜT ALAN", cell::TotalGrossArea},
      {"İL/İLÇE", cell::District},
      {"ANTİFİRİZ ORAN %", cell::AntifreezeRatio},
      {"DEPOLAMA HACMİ (m³)", cell::StorageVolume},
      {"POMPA DEBİSİ (m³/saat)", cell::PumpFlow},
      {"ANA GİDİŞ-DÖNÜŞ BORU ÇAPI", cell::PipeSize},
  };
  ASSERT_EQ(figures.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(figures[i].first, expected[i].first);
    EXPECT_EQ(figures[i].second, sheet.Text(expected[i].second)) << expected[i].first;
  }

  // Quoting: the pipe size holds an inch sign, the district blanks at its
  // ends; numbers stand bare.
  std::string pipe = sheet.Text(cell::PipeSize);
  ASSERT_NE(pipe.find('"'), std::string::npos);
  for (std::size_t at = 0; (at = pipe.find('"', at)) != std::string::npos; at += 2)
    pipe.insert(at, 1, '"');
  EXPECT_NE(r.out.find("ANA GİDİŞ-DÖNÜŞ BORU ÇAPI;\"" + pipe + "\"\r\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("İL/İLÇE;\" Bahçesaray \"\r\n"), std::string::npos);
  EXPECT_NE(r.out.find("\r\nKOLLEKTÖR VERİM;0,60\r\n"), std::string::npos);
}

// A spreadsheet opening the CSV never takes a cell's text for a formula: a
// text that is not a number and begins with '=', '+', '-', '@', a tab or a
// carriage return gets a leading apostrophe; control characters stand
// escaped; numbers, negative ones included, stay numbers.
TEST(CliOptions, CsvTextsNeverStartAFormula) {
  struct Case {
    std::string typed;
    std::string field;
  };
  const std::vector<Case> cases = {
      {"=1+1", "'=1+1"},
      {"=HYPERLINK(\"http://x\";\"y\")", "'=HYPERLINK(\"http://x\";\"y\")"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"+A1", "'+A1"},
      {"-A1", "'-A1"},
      {"\tx", "'\\tx"},
      {"\rx", "'\\rx"},
      {"a\x01" "b", "a\\x01b"},
      {"x=1", "x=1"},
      {"-5", "-5"},
      {"-0,5", "-0,5"},
      {"4", "4"},
  };
  const std::string control(Info(cell::Persons).control);
  for (const Case& c : cases) {
    const InProcessRun r = RunTool({"--csv"}, "set " + control + " " + c.typed + "\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::string label = "KİŞİ SAYISI;";
    const std::size_t at = r.out.find("\r\n" + label);
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::size_t end = r.out.find("\r\n", at + 2);
    const auto fields = SplitCsvRecord(std::string_view(r.out).substr(at + 2, end - at - 2));
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[1], c.field) << gh::Escaped(c.typed);
  }
}

TEST_F(SizedInstallation, ReadableTableThenFigures) {
  const InProcessRun r = Run("");
  ASSERT_EQ(r.exit, 0) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_GT(lines.size(), 17u);
  EXPECT_EQ(lines[0].rfind("AYLAR", 0), 0u);
  for (int m = 1; m <= kMonths; ++m) {
    const std::string& line = lines[static_cast<std::size_t>(m + 2)];
    EXPECT_EQ(line.rfind(std::string(kMonthNames[static_cast<std::size_t>(m - 1)]) + " ", 0), 0u)
        << line;
    // The row ends with the month's last column.
    const std::string& last = sheet.Text(kColumns.back().column[m]);
    EXPECT_EQ(line.substr(line.size() - last.size() - 1), " " + last) << line;
  }
  EXPECT_NE(lines[15].find("TOPLAM"), std::string::npos);
  EXPECT_NE(lines[15].find(sheet.Text(cell::SystemEnergyTotal)), std::string::npos);

  const auto figure = [&](std::string_view label) -> std::string {
    for (const auto& line : lines) {
      const std::size_t at = line.find_first_not_of(' ');
      if (at != std::string::npos && line.compare(at, label.size(), label) == 0) {
        const std::size_t value = line.find_first_not_of(' ', at + label.size());
        return value == std::string::npos ? std::string() : line.substr(value);
      }
    }
    return "(missing)";
  };
  EXPECT_EQ(figure("ADET"), sheet.Text(cell::DesignCount));
  EXPECT_EQ(figure("TOPLAM NET ALAN"), sheet.Text(cell::TotalNetArea));
  EXPECT_EQ(figure("DEPOLAMA HACMİ (m³)"), sheet.Text(cell::StorageVolume));
  EXPECT_EQ(figure("ANA GİDİŞ-DÖNÜŞ BORU ÇAPI"), sheet.Text(cell::PipeSize));
  EXPECT_EQ(figure("ANTİFİRİZ ORAN %"), "80");
}

// Messages of the cascade go to standard error, the sized installation to
// standard output, with the default output and --csv alike.
TEST(CliOptions, MessagesGoToStandardError) {
  for (const char* mode : {"--csv", ""}) {
    // Options and a script after them, which runs as typed.
    std::vector<std::string> args{"--city", "ANKARA"};
    if (*mode != '\0') args.insert(args.begin(), mode);
    const InProcessRun r = RunTool(args, "set Edit5 30\nleave Edit5\n");
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(Lines(r.err),
              std::vector<std::string>{"temperature: Lütfen 35 ile 100 arası bir değer giriniz"})
        << mode;
    EXPECT_EQ(r.out.find("Lütfen"), std::string::npos);
  }
}

// A sizing of options alone that leaves out an input the installation rests
// on says which on standard error, when that is a terminal; the output and
// the exit status stay as they are.
TEST(CliOptions, MissingInputsGetANoteOnATerminal) {
  struct Case {
    std::vector<std::string> args;
    bool errorTerminal;
    std::string note;  // empty: none
  };
  const std::vector<Case> cases = {
      {{"--model", "6", "--city", "ANKARA"}, true,
       "gunes-hesap-cli: note: not given: --persons, --litres, --temp, --month; the installation is "
       "sized with their boxes as they start (see --help)\n"},
      {{"--csv", "--temp", "45"}, true,
       "gunes-hesap-cli: note: not given: --model, --city, --persons, --litres, --month; the "
       "installation is sized with their boxes as they start (see --help)\n"},
      {{"--model", "6", "--city", "ANKARA"}, false, ""},  // a program reads standard error
      {{"--model=6", "--city=ANKARA", "--persons=4", "--litres=50", "--temp=45", "--month=3"}, true, ""},
      {{"--model", "6", "-"}, true, ""},  // the script may enter the rest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.errorTerminal ? " (terminal)" : ""));
    test::StringIo io;
    io.errorTerminal = c.errorTerminal;
    const InProcessRun r = test::RunInProcess(c.args, io);
    test::StringIo plainIo;
    const InProcessRun plain = test::RunInProcess(c.args, plainIo);
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(r.err, plain.err + c.note);
  }
}

TEST(CliOptions, HelpNamesEveryOption) {
  const InProcessRun help = RunTool({"--help"});
  EXPECT_EQ(help.exit, 0);
  for (const char* option : {"--model", "--city", "--persons", "--litres", "--temp", "--occupancy",
                             "--month", "--district", "--csv"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
