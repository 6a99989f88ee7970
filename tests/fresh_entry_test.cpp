// Figures that no longer follow the inputs: the fresh entry, the tool's
// "stale" list and recompute, and a list cell taking the item its text names
// when it is left.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "calc/engine.hpp"
#include "session/action.hpp"
#include "session/fresh_entry.hpp"
#include "session/names.hpp"
#include "support/json.hpp"
#include "support/string_io.hpp"
#include "support/tool_run.hpp"

namespace {

using gh::test::Json;
using gh::test::JsonReader;

Json RunJson(const std::vector<std::string>& args, const std::string& script = {}) {
  const auto run = gh::test::RunInProcess(args, script);
  EXPECT_EQ(run.exit, 0) << run.err;
  auto json = JsonReader::Parse(run.out);
  if (!json) {
    ADD_FAILURE() << "not JSON: " << run.out.substr(0, 200);
    return {};
  }
  return *json;
}

std::vector<std::string> Stale(const Json& j) {
  std::vector<std::string> cells;
  for (const Json& cell : j["stale"].Arr()) cells.push_back(cell.Str());
  return cells;
}

// TORVANA S QT2, ANKARA, 4 persons, 50 l, 45 °C, MART; then the litres box
// is typed again ("5", "50"): the count passes through another value and
// the system water keeps a count the sheet no longer holds.
const std::string kRetypedLitres =
    "choose ComboBox1 6\nchoose COMBOBOX2 6\ntype Edit3 4\ntype Edit4 50\ntype Edit5 45\nleave Edit5\n"
    "choose ComboBox3 2\nset Edit4 5\ntype Edit4 0\n";

const std::vector<std::string> kSameInputsAsOptions = {"--json",  "--model", "TORVANA S QT2", "--city",
                                                       "ANKARA",  "--persons", "4",           "--litres",
                                                       "50",      "--temp",  "45",            "--month",
                                                       "MART"};

TEST(FreshEntry, RetypedLitresAreStaleAndRecomputeGivesTheFreshEntry) {
  const Json retyped = RunJson({"--json"}, kRetypedLitres);
  const std::vector<std::string> stale = Stale(retyped);
  EXPECT_NE(std::find(stale.begin(), stale.end(), "Edit117"), stale.end());
  EXPECT_EQ(retyped["cells"]["Edit117"].Str(), "545");  // NİSAN's flow temperature

  const Json fresh = RunJson(kSameInputsAsOptions);
  EXPECT_TRUE(Stale(fresh).empty());
  EXPECT_EQ(fresh["cells"]["Edit117"].Str(), "64");

  const Json recomputed = RunJson({"--json"}, kRetypedLitres + "recompute\n");
  EXPECT_TRUE(Stale(recomputed).empty());
  for (const auto& [cell, text] : fresh["cells"].Obj()) EXPECT_EQ(recomputed["cells"][cell].Str(), text.Str()) << cell;
  for (const auto& [list, item] : fresh["selected"].Obj())
    EXPECT_EQ(recomputed["selected"][list].Num(), item.Num()) << list;
}

// --pdf of a stale sheet says so in one line on standard error and marks the
// page: its footer says how many figures do not follow the inputs instead of
// claiming they do. After recompute it says nothing and the footer is the
// usual one.
TEST(FreshEntry, PdfOfAStaleSheetIsMarkedAndWarnsInOneLine) {
  if (!std::filesystem::exists(std::filesystem::path(GH_CLI_PATH).parent_path() / "gunes-hesap-pdf.so"))
    GTEST_SKIP() << "no PDF module in this build";
  const std::string pdf = (std::filesystem::temp_directory_path() / "gh_fresh_entry_test.pdf").string();
  const auto text = [&pdf] {
    const std::string command = "pdftotext -raw '" + pdf + "' -";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
      pclose(p);
    }
    return out;
  };
  const auto stale = gh::test::RunTool({"--pdf", pdf}, kRetypedLitres);
  EXPECT_EQ(stale.exit, 0) << stale.err;
  EXPECT_EQ(std::count(stale.err.begin(), stale.err.end(), '\n'), 1) << stale.err;
  EXPECT_NE(stale.err.find("warning: 9 figures of the sheet do not follow its inputs"), std::string::npos)
      << stale.err;
  const std::string marked = text();
  EXPECT_NE(marked.find("9 değer şimdiki"), std::string::npos) << marked;
  EXPECT_EQ(marked.find("Değerler girişlerden hesaplanmıştır."), std::string::npos) << marked;

  const auto fresh = gh::test::RunTool({"--pdf", pdf}, kRetypedLitres + "recompute\n");
  EXPECT_EQ(fresh.exit, 0) << fresh.err;
  EXPECT_EQ(fresh.err, "");
  EXPECT_NE(text().find("Değerler girişlerden hesaplanmıştır."), std::string::npos);
  std::filesystem::remove(pdf);
}

