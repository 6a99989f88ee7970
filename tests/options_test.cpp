// Options beside a sizing: each computed as the sizing file of its inputs
// gives it (compared with the tool's --json of that file), kept in the
// sizing file with an old file unchanged byte for byte, faults of their
// fields refused, and added, applied, removed and renamed in the session.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "session/comparison.hpp"
#include "session/session.hpp"
#include "session/sizing_file.hpp"
#include "session/texts.hpp"
#include "support/json.hpp"
#include "support/json_check.hpp"
#include "support/readme_sizing.hpp"
#include "support/string_io.hpp"
#include "support/tool_run.hpp"

namespace {

using namespace gh;
using namespace gh::session;
using test::Json;
using test::ParseJson;
using test::TempDir;

const std::string kFile = std::string(test::kReadmeFile) +
    "fuel = \"dogalgaz\"\n"
    "fuel-price = \"12,5\"\n"
    "price = \"45000\"\n"
    "price-rise = \"10\"\n"
    "discount-rate = \"8\"\n";

std::string OptionLines(char letter, std::string_view name, std::string_view model, std::string_view persons,
                        std::string_view temp, std::string_view month, std::string_view price) {
  const std::string p = std::string("option.") + letter + ".";
  return p + "name = \"" + std::string(name) + "\"\n" + p + "model = \"" + std::string(model) + "\"\n" + p +
         "persons = \"" + std::string(persons) + "\"\n" + p + "litres = \"50\"\n" + p + "temp = \"" +
         std::string(temp) + "\"\n" + p + "month = \"" + std::string(month) + "\"\n" + p + "price = \"" +
         std::string(price) + "\"\n";
}

// Four options, each changing other inputs; B recommended.
const std::string kFourOptions = kFile + OptionLines('A', "Seçenek A", "ARVEN QT1", "4", "45", "TEMMUZ", "52000") +
                                 OptionLines('B', "Ekonomik", "TORVANA S QT1", "4", "45", "ŞUBAT", "38000") +
                                 OptionLines('C', "Büyük aile", "TORVANA S QT2", "6", "50", "MART", "61000") +
                                 OptionLines('D', "Seçenek D", "", "4", "45", "", "") +
                                 "recommended-option = \"B\"\n";

SizingFile Parsed(std::string_view text) {
  auto parsed = ParseSizingFile(text);
  if (auto* problem = std::get_if<FileProblem>(&parsed)) ADD_FAILURE() << problem->message;
  return std::get_if<SizingFile>(&parsed) ? std::get<SizingFile>(parsed) : SizingFile{};
}

void Opened(Session& session, const std::string& bytes) {
  auto opened = session.OpenBytes(bytes);
  ASSERT_TRUE(std::holds_alternative<Outcome>(opened)) << std::get<FileProblem>(opened).message;
}

// The JSON number of a figure as the tool rounds it (2 decimals), or null.
void ExpectSameFigure(const Json* json, const std::optional<double>& figure, std::string_view what) {
  ASSERT_NE(json, nullptr) << what;
  if (!figure) {
    EXPECT_FALSE(json->IsNumber()) << what;
    return;
  }
  ASSERT_TRUE(json->IsNumber()) << what;
  EXPECT_NEAR(json->Num(), *figure, 0.005 + 1e-12 * std::fabs(*figure)) << what;
}

// Each option's figures are those the tool gives for the sizing file of its
// inputs: every cell of the sheet (ADET, the areas, the storage, the
// yearly totals among them) and every economic figure.
TEST(Options, FiguresAreThoseOfTheFileOfTheirInputs) {
  Session session;
  Opened(session, kFourOptions);
  const Comparison comparison = session.ComparisonNow();
  ASSERT_EQ(comparison.columns.size(), 5u);
  const SizingFile file = Parsed(kFourOptions);
  TempDir dir;
  for (std::size_t i = 0; i < file.options.size(); ++i) {
    SCOPED_TRACE(file.options[i].name);
    const std::string path = dir.File("option" + std::to_string(i) + ".gunes");
    ASSERT_FALSE(WriteWholeFile(path, FormatSizingFile(OptionFile(file, file.options[i]))));
    const test::InProcessRun run = test::RunInProcess({"--json", "--open", path});
    ASSERT_EQ(run.exit, 0) << run.err;
    const Json json = ParseJson(run.out);
    const Json& cells = json["cells"];
    const Sheet& sheet = session.OptionSheet(i);
    for (const CellInfo& info : kCells)
      EXPECT_EQ(cells[info.control].Str(), sheet.Text(info.id)) << info.control;
    const ComparedColumn& column = comparison.columns[i + 1];
    EXPECT_EQ(column.name, file.options[i].name);
    for (std::size_t c = 0; c < kComparedCells.size(); ++c)
      EXPECT_EQ(column.cells[c], cells[Info(kComparedCells[c]).control].Str());
    const Json& economics = json["economics"];
    for (const EconomicFigure& figure : kEconomicFigures)
      ExpectSameFigure(economics.Find(figure.jsonKey), column.economics.*figure.value, figure.jsonKey);
  }
  // The options differ from one another where their inputs do.
  EXPECT_NE(comparison.columns[1].cells[1], comparison.columns[3].cells[1]);  // ADET
}

// The rows: the sizes without a best, the economics with the best marked
// (ties all marked); an option without a price has no payback to compare.
TEST(Options, TheBestOfEachRowIsMarked) {
  Session session;
  Opened(session, kFourOptions);
  const Comparison comparison = session.ComparisonNow();
  const auto row = [&](std::string_view caption) -> const ComparisonRow& {
    for (const ComparisonRow& r : comparison.rows)
      if (r.caption == caption) return r;
    ADD_FAILURE() << caption;
    return comparison.rows.front();
  };
  EXPECT_EQ(row("KOLLEKTÖR ADET").best, std::vector<bool>(5, false));
  // Prices 45000 (current), 52000, 38000, 61000, none.
  const std::string price(kEconomicInputs[econ::Price].caption);
  EXPECT_EQ(row(price).best, (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(row(price).texts[4], "—");
  EXPECT_EQ(row("Geri ödeme süresi").texts[4], "—");
  // The highest NPV is marked, whichever it is.
  const ComparisonRow& npv = row("Net bugünkü değer");
  std::optional<double> highest;
  for (const ComparedColumn& c : comparison.columns)
    if (c.economics.npvTl && (!highest || *c.economics.npvTl > *highest)) highest = c.economics.npvTl;
  for (std::size_t c = 0; c < comparison.columns.size(); ++c)
    EXPECT_EQ(npv.best[c], comparison.columns[c].economics.npvTl == highest) << c;
  EXPECT_TRUE(comparison.columns[2].recommended);
  EXPECT_TRUE(comparison.notes.empty());
}

// A stale current sheet is said so, and its figures take no part in "best".
TEST(Options, AStaleCurrentSheetIsSaidAndLeftOutOfTheBest) {
  Session session;
  session.TrackStale(true);
  Opened(session, kFile + OptionLines('A', "Seçenek A", "TORVANA S QT2", "4", "45", "ŞUBAT", "45000"));
  // The litres typed again after the design month: a flow temperature kept from before.
  session.Edit(cell::UnitConsumption, "5");
  session.Edit(cell::UnitConsumption, "50");
  ASSERT_FALSE(session.staleCells().empty());
  const Comparison comparison = session.ComparisonNow();
  EXPECT_TRUE(comparison.columns[0].stale);
  ASSERT_EQ(comparison.notes.size(), 1u);
  EXPECT_EQ(comparison.notes[0], std::string(text::kCurrentSizing) + ": " + std::string(text::kCurrentStaleNote));
  for (const ComparisonRow& r : comparison.rows) EXPECT_FALSE(r.best[0]) << r.caption;
}

// An option's refused price and its implausible inputs are told in its
// column's notes.
TEST(Options, ARefusedPriceAndAnImplausibleInputAreSaid) {
  Session session;
  Opened(session, kFile + OptionLines('A', "Pahalı", "TORVANA S QT2", "4", "45", "ŞUBAT", "abc") +
                      OptionLines('B', "Boş ev", "TORVANA S QT2", "0", "45", "ŞUBAT", "1"));
  const Comparison comparison = session.ComparisonNow();
  ASSERT_EQ(comparison.notes.size(), 2u);
  EXPECT_TRUE(comparison.notes[0].starts_with("Pahalı: Tesisat fiyatı")) << comparison.notes[0];
  EXPECT_TRUE(comparison.notes[1].starts_with("Boş ev: KİŞİ SAYISI")) << comparison.notes[1];
}

TEST(OptionsFile, FourOptionsRoundTripAndAnOldFileStaysByteForByte) {
  const SizingFile four = Parsed(kFourOptions);
  ASSERT_EQ(four.options.size(), 4u);
  EXPECT_EQ(four.recommended, 1u);
  EXPECT_EQ(four.options[1].name, "Ekonomik");
  EXPECT_FALSE(four.options[3].model);
  EXPECT_EQ(FormatSizingFile(four), kFourOptions);
  EXPECT_EQ(Parsed(FormatSizingFile(four)), four);

  // Through a session: opened and saved back unchanged, old and new alike.
  for (const std::string& bytes : {kFile, kFourOptions}) {
    Session session;
    Opened(session, bytes);
    EXPECT_FALSE(session.IsModified());
    auto saved = session.SaveBytes();
    ASSERT_TRUE(std::holds_alternative<std::string>(saved));
    EXPECT_EQ(std::get<std::string>(saved), bytes);
  }
  EXPECT_TRUE(Parsed(kFile).options.empty());
}

TEST(OptionsFile, FaultsOfTheOptionFieldsAreRefused) {
  const std::string a = OptionLines('A', "Seçenek A", "ARVEN QT1", "4", "45", "TEMMUZ", "52000");
  const std::string b = OptionLines('B', "Seçenek B", "ARVEN QT1", "4", "45", "TEMMUZ", "52000");
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> says;
  };
  const std::string withoutMonth = a.substr(0, a.find("option.A.month")) + a.substr(a.find("option.A.price"));
  const std::vector<Case> cases = {
      {"a field missing", kFile + withoutMonth, {"\"option.A.month\"", "Seçenek A HESAP YAPILAN AY", "hep birlikte"}},
      {"B without A", kFile + b, {"Satır 28", "seçenek B verilmiş, ama seçenek A verilmemiş"}},
      {"a model not in the list", kFile + a.substr(0, a.find("ARVEN")) + "YOK\"" + a.substr(a.find("QT1") + 4),
       {"\"option.A.model\"", "\"YOK\"", "listesinde yok"}},
      {"a recommendation of no option", kFile + a + "recommended-option = \"C\"\n",
       {"\"recommended-option\"", "\"C\"", "harfi değil"}},
      {"a fifth option", kFile + a + "option.E.name = \"x\"\n", {"bilinmeyen alan", "\"option.E.name\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parsed = ParseSizingFile(c.text);
    ASSERT_TRUE(std::holds_alternative<FileProblem>(parsed));
    for (const std::string& part : c.says)
      EXPECT_NE(std::get<FileProblem>(parsed).message.find(part), std::string::npos)
          << std::get<FileProblem>(parsed).message;
  }
}

// Adding (at most four, named by the first free letter), renaming,
// recommending, removing (the recommendation follows), applying (the
// option's inputs and price become the current ones, with its figures).
TEST(OptionsSession, AddApplyRemoveRename) {
  Session session;
  Opened(session, kFile);
  for (std::size_t i = 0; i < kMaxOptions; ++i) {
    auto added = session.AddCurrentAsOption();
    ASSERT_TRUE(std::holds_alternative<std::size_t>(added));
    EXPECT_EQ(session.options()[i].name, DefaultOptionName(i));
  }
  EXPECT_TRUE(session.IsModified());
  auto fifth = session.AddCurrentAsOption();
  ASSERT_TRUE(std::holds_alternative<std::string>(fifth));
  EXPECT_EQ(std::get<std::string>(fifth), text::kOptionsFull);
  EXPECT_EQ(session.options()[0].price, "45000");
  EXPECT_EQ(session.options()[0].model, session.Selected(cell::CollectorType));

  ASSERT_TRUE(session.RenameOption(2, "Üçüncü"));
  ASSERT_TRUE(session.RecommendOption(3));
  ASSERT_TRUE(session.RemoveOption(1));
  EXPECT_EQ(session.recommendedOption(), 2u);
  ASSERT_TRUE(session.RemoveOption(2));
  EXPECT_FALSE(session.recommendedOption());
  EXPECT_FALSE(session.RemoveOption(5));
  // Named by its place; when that name is another's, by the first free letter.
  ASSERT_TRUE(std::holds_alternative<std::size_t>(session.AddCurrentAsOption()));
  EXPECT_EQ(session.options().back().name, "Seçenek C");
  ASSERT_TRUE(session.RenameOption(0, "Seçenek C"));
  ASSERT_TRUE(session.RemoveOption(2));
  ASSERT_TRUE(std::holds_alternative<std::size_t>(session.AddCurrentAsOption()));
  EXPECT_EQ(session.options().back().name, "Seçenek A");
  EXPECT_EQ(session.options()[1].name, "Üçüncü");

  SizingOption other = session.options()[0];
  other.model = 0;  // the first collector of the list
  other.persons = "7";
  other.month = 6;  // TEMMUZ
  other.price = "61000";
  ASSERT_TRUE(session.ReplaceOption(0, other));
  const Comparison before = session.ComparisonNow();
  const Outcome applied = session.ApplyOption(0);
  EXPECT_TRUE(applied.showChosenItems);
  EXPECT_EQ(session.Text(cell::Persons), "7");
  EXPECT_EQ(session.Selected(cell::CollectorType), 0);
  EXPECT_EQ(session.Selected(cell::DesignMonth), 6);
  EXPECT_EQ(session.economicInputs().texts[econ::Price], "61000");
  const Comparison after = session.ComparisonNow();
  EXPECT_EQ(after.columns[0].cells, before.columns[1].cells);
  EXPECT_EQ(after.columns[0].economics.npvTl, before.columns[1].economics.npvTl);

  // "Yeni": a new sizing has no options, and nothing unsaved.
  session.New();
  EXPECT_TRUE(session.options().empty());
  EXPECT_FALSE(session.recommendedOption());
  EXPECT_FALSE(session.IsModified());
}

// ---------------------------------------------------------------------------
// The tool's --option

const std::vector<std::string> kToolOptions = {
    "--option", "model=ARVEN QT1;month=TEMMUZ;price=52.000", "--option", "name=Büyük aile;persons=6;price=61000",
    "--option", "temp=55;litres=40"};

std::vector<std::string> ToolArgs(const std::string& file, std::vector<std::string> more) {
  std::vector<std::string> args = {"--open", file};
  args.insert(args.end(), kToolOptions.begin(), kToolOptions.end());
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The tool's "options" are those the sizing file of each option's inputs
// gives: the file --save writes holds the options, and --json --open of
// each option's file shows the same cells and economics.
TEST(ToolOptions, EachOptionIsTheFileOfItsInputs) {
  TempDir dir;
  const std::string file = dir.File("sizing.gunes"), saved = dir.File("saved.gunes");
  ASSERT_FALSE(WriteWholeFile(file, kFile));
  const test::InProcessRun run = test::RunInProcess(ToolArgs(file, {"--json", "--save", saved}));
  ASSERT_EQ(run.exit, 0) << run.err;
  const Json json = ParseJson(run.out);
  const Json::Array& options = json["options"].Arr();
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[0]["name"].Str(), "Seçenek A");
  EXPECT_EQ(options[1]["name"].Str(), "Büyük aile");
  EXPECT_EQ(options[0]["inputs"]["month"].Str(), "TEMMUZ");
  EXPECT_EQ(options[0]["inputs"]["price"].Str(), "52.000");  // grouped thousands, kept as typed
  EXPECT_EQ(options[2]["inputs"]["model"].Str(), "TORVANA S QT2");  // the sizing's, unchanged
  EXPECT_EQ(options[2]["inputs"]["price"].Str(), "45000");

  const SizingFile kept = Parsed(test::ReadFile(saved));
  ASSERT_EQ(kept.options.size(), 3u);
  for (std::size_t i = 0; i < kept.options.size(); ++i) {
    SCOPED_TRACE(kept.options[i].name);
    const std::string one = dir.File("one" + std::to_string(i) + ".gunes");
    ASSERT_FALSE(WriteWholeFile(one, FormatSizingFile(OptionFile(kept, kept.options[i]))));
    const test::InProcessRun alone = test::RunInProcess({"--json", "--open", one});
    ASSERT_EQ(alone.exit, 0) << alone.err;
    const Json expected = ParseJson(alone.out);
    for (const CellId cell : kComparedCells)
      EXPECT_EQ(options[i]["cells"][Info(cell).control].Str(), expected["cells"][Info(cell).control].Str());
    for (const auto& [key, value] : expected["economics"].Obj()) {
      const Json& got = options[i]["economics"][key];
      if (value.IsNumber())
        EXPECT_EQ(got.Num(), value.Num()) << key;
      else
        EXPECT_EQ(got.IsNumber(), false) << key;
    }
  }
  // Opened and saved again, the options stay byte for byte.
  const std::string again = dir.File("again.gunes");
  ASSERT_EQ(test::RunInProcess({"--open", saved, "--save", again}).exit, 0);
  EXPECT_EQ(test::ReadFile(again), test::ReadFile(saved));
}

TEST(ToolOptions, CsvRowsAndTheComparisonBlock) {
  TempDir dir;
  const std::string file = dir.File("sizing.gunes");
  ASSERT_FALSE(WriteWholeFile(file, kFile));
  const test::InProcessRun csv = test::RunInProcess(ToolArgs(file, {"--csv"}));
  ASSERT_EQ(csv.exit, 0) << csv.err;
  const std::string tail = csv.out.substr(csv.out.rfind("\r\n\r\n") + 4);
  const std::vector<std::string> rows = test::Lines(tail);
  ASSERT_EQ(rows.size(), 5u);  // the heading, the current sizing, three options
  EXPECT_TRUE(rows[0].starts_with("Seçenek;KOLLEKTÖR TİPİ;KOLLEKTÖR ADET;")) << rows[0];
  EXPECT_TRUE(rows[2].starts_with("Seçenek A;ARVEN QT1;")) << rows[2];
  EXPECT_TRUE(rows[3].starts_with("Büyük aile;TORVANA S QT2;6;")) << rows[3];

  const test::InProcessRun text = test::RunInProcess(ToolArgs(file, {}));
  ASSERT_EQ(text.exit, 0) << text.err;
  const std::string block = text.out.substr(text.out.find("\nSEÇENEKLER\n"));
  EXPECT_NE(block.find("Şu anki"), std::string::npos);
  EXPECT_NE(block.find("Büyük aile"), std::string::npos);
  EXPECT_NE(block.find(text::kBestMark), std::string::npos);
  // Without an option every output is as it was.
  EXPECT_EQ(test::RunInProcess({"--open", file}).out.find("SEÇENEKLER"), std::string::npos);
}

TEST(ToolOptions, RefusedOptions) {
  TempDir dir;
  const std::string file = dir.File("sizing.gunes"), four = dir.File("four.gunes");
  ASSERT_FALSE(WriteWholeFile(file, kFile));
  ASSERT_FALSE(WriteWholeFile(four, kFourOptions));
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--open", file, "--option", "city=ADANA"}, "unknown key \"city\""},
      {{"--open", file, "--option", "persons"}, "\"persons\" is not KEY=VALUE"},
      {{"--open", file, "--option", "persons=3;persons=4"}, "the key \"persons\" is given twice"},
      {{"--open", file, "--option", "persons=dört"}, "\"dört\" is not a number"},
      {{"--open", file, "--option", "month=13"}, "a month is 1 to 12"},
      {{"--open", file, "--option", "persons=0"}, "persons=\"0\""},
      {{"--open", file, "--option", "model=NONE"}, "no such item"},
      {{"--open", file, "--option", "price=-5"}, "--price"},
      {{"--open", four, "--option", "persons=3"}, "at most 4 options"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const test::InProcessRun run = test::RunInProcess(c.args);
    EXPECT_EQ(run.exit, 2);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

}  // namespace
