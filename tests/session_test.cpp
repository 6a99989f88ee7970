// The sizing session driven as the window drives it, without Qt: each
// keystroke, pick, leaving of a box, "Yeniden hesapla" and opened file is
// one action, and its outcome says what the window draws: the cells
// changed, the messages of the action with their counts and the field
// edited, the stale cells that came and went, the lists to show their
// items, a refusal, an unexpected failure; and beside them whether input
// is unsaved, the question before a report, the copied table, opening and
// saving as bytes.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "session/session.hpp"
#include "session/texts.hpp"
#include "support/tool_run.hpp"

namespace {

using gh::CellId;
using gh::MessageKind;
using gh::session::Outcome;
using gh::session::Session;
namespace cell = gh::cell;
namespace col = gh::col;

bool Has(const std::vector<CellId>& cells, CellId cell) {
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// Typing `text` into a box: one edit a keystroke, the text as it then stands.
Outcome Type(Session& s, CellId cell, const std::string& text) {
  Outcome last;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    Outcome now = s.Edit(cell, text.substr(0, i));
    last.messages.insert(last.messages.end(), now.messages.begin(), now.messages.end());
    last.staleAdded.insert(last.staleAdded.end(), now.staleAdded.begin(), now.staleAdded.end());
    last.changed = now.changed;
    last.field = now.field;
  }
  return last;
}

// The README's sizing as the window enters it: TORVANA S QT2, ANKARA, 4
// persons, 50 l, 45 °C (the box left), MART.
void FillAnkara(Session& s) {
  s.Activate();
  s.Choose(cell::CollectorType, 6);
  s.Choose(cell::City, 6);
  Type(s, cell::Persons, "4");
  Type(s, cell::UnitConsumption, "50");
  Type(s, cell::DesiredTemp, "45");
  s.Leave(cell::DesiredTemp);
  s.Choose(cell::DesignMonth, 2);
}

struct Message {
  MessageKind kind;
  std::string text;
  int count;
};

struct Step {
  const char* what;
  std::function<Outcome(Session&)> act = {};
  std::vector<Message> messages = {};  // the action's box, in order
  CellId field = 0;
  CellId changedCell = 0;  // a cell the outcome lists as changed (0: none checked)
  std::optional<std::pair<CellId, std::string>> text = std::nullopt;  // a cell's text afterwards
  bool stale = false;           // FlowTemp[4] among the stale cells afterwards
  bool staleCame = false;       // it came with this action
  bool staleWent = false;       // it went with this action
  bool chosenItems = false;
  bool modified = true;
};

// One sizing from an empty sheet, as a person fills the window: a list
// pick, typed boxes, leaving the temperature, a retyped figure that leaves
// stale cells, F5, faulty input with its messages.
TEST(Session, DrivenAsTheWindowDrivesIt) {
  Session s;
  s.TrackStale(true);  // as the window does from its first activation
  using Text = std::pair<CellId, std::string>;
  const std::vector<Step> steps = {
      {.what = "activation", .act = [](Session& x) { return x.Activate(); }, .modified = false},
      {.what = "model", .act = [](Session& x) { return x.Choose(cell::CollectorType, 6); },
       .field = cell::CollectorType, .changedCell = cell::Efficiency},
      {.what = "province", .act = [](Session& x) { return x.Choose(cell::City, 6); }, .field = cell::City,
       .changedCell = col::MainsTemp[1], .text = Text{cell::City, "ANKARA"}},
      {.what = "persons", .act = [](Session& x) { return Type(x, cell::Persons, "4"); }, .field = cell::Persons,
       .changedCell = cell::Persons},
      {.what = "litres", .act = [](Session& x) { return Type(x, cell::UnitConsumption, "50"); },
       .field = cell::UnitConsumption},
      {.what = "temperature", .act = [](Session& x) { return Type(x, cell::DesiredTemp, "45"); },
       .field = cell::DesiredTemp},
      {.what = "leaving the temperature", .act = [](Session& x) { return x.Leave(cell::DesiredTemp); },
       .field = cell::DesiredTemp},
      {.what = "design month", .act = [](Session& x) { return x.Choose(cell::DesignMonth, 2); },
       .field = cell::DesignMonth, .changedCell = col::FlowTemp[4], .text = Text{col::FlowTemp[4], "64"}},
      {.what = "litres again", .act = [](Session& x) { return Type(x, cell::UnitConsumption, "50"); },
       .field = cell::UnitConsumption, .text = Text{col::FlowTemp[4], "545"}, .stale = true, .staleCame = true},
      {.what = "F5", .act = [](Session& x) { return x.Recompute(); }, .changedCell = col::FlowTemp[4],
       .text = Text{col::FlowTemp[4], "64"}, .staleWent = true, .chosenItems = true},
      {.what = "Return in the province's text", .act = [](Session& x) { return x.TakeNamedItem(cell::City); },
       .field = cell::City, .chosenItems = true},
      {.what = "a ratio out of range", .act = [](Session& x) { return x.Edit(col::Occupancy[2], "2"); },
       .messages = {{MessageKind::Occupancy, "Lütfen 0-1 arası bir değer giriniz", 1}},
       .field = col::Occupancy[2]},
      {.what = "the ratio back", .act = [](Session& x) { return x.Edit(col::Occupancy[2], "1"); },
       .field = col::Occupancy[2]},
      // Every month's count too large to round: twelve failures, one entry.
      {.what = "too many persons", .act = [](Session& x) { return x.Edit(cell::Persons, "1e17"); },
       .messages = {{MessageKind::Invalid, "Geçersiz kayan noktalı sayı işlemi", 12}},
       .field = cell::Persons, .changedCell = col::DailyWater[1], .text = Text{col::DailyWater[1], "5E18"},
       .stale = true, .staleCame = true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const Outcome outcome = step.act(s);
    ASSERT_EQ(outcome.messages.size(), step.messages.size());
    for (std::size_t i = 0; i < step.messages.size(); ++i) {
      EXPECT_EQ(outcome.messages[i].kind, step.messages[i].kind);
      EXPECT_EQ(outcome.messages[i].text, step.messages[i].text);
      EXPECT_EQ(outcome.messages[i].count, step.messages[i].count);
    }
    EXPECT_EQ(outcome.field, step.field);
    if (step.changedCell != 0) {
      EXPECT_TRUE(Has(outcome.changed, step.changedCell));
    }
    std::vector<CellId> sorted = outcome.changed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a cell listed twice";
    if (step.text) {
      EXPECT_EQ(s.Text(step.text->first), step.text->second);
    }
    EXPECT_EQ(Has(s.staleCells(), col::FlowTemp[4]), step.stale);
    EXPECT_EQ(Has(outcome.staleAdded, col::FlowTemp[4]), step.staleCame);
    EXPECT_EQ(Has(outcome.staleRemoved, col::FlowTemp[4]), step.staleWent);
    EXPECT_EQ(outcome.showChosenItems, step.chosenItems);
    EXPECT_EQ(s.IsModified(), step.modified);
    EXPECT_FALSE(outcome.refusal);
    EXPECT_FALSE(outcome.failure);
  }
}

// What is said about stale figures: the count, the question before a
// report, the copied table's last line; none of it on a fresh sheet.
TEST(Session, StaleFiguresAreCountedAskedAboutAndNamedInTheCopy) {
  Session s;
  s.TrackStale(true);
  FillAnkara(s);
  EXPECT_EQ(s.StaleNotice(), "");
  EXPECT_FALSE(s.StaleReportQuestionNow());
  const std::string fresh = s.CopiedTable();
  EXPECT_EQ(fresh.find(gh::session::text::kCopiedStaleLine), std::string::npos);

  Type(s, cell::UnitConsumption, "50");
  const std::size_t n = s.staleCells().size();
  ASSERT_GT(n, 0u);
  EXPECT_EQ(s.StaleNotice(), std::to_string(n) + " değer güncel değil · Yeniden hesapla: F5");
  const auto question = s.StaleReportQuestionNow();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->text.rfind(std::to_string(n) + " değer şimdiki girişlerden hesaplanmadı.", 0), 0u);
  EXPECT_EQ(question->recompute, "Yeniden hesapla");
  const std::string copied = s.CopiedTable();
  const std::size_t line = copied.find(gh::session::text::kCopiedStaleLine);
  ASSERT_NE(line, std::string::npos);
  EXPECT_NE(copied.find(gh::CellTitle(col::FlowTemp[4]), line), std::string::npos);
  EXPECT_EQ(s.ReportModel().stale, s.staleCells());
  // The economic figures of a stale sheet are none.
  gh::session::EconomicInputs economics;
  economics.texts[gh::session::econ::Fuel] = "dogalgaz";
  s.SetEconomicInputs(economics);
  EXPECT_FALSE(s.ComputedEconomics().demandKwh);
}

// Following the inputs, the window's way: the retyped litres' cascade runs
// on the engine as it does (545 °C among its writes and kept on the engine;
// its messages, none here, in the outcome), and the session shows the fresh
// entry: the outcome lists the cells it changed, nothing is stale, the
// economics are there at once. An unexpected failure shows the engine's
// sheet as it stands, marked; the next action follows again.
TEST(Session, FollowingShowsTheFreshEntryOfWhatACascadeLeaves) {
  struct Writes : gh::SheetHost {
    std::vector<std::pair<CellId, std::string>> seen;
    void CellChanged(CellId cell, const std::string& text, gh::Origin) override { seen.emplace_back(cell, text); }
  } writes;
  Session s;
  s.SetObserver(&writes);
  s.FollowInputs(true);
  FillAnkara(s);
  ASSERT_EQ(s.Text(col::FlowTemp[4]), "64");

  writes.seen.clear();
  s.Edit(cell::UnitConsumption, "5");
  const Outcome retyped = s.Edit(cell::UnitConsumption, "50");
  EXPECT_TRUE(std::find(writes.seen.begin(), writes.seen.end(),
                        std::pair<CellId, std::string>(col::FlowTemp[4], "545")) != writes.seen.end());
  EXPECT_EQ(s.engine().Text(col::FlowTemp[4]), "545");
  EXPECT_EQ(s.Text(col::FlowTemp[4]), "64");
  EXPECT_EQ(s.sheet().Text(col::FlowTemp[4]), "64");
  EXPECT_TRUE(Has(retyped.changed, col::FlowTemp[4]));
  EXPECT_TRUE(retyped.messages.empty());
  EXPECT_TRUE(s.staleCells().empty());
  EXPECT_TRUE(s.CompareStale().empty());
  EXPECT_FALSE(retyped.staleChanged);
  EXPECT_EQ(gh::WriteTabText(s.ReportModel()), gh::WriteTabText(gh::MakeReport(s.sheet())));
  EXPECT_EQ(s.CopiedTable().find(gh::session::text::kCopiedStaleLine), std::string::npos);
  gh::session::EconomicInputs economics;
  economics.texts[gh::session::econ::Fuel] = "dogalgaz";
  s.SetEconomicInputs(economics);
  EXPECT_TRUE(s.ComputedEconomics().demandKwh);

  const Outcome failed = s.Run([](gh::Engine& engine) {
    engine.Edit(cell::Persons, "5");
    throw std::runtime_error("boom");
  }, cell::Persons);
  ASSERT_TRUE(failed.failure);
  EXPECT_EQ(s.Text(col::FlowTemp[4]), "545");
  EXPECT_TRUE(Has(failed.changed, col::FlowTemp[4]));
  EXPECT_FALSE(s.staleCells().empty());
  EXPECT_EQ(failed.staleAdded, s.staleCells());
  const Outcome next = s.Edit(cell::Persons, "6");
  EXPECT_TRUE(s.staleCells().empty());
  EXPECT_FALSE(next.staleRemoved.empty());
  EXPECT_TRUE(Has(next.changed, col::FlowTemp[4]));
}

// The "Ekonomi" window's view: units and the efficiency's placeholder
// follow the fuel, a refused input names its row, and the figures show
// as the window shows them ("—" when none).
TEST(Session, EconomicsViewFollowsTheFuelAndNamesProblems) {
  namespace econ = gh::session::econ;
  Session s;
  s.Activate();
  gh::session::EconomicsView view = s.EconomicsNow();
  EXPECT_EQ(view.placeholders[econ::HeaterEfficiency], "");
  EXPECT_EQ(view.placeholders[econ::Lifetime], "20");
  EXPECT_EQ(view.units[econ::FuelPrice], "TL/birim");
  s.SetEconomicInput(econ::Fuel, "lpg");
  s.SetEconomicInput(econ::FuelPrice, "otuz");
  view = s.EconomicsNow();
  EXPECT_FALSE(view.stale);
  EXPECT_EQ(view.units[econ::FuelPrice], "TL/kg");
  EXPECT_EQ(view.placeholders[econ::HeaterEfficiency], "0,90");
  EXPECT_NE(view.problems[econ::FuelPrice], "");
  EXPECT_EQ(view.problems[econ::Price], "");
  for (std::size_t i = 0; i < gh::session::kEconomicFigures.size(); ++i) {
    if (gh::session::kEconomicFigures[i].value == &gh::session::Economics::savingTl) {
      EXPECT_EQ(view.figures[i].text, "—");
    }
  }
}

// The installer's details go to and come from the store the front end
// gives; the quote takes them from there. Without a store they are empty.
TEST(Session, InstallerIsKeptInTheFrontEndsStore) {
  struct Store final : gh::session::InstallerStore {
    gh::session::Installer kept;
    int saves = 0;
    gh::session::Installer Load() const override { return kept; }
    void Save(const gh::session::Installer& installer) override {
      kept = installer;
      ++saves;
    }
  };
  Session s;
  EXPECT_TRUE(s.installer().Empty());
  Store store;
  s.SetInstallerStore(&store);
  gh::session::Installer installer;
  installer.name = "Güneş Tesisat";
  installer.phone = "0312 000 00 00";
  s.SetInstaller(installer);
  EXPECT_EQ(store.saves, 1);
  store.kept.email = "teklif@example.com";  // changed where it is kept
  EXPECT_EQ(s.installer().email, "teklif@example.com");
  s.SetEconomicInput(gh::session::econ::Fuel, "dogalgaz");
  const auto quote = s.QuotationNow();
  ASSERT_TRUE(quote);
  EXPECT_EQ(quote->installer.name, "Güneş Tesisat");
  EXPECT_EQ(quote->installer.email, "teklif@example.com");
  s.SetEconomicInput(gh::session::econ::Fuel, "");
  EXPECT_FALSE(s.QuotationNow());  // no fuel, no quote
}

// A refused text, a fault inside an action, and an action run inside
// another (a front end's modal loop): the inner one's messages and changes
// go to the outer's outcome.
TEST(Session, RefusalsFailuresAndNestedActions) {
  Session s;
  s.Activate();
  const Outcome refused = s.Edit(cell::Persons, std::string(gh::kMaxCellText + 1, '4'));
  EXPECT_EQ(refused.refusal, gh::session::text::TooLong(gh::kMaxCellText));
  EXPECT_TRUE(refused.changed.empty());
  EXPECT_EQ(s.Text(cell::Persons), "");

  const Outcome failed = s.Run([](gh::Engine& engine) {
    engine.Edit(cell::Persons, "4");
    throw std::runtime_error("boom");
  }, cell::Persons);
  EXPECT_EQ(failed.failure,
            "Beklenmeyen bir hata oluştu (boom); işlem yarıda kaldı. Tablodaki değerler olduğu gibi duruyor.");
  EXPECT_TRUE(Has(failed.changed, cell::Persons));  // the texts written so far stay
  EXPECT_EQ(s.Text(cell::Persons), "4");
  EXPECT_FALSE(s.InAction());

  Outcome inner;
  const Outcome outer = s.Run([&](gh::Engine& engine) {
    engine.Edit(col::Occupancy[1], "2");
    inner = s.Edit(col::Occupancy[3], "2");
  }, col::Occupancy[1]);
  EXPECT_TRUE(inner.messages.empty());
  ASSERT_EQ(outer.messages.size(), 1u);
  EXPECT_EQ(outer.messages[0].count, 2);
  EXPECT_EQ(outer.field, col::Occupancy[1]);
  EXPECT_TRUE(Has(outer.changed, col::Occupancy[3]));

  // Without containing, the tool's way, the fault goes on to the caller
  // and the session is ready for the next action.
  s.ContainFailures(false);
  EXPECT_THROW(s.Run([](gh::Engine&) { throw std::runtime_error("boom"); }), std::runtime_error);
  EXPECT_FALSE(s.InAction());
  EXPECT_TRUE(s.Edit(cell::Persons, "5").changed.size() > 0);
}

// Saved as bytes and opened from them, a sizing comes back whole, economic
// inputs too, and counts as saved; a faulty file changes nothing.
TEST(Session, OpenAndSaveAsBytes) {
  Session s;
  s.Activate();
  EXPECT_FALSE(s.IsModified());
  s.Choose(cell::City, 6);
  Type(s, cell::Persons, "4");
  EXPECT_TRUE(s.SetEconomicInput(gh::session::econ::Fuel, "lpg"));
  EXPECT_FALSE(s.SetEconomicInput(gh::session::econ::Fuel, "lpg"));
  EXPECT_TRUE(s.IsModified());
  const auto bytes = s.SaveBytes();
  ASSERT_TRUE(std::holds_alternative<std::string>(bytes));

  Session opened;
  opened.Activate();
  const auto faulty = opened.OpenBytes("no sizing file\n");
  ASSERT_TRUE(std::holds_alternative<gh::session::FileProblem>(faulty));
  EXPECT_EQ(opened.Text(cell::City), "");
  const auto result = opened.OpenBytes(std::get<std::string>(bytes), "a.gunes");
  ASSERT_TRUE(std::holds_alternative<Outcome>(result));
  EXPECT_TRUE(std::get<Outcome>(result).showChosenItems);
  EXPECT_EQ(opened.Text(cell::City), "ANKARA");
  EXPECT_EQ(opened.Selected(cell::City), 6);
  EXPECT_EQ(opened.Text(col::DailyWater[1]), s.Text(col::DailyWater[1]));
  EXPECT_EQ(opened.economicInputs(), s.economicInputs());
  EXPECT_FALSE(opened.IsModified());
  EXPECT_EQ(opened.path(), "a.gunes");
  Type(opened, cell::Persons, "5");
  EXPECT_TRUE(opened.IsModified());

  // A list's text that names no item cannot be kept.
  opened.Edit(cell::City, "ANKAR");
  EXPECT_TRUE(std::holds_alternative<gh::session::FileProblem>(opened.SaveBytes()));
}

// Saved to a path, the sizing counts as saved there, and a report written
// over that file is refused; another path is not.
TEST(Session, NoReportOverTheOpenedFile) {
  gh::test::TempDir dir;
  Session s;
  s.Activate();
  EXPECT_FALSE(s.WouldOverwriteOpened(dir.File("a.gunes")));
  Type(s, cell::Persons, "4");
  ASSERT_FALSE(s.SaveFile(dir.File("a.gunes")));
  EXPECT_FALSE(s.IsModified());
  EXPECT_TRUE(s.WouldOverwriteOpened(dir.File("a.gunes")));
  EXPECT_FALSE(s.WouldOverwriteOpened(dir.File("a.pdf")));
  Session other;
  ASSERT_TRUE(std::holds_alternative<Outcome>(other.OpenFile(dir.File("a.gunes"))));
  EXPECT_EQ(other.Text(cell::Persons), "4");
  EXPECT_TRUE(other.WouldOverwriteOpened(dir.File("a.gunes")));
}

// The open list's type-ahead: "i" finds the first province with İ, not
// IĞDIR; the same letter again goes on to the next; quick keys extend.
TEST(Session, ListTypeAheadComparesTheTurkishWay) {
  gh::session::ListTypeAhead typeAhead;
  const auto& items = gh::Info(cell::City).items;
  const auto first = typeAhead.Search(cell::City, "i", false, -1);
  ASSERT_TRUE(first);
  EXPECT_EQ(std::string(items[*first]).rfind("İ", 0), 0u) << items[*first];
  const auto next = typeAhead.Search(cell::City, "i", false, static_cast<int>(*first));
  ASSERT_TRUE(next);
  EXPECT_GT(*next, *first);
  const auto izmir = typeAhead.Search(cell::City, "zm", true, static_cast<int>(*next));
  ASSERT_TRUE(izmir);
  EXPECT_EQ(items[*izmir], "İZMİR");
}

}  // namespace
