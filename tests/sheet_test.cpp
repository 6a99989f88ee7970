// The sheet's own contract, apart from the sizing rules: the write
// procedure, the user's changes, failure containment, the nesting of rule
// runs and ids that are no cell, with stub rules bound to the cells.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sheet/sheet.hpp"

namespace gh {
namespace {

// The stub rule of each cell: whatever the test puts in its slot. A cell
// is bound only while it has one.
std::array<std::function<void(Sheet&)>, kCellSlots> g_rules;
Bindings g_bindings{};

void RunStub(Sheet& s, int cell) { g_rules[static_cast<std::size_t>(cell)](s); }

void Bind(CellId c, std::function<void(Sheet&)> rule) {
  g_rules[c] = std::move(rule);
  g_bindings[c] = {g_rules[c] ? RunStub : nullptr, c};
}

void UnbindAll() {
  g_rules = {};
  g_bindings = {};
}

// Records what the sheet tells its host, and what the stub rules log, with
// the nesting at that moment.
struct Log : SheetHost {
  const Sheet* sheet = nullptr;
  std::vector<std::string> events;
  std::function<void(CellId)> onChange;  // runs inside CellChanged

  void Add(const std::string& event) { events.push_back(event + " @" + std::to_string(sheet->depth())); }
  void CellChanged(CellId c, const std::string& text, Origin origin) override {
    Add(std::string(origin == Origin::User ? "user " : "write ") + std::string(Info(c).control) + "=" + text);
    if (onChange) onChange(c);
  }
  void ShowMessage(const Message& m) override {
    Add(std::string(MessageKindName(m.kind)) + ": " + std::string(m.text));
  }
};

struct StubSheet : ::testing::Test {
  Log log;
  Sheet sheet{&g_bindings, &log};
  StubSheet() {
    log.sheet = &sheet;
    UnbindAll();
  }
  ~StubSheet() override { UnbindAll(); }

