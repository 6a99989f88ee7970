// The engine's entry points take any arguments: a call no user could make
// is refused, returns false and changes nothing.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "support/recording_host.hpp"

namespace gh {
namespace {

using test::Fixture;

// Builds the piece n times over; the cases below use it to make texts of kMaxCellText two-byte
// characters, so the limit is checked in characters as well as bytes.
std::string Repeat(std::string_view piece, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += piece;
  return s;
}

// Pairs a label, shown when an expectation fails, with a call that returns whether the engine
// accepted it.
struct Call {
  const char* what;
  std::function<bool(Engine&)> call;
};

// Joins each cell's text and selected position with "|", so two snapshots differ whenever any
// cell's text or selection differs.
std::vector<std::string> AllTexts(const Engine& e) {
  std::vector<std::string> texts;
  for (const auto& c : kCells) texts.push_back(e.Text(c.id) + "|" + std::to_string(e.Selected(c.id)));
  return texts;
}

TEST(EngineEntryPoints, RefuseCallsNoUserCanMake) {
  const Call refused[] = {
      {"Choose past the last province", [](Engine& e) { return e.Choose(cell::City, 81); }},
      {"Choose position -1", [](Engine& e) { return e.Choose(cell::City, -1); }},
      {"Choose INT_MIN", [](Engine& e) { return e.Choose(cell::District, INT_MIN); }},
      {"Choose past the last month", [](Engine& e) { return e.Choose(cell::DesignMonth, 12); }},
      {"Choose on an edit cell", [](Engine& e) { return e.Choose(cell::Persons, 0); }},
      {"Choose on a computed cell", [](Engine& e) { return e.Choose(col::MainsTemp[1], 0); }},
      {"Choose on id 0", [](Engine& e) { return e.Choose(0, 0); }},
      {"Choose on id 255", [](Engine& e) { return e.Choose(255, 0); }},
      {"Edit a computed cell", [](Engine& e) { return e.Edit(col::MainsTemp[1], "5"); }},
      {"Edit DesignCount", [](Engine& e) { return e.Edit(cell::DesignCount, "5"); }},
      {"Edit a gap in the numbering", [](Engine& e) { return e.Edit(130, "5"); }},
      {"Edit id 200", [](Engine& e) { return e.Edit(200, "5"); }},
      {"Edit with a byte outside UTF-8", [](Engine& e) { return e.Edit(cell::Persons, "4\xff"); }},
      {"Edit with half a character", [](Engine& e) { return e.Edit(cell::Persons, "\xc5"); }},
      {"Edit with 1001 characters", [](Engine& e) { return e.Edit(cell::Persons, std::string(kMaxCellText + 1, '7')); }},
      {"Edit with 1001 two-byte characters", [](Engine& e) { return e.Edit(cell::City, Repeat("ş", kMaxCellText + 1)); }},
      {"Leave a computed cell", [](Engine& e) { return e.Leave(col::FlowTemp[1]); }},
      {"Leave id 0", [](Engine& e) { return e.Leave(0); }},
      {"Leave id 255", [](Engine& e) { return e.Leave(255); }},
  };
  // The sheet is filled first, so a refused call has chosen and typed texts it could disturb.
  Fixture f;
  f.Fill("ARVEN QT1", "ADANA", "4", "50", "45", "MART");
  const auto before = AllTexts(f.engine);
  // The host is cleared before each call, so any event seen belongs to that call alone; the
  // snapshot must match the one taken before the loop, and depth() must be 0 after every refused
  // call.
  for (const auto& c : refused) {
    f.host.Clear();
    EXPECT_FALSE(c.call(f.engine)) << c.what;
    EXPECT_TRUE(f.host.events.empty()) << c.what;
    EXPECT_EQ(AllTexts(f.engine), before) << c.what;
    EXPECT_EQ(f.engine.depth(), 0);
  }
}

TEST(EngineEntryPoints, AcceptEveryCallAUserCanMake) {
  struct Case {
    const char* what;
    std::function<bool(Engine&)> call;
    // When false, the host must receive no event at all.
    bool changes;  // the call changes a text
  };
  const Case accepted[] = {
      {"the last province", [](Engine& e) { return e.Choose(cell::City, 80); }, true},
      {"the first district", [](Engine& e) { return e.Choose(cell::District, 0); }, true},
      {"1000 characters", [](Engine& e) { return e.Edit(cell::Persons, std::string(kMaxCellText, '7')); }, true},
      {"1000 two-byte characters", [](Engine& e) { return e.Edit(cell::City, Repeat("ş", kMaxCellText)); }, true},
      {"the same text again", [](Engine& e) { return e.Edit(cell::City, Repeat("ş", kMaxCellText)); }, false},
      {"a typed list text", [](Engine& e) { return e.Edit(cell::DesignMonth, "MART"); }, true},
      {"an occupancy ratio", [](Engine& e) { return e.Edit(col::Occupancy[12], "0,5"); }, true},
      {"the empty text", [](Engine& e) { return e.Edit(cell::Persons, ""); }, true},
      {"leaving Persons", [](Engine& e) { return e.Leave(cell::Persons); }, false},
      {"leaving a list", [](Engine& e) { return e.Leave(cell::City); }, false},
  };
  // The cases run in order on one unfilled fixture, so each meets the state the previous one left.
  // "The same text again" repeats the edit just made, so it is accepted but raises no event.
  Fixture f;
  for (const auto& c : accepted) {
    f.host.Clear();
    EXPECT_TRUE(c.call(f.engine)) << c.what;
    // An accepted call raises events exactly when its case says it changes a text.
    EXPECT_EQ(f.host.events.empty(), !c.changes) << c.what;
  }
}

}  // namespace
}  // namespace gh