// Every stale cell is a computed cell whose text differs from the fresh
// entry, and the trace's final event carries the same list.
TEST(FreshEntry, StaleListsExactlyTheComputedCellsThatDiffer) {
  gh::Engine engine;
  engine.Activate();
  std::string scratch;
  const auto act = [&](gh::session::Verb verb, gh::CellId cell, std::uint64_t number, std::string_view text) {
    gh::session::Action a;
    a.verb = verb;
    a.cell = cell;
    a.number = number;
    a.text = text;
    gh::session::Perform(engine, a, scratch);
  };
  using gh::session::Verb;
  act(Verb::Choose, gh::cell::CollectorType, 6, {});
  act(Verb::Choose, gh::cell::City, 6, {});
  act(Verb::Set, gh::cell::Persons, 0, "4");
  act(Verb::Set, gh::cell::UnitConsumption, 0, "50");
  act(Verb::Set, gh::cell::DesiredTemp, 0, "45");
  act(Verb::Choose, gh::cell::DesignMonth, 2, {});
  gh::session::FreshEntry fresh;
  EXPECT_TRUE(fresh.Compare(engine.sheet()).empty());

  act(Verb::Set, gh::cell::Persons, 0, "6");  // the system water keeps the old count
  const std::vector<gh::CellId> stale = fresh.Compare(engine.sheet());
  ASSERT_FALSE(stale.empty());
  std::vector<gh::CellId> differing;
  for (const gh::CellInfo& info : gh::kCells) {
    if (engine.Text(info.id) != fresh.sheet().Text(info.id)) {
      EXPECT_EQ(info.entry, gh::Entry::Computed) << info.control;
      differing.push_back(info.id);
    }
  }
  EXPECT_EQ(stale, differing);
  EXPECT_TRUE(std::find(stale.begin(), stale.end(), gh::col::SystemWater[1]) != stale.end());

  const auto trace = gh::test::RunInProcess({"--trace"}, kRetypedLitres);
  const std::string last = trace.out.substr(trace.out.rfind('\n', trace.out.size() - 2) + 1);
  const auto final = JsonReader::Parse(last);
  ASSERT_TRUE(final.has_value());
  EXPECT_EQ((*final)["event"].Str(), "final");
  EXPECT_EQ(Stale(*final), Stale(RunJson({"--json"}, kRetypedLitres)));
}

// A list text typed, then the box left: the item it names, compared with
// letter case folded the Turkish way and blanks at the ends ignored, is
// taken as a pick; an ambiguous or unknown text leaves the box as it is.
TEST(FreshEntry, LeavingAListTakesTheItemItsTextNames) {
  struct Case {
    const char* list;
    const char* typed;
    const char* item;  // nullptr: none is taken
  };
  const Case cases[] = {
      {"COMBOBOX2", "izmir", "İZMİR"},     {"COMBOBOX2", "İZMİR", "İZMİR"},
      {"COMBOBOX2", "istanbul", "İSTANBUL"}, {"COMBOBOX2", "ısparta", "ISPARTA"},
      {"COMBOBOX2", "  Ankara ", "ANKARA"}, {"ComboBox5", " Şile", " Şile"},
      {"ComboBox5", "ŞİLE", " Şile"},       {"ComboBox3", "mart", "MART"},
      {"ComboBox5", "Kemer", nullptr},      // a district of two provinces
      {"COMBOBOX2", "Istanbl", nullptr},    // no item
      {"COMBOBOX2", "IZMIR", nullptr},      // dotless I is not İ
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " \"" + c.typed + "\"");
    const Json j = RunJson({"--json"}, std::string("set ") + c.list + " " + c.typed + "\nleave " + c.list + "\n");
    if (c.item) {
      EXPECT_EQ(j["cells"][c.list].Str(), c.item);
      EXPECT_GE(j["selected"][c.list].Num(), 0);
    } else {
      EXPECT_EQ(j["cells"][c.list].Str(), c.typed);
      EXPECT_EQ(j["selected"][c.list].Num(), -1);
    }
  }
  // The province's rule ran as for a pick: the climate of İZMİR, not of IĞDIR.
  const Json izmir = RunJson({"--json"}, "set COMBOBOX2 izmir\nleave COMBOBOX2\n");
  const Json picked = RunJson({"--json", "--city", "İZMİR"});
  EXPECT_EQ(izmir["cells"]["Edit6"].Str(), picked["cells"]["Edit6"].Str());
}

// The type-ahead of an open list compares the same way: "i" goes to the
// first item that begins with İ (İÇEL-MERSİN, then İSTANBUL), "ı" to the
// first that begins with I.
TEST(FreshEntry, TypeAheadFoldsCaseTheTurkishWay) {
  const auto cities = gh::Info(gh::cell::City).items;
  const auto index = [&](std::string_view item) {
    return static_cast<std::size_t>(std::find(cities.begin(), cities.end(), item) - cities.begin());
  };
  EXPECT_EQ(gh::session::ItemBeginningWith(cities, "i", 0), index("İÇEL-MERSİN"));
  EXPECT_EQ(gh::session::ItemBeginningWith(cities, "iz", 0), index("İZMİR"));
  EXPECT_EQ(gh::session::ItemBeginningWith(cities, "ı", 0), index("IĞDIR"));
  EXPECT_EQ(gh::session::ItemBeginningWith(cities, "i", index("İÇEL-MERSİN") + 1), index("İSTANBUL"));
  EXPECT_EQ(gh::session::ItemBeginningWith(cities, "x", 0), std::nullopt);
  const auto districts = gh::Info(gh::cell::District).items;
  const auto sile = gh::session::ItemBeginningWith(districts, "şil", 0);
  ASSERT_TRUE(sile.has_value());
  EXPECT_EQ(districts[*sile], " Şile");
}

}  // namespace