  // The rule of `c` logs that it ran, then does `then`.
  void Rule(CellId c, std::function<void(Sheet&)> then = {}) {
    Bind(c, [this, c, then](Sheet& s) {
      log.Add("run " + std::string(Info(c).control));
      if (then) then(s);
    });
  }
  std::vector<std::string> Take() { return std::exchange(log.events, {}); }
};

using Events = std::vector<std::string>;

TEST_F(StubSheet, AnEqualTextDoesNothing) {
  Rule(Edit(3), [](Sheet& s) { s.Write(Edit(3), "4"); });  // its own text again
  sheet.Write(Edit(3), "");
  EXPECT_EQ(Take(), Events{});
  sheet.Write(Edit(3), "4");
  EXPECT_EQ(Take(), (Events{"write Edit3=4 @0", "run Edit3 @1"}));
  sheet.Write(Edit(3), "4");
  sheet.WriteNumber(Edit(3), 4);
  EXPECT_FALSE(sheet.UserEdit(Edit(3), "4"));
  EXPECT_EQ(Take(), Events{});
  // Texts compare exactly: another spelling of the same number is a change.
  sheet.Write(Edit(3), "4,0");
  EXPECT_EQ(Take(), (Events{"write Edit3=4,0 @0", "run Edit3 @1", "write Edit3=4 @1", "run Edit3 @2"}));
}

TEST_F(StubSheet, AChangedTextRunsItsRuleToTheEndBeforeTheWriteReturns) {
  Rule(Edit(3), [this](Sheet& s) {
    s.Write(Edit(4), "x");
    log.Add("Edit3 goes on, Edit4 is " + s.Text(Edit(4)) + ", Edit5 is " + s.Text(Edit(5)));
  });
  Rule(Edit(4), [](Sheet& s) { s.WriteNumber(Edit(5), 2.5L); });
  sheet.Write(Edit(3), "1");
  EXPECT_EQ(Take(), (Events{"write Edit3=1 @0", "run Edit3 @1", "write Edit4=x @1", "run Edit4 @2",
                            "write Edit5=2,5 @2", "Edit3 goes on, Edit4 is x, Edit5 is 2,5 @1"}));
  EXPECT_EQ(sheet.depth(), 0);
  EXPECT_EQ(sheet.max_depth(), 2);
}

TEST_F(StubSheet, AProgramWriteToAListRunsNoRuleAndKeepsItsPosition) {
  Rule(cell::City);
  EXPECT_TRUE(sheet.UserChoose(cell::City, 5));
  EXPECT_EQ(sheet.Selected(cell::City), 5);
  const std::string chosen = sheet.Text(cell::City);
  Take();
  sheet.Write(cell::City, "X");
  EXPECT_EQ(Take(), Events{"write COMBOBOX2=X @0"});
  EXPECT_EQ(sheet.Selected(cell::City), 5);
  // The user's typing runs the rule and clears the position.
  EXPECT_TRUE(sheet.UserEdit(cell::City, "Y"));
  EXPECT_EQ(Take(), (Events{"user COMBOBOX2=Y @0", "run COMBOBOX2 @1"}));
  EXPECT_EQ(sheet.Selected(cell::City), -1);
  EXPECT_NE(chosen, "Y");
}

TEST_F(StubSheet, ChoosingTheSameItemRunsTheRuleAgain) {
  Rule(cell::DesignMonth);
  sheet.UserChoose(cell::DesignMonth, 2);
  sheet.UserChoose(cell::DesignMonth, 2);
  EXPECT_EQ(Take(), (Events{"user ComboBox3=MART @0", "run ComboBox3 @1", "user ComboBox3=MART @0",
                            "run ComboBox3 @1"}));
  EXPECT_EQ(sheet.Selected(cell::DesignMonth), 2);
}

TEST_F(StubSheet, AFailureEndsOnlyTheInnermostRun) {
  Rule(Edit(3), [](Sheet& s) {
    s.Write(Edit(4), "1");
    s.Write(Edit(6), "after");  // the writer goes on
  });
  Rule(Edit(4), [](Sheet& s) {
    s.Write(Edit(5), "2");
    (void)s.Number(Edit(7));  // empty: a conversion failure
    s.Write(Edit(8), "never");
  });
  sheet.Write(Edit(3), "go");
  EXPECT_EQ(Take(), (Events{"write Edit3=go @0", "run Edit3 @1", "write Edit4=1 @1", "run Edit4 @2",
                            "write Edit5=2 @2", "conversion: '' geçerli bir kayan noktalı sayı değil @2",
                            "write Edit6=after @1"}));
  EXPECT_EQ(sheet.Text(Edit(8)), "");
  EXPECT_EQ(sheet.depth(), 0);
}

TEST_F(StubSheet, TheNestingCountSurvivesAnyException) {
  // Each rule copies its cell's text on.
  Rule(Edit(3), [](Sheet& s) { s.Write(Edit(4), s.Text(Edit(3))); });
  Rule(Edit(4), [](Sheet& s) { s.Write(Edit(5), s.Text(Edit(4))); });
  Rule(Edit(5), [](Sheet&) { throw std::runtime_error("not a rule failure"); });
  EXPECT_THROW(sheet.Write(Edit(3), "a"), std::runtime_error);
  EXPECT_EQ(sheet.depth(), 0);
  EXPECT_EQ(sheet.max_depth(), 3);

  // The host fails while a nested write reports its change.
  Bind(Edit(5), {});
  log.onChange = [](CellId c) {
    if (c == Edit(5)) throw std::bad_alloc();
  };
  EXPECT_THROW(sheet.Write(Edit(3), "b"), std::bad_alloc);
  EXPECT_EQ(sheet.depth(), 0);
  log.onChange = {};

  EXPECT_THROW(sheet.RunContained([] { throw std::logic_error("out of a procedure"); }), std::logic_error);
  EXPECT_EQ(sheet.depth(), 0);

  // The sheet runs rules as before.
  sheet.ResetDepthRecord();
  Take();
  sheet.Write(Edit(3), "c");
  EXPECT_EQ(Take(), (Events{"write Edit3=c @0", "run Edit3 @1", "write Edit4=c @1", "run Edit4 @2",
                            "write Edit5=c @2"}));
  EXPECT_EQ(sheet.max_depth(), 2);
}

// Two rules that keep changing each other's cell: a cascade that would never
// end. The run that would be nested deeper than kMaxNesting ends at once
// with one reported failure; every run above it ends normally.
TEST_F(StubSheet, ACycleOfWritesEndsAsOneReportedFailure) {
  const auto bump = [](CellId from, CellId to) {
    return [from, to](Sheet& s) { s.WriteNumber(to, s.Number(from) + 1); };
  };
  Bind(Edit(3), bump(Edit(3), Edit(4)));
  Bind(Edit(4), bump(Edit(4), Edit(3)));
  sheet.Write(Edit(3), "0");
  const Events events = Take();
  std::vector<std::string> messages;
  for (const auto& e : events)
    if (e.rfind("write", 0) != 0) messages.push_back(e);
  const std::string depth = " @" + std::to_string(Sheet::kMaxNesting + 1);
  ASSERT_EQ(messages, Events{"cascade: Hesaplama zinciri bitmiyor: kurallar birbirini durmadan yeniden "
                             "çalıştırıyor, en içteki çalışma durduruldu" +
                             depth});
  EXPECT_EQ(sheet.Text(Edit(3)), std::to_string(Sheet::kMaxNesting));
  EXPECT_EQ(sheet.Text(Edit(4)), std::to_string(Sheet::kMaxNesting - 1));
  EXPECT_EQ(sheet.depth(), 0);
  EXPECT_EQ(sheet.max_depth(), Sheet::kMaxNesting + 1);
  EXPECT_EQ(sheet.rule_runs(), static_cast<std::uint64_t>(Sheet::kMaxNesting + 1));

  // A rule that rewrites its own cell is stopped the same way.
  Bind(Edit(4), {});
  Bind(Edit(5), bump(Edit(5), Edit(5)));
  sheet.Write(Edit(5), "0");
  EXPECT_EQ(sheet.Text(Edit(5)), std::to_string(Sheet::kMaxNesting));
  EXPECT_EQ(sheet.depth(), 0);
  EXPECT_EQ(IsErrorMessage(MessageKind::Cascade), true);
}

TEST_F(StubSheet, AnIdThatIsNoCellReadsEmptyAndTakesNoWrite) {
  for (int c : {0, 129, 135, 161, 162, 173, 200, 255}) {
    const auto id = static_cast<CellId>(c);
    ASSERT_FALSE(IsCell(id));
    // Even a binding on such an id runs nothing.
    if (id < kCellSlots) Bind(id, [this](Sheet&) { log.Add("a rule ran"); });
    sheet.Write(id, "x");
    sheet.WriteNumber(id, 5);
    EXPECT_FALSE(sheet.UserEdit(id, "y"));
    EXPECT_FALSE(sheet.UserChoose(id, 0));
    sheet.RunRule(id);
    EXPECT_EQ(sheet.Text(id), "") << c;
    EXPECT_TRUE(sheet.IsEmpty(id));
    EXPECT_EQ(sheet.Selected(id), -1);
    EXPECT_THROW((void)sheet.Number(id), RuleFailure);
    UnbindAll();
  }
  // Items that a list does not have, and lists that are no list.
  for (const auto& [list, index] : std::vector<std::pair<CellId, int>>{
           {cell::City, -1}, {cell::City, 81}, {cell::DesignMonth, 12}, {cell::Persons, 0}, {col::Occupancy[1], 0}}) {
    EXPECT_FALSE(sheet.UserChoose(list, index)) << int{list} << " " << index;
  }
  EXPECT_EQ(Take(), Events{});
  EXPECT_TRUE(sheet.UserChoose(cell::City, 80));
}

// A cell's number follows its text: the value kept with a text is the one
// ParseNumber gives, and goes when the text changes.
TEST_F(StubSheet, ACellsNumberFollowsItsText) {
  const CellId c = Edit(3);
  sheet.WriteNumber(c, 4);
  EXPECT_EQ(sheet.Number(c), 4);
  sheet.Write(c, "4,5");
  EXPECT_EQ(sheet.Number(c), 4.5L);
  EXPECT_TRUE(sheet.UserEdit(c, "x"));
  EXPECT_THROW((void)sheet.Number(c), RuleFailure);
  sheet.WriteNumber(c, -0.0L);
  EXPECT_EQ(sheet.Text(c), "0");
  EXPECT_FALSE(SignBit(sheet.Number(c)));
  sheet.WriteNumber(c, 1.0L / 3);  // the text holds 15 digits, not the value
  EXPECT_EQ(sheet.Number(c), 0.333333333333333L);
  // Reset and Restart put the start texts back, and their values with them.
  sheet.WriteNumber(col::Occupancy[1], 7);
  EXPECT_EQ(sheet.Number(col::Occupancy[1]), 7);
  sheet.Reset();
  EXPECT_EQ(sheet.Number(col::Occupancy[1]), 1);
  EXPECT_THROW((void)sheet.Number(c), RuleFailure);
  sheet.WriteNumber(col::Occupancy[2], 8);
  sheet.WriteNumber(c, 9);
  EXPECT_EQ(sheet.Number(col::Occupancy[2]) + sheet.Number(c), 17);
  sheet.Restart();
  EXPECT_EQ(sheet.Number(col::Occupancy[2]), 1);
  EXPECT_THROW((void)sheet.Number(c), RuleFailure);
}

}  // namespace
}  // namespace gh
