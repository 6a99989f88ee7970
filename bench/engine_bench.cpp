// The engine's user actions, timed without a window, and the conversion
// floor of each: the ParseNumber and FormatNumber calls the action makes,
// replayed alone in the same run.
//
// Each benchmark alternates between two states of one input, so every
// iteration is one user action that changes texts:
//   ProvinceChange    City ANTALYA <-> ARDAHAN in a filled sheet: of all
//                     pairs of provinces, the one whose changes there and
//                     back run the most rules with this sheet
//   PersonsKeystroke  Persons "4" <-> "45" (typing the 5, erasing it again)
//   DesiredTempKeystroke DesiredTemp "45" <-> "4"
//
// Reported per action: the time of the action (the benchmark's own time),
// `floor_us` the time of its conversions alone, `x_floor` their ratio, and
// the number of rule runs, changing writes, ParseNumber and FormatNumber
// calls. Targets: the province change under 50 µs and within 3× its floor.
//
// How the conversions are recorded: this program is linked with
// --wrap for gh::ParseNumber and gh::AppendNumber (see CMakeLists.txt), so
// every call the engine makes passes through the two functions below. While
// no log is installed they only forward the call; the engine itself carries
// no instrumentation. The floor replays call the same wrapped functions, so
// the forwarding costs the same on both sides of the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine.hpp"

namespace {

struct ConversionLog {
  std::vector<std::string> parsed;  // every text ParseNumber saw
  std::vector<gh::Real> formatted;  // every number AppendNumber formatted
};

ConversionLog* g_log = nullptr;

// Out of line, so that the forwarding path of the wrappers stays a test
// and a jump.
[[gnu::noinline, gnu::cold]] void RecordParse(std::string_view text) { g_log->parsed.emplace_back(text); }
[[gnu::noinline, gnu::cold]] void RecordFormat(gh::Real value) { g_log->formatted.push_back(value); }

}  // namespace

// Itanium-mangled names of gh::ParseNumber(std::string_view) and
// gh::AppendNumber(std::string&, long double).
extern "C" {
gh::Real __real__ZN2gh11ParseNumberESt17basic_string_viewIcSt11char_traitsIcEE(std::string_view text);
void __real__ZN2gh12AppendNumberERNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEe(
    std::string& out, gh::Real value);

gh::Real __wrap__ZN2gh11ParseNumberESt17basic_string_viewIcSt11char_traitsIcEE(std::string_view text) {
  if (g_log != nullptr) [[unlikely]]
    RecordParse(text);
  return __real__ZN2gh11ParseNumberESt17basic_string_viewIcSt11char_traitsIcEE(text);
}

void __wrap__ZN2gh12AppendNumberERNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEe(
    std::string& out, gh::Real value) {
  if (g_log != nullptr) [[unlikely]]
    RecordFormat(value);
  __real__ZN2gh12AppendNumberERNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEEe(out, value);
}
}  // extern "C"

namespace {

using gh::CellId;
using gh::Engine;
namespace cell = gh::cell;
using Clock = std::chrono::steady_clock;

int IndexOf(CellId list, std::string_view item) {
  const auto& items = gh::Info(list).items;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return static_cast<int>(i);
  return -1;
}

// Model, province, persons, litres, temperature and design month set.
void Fill(Engine& e) {
  e.Activate();
  e.Choose(cell::CollectorType, IndexOf(cell::CollectorType, "ARVEN QT1"));
  e.Choose(cell::City, IndexOf(cell::City, "ANTALYA"));
  e.Edit(cell::Persons, "4");
  e.Edit(cell::UnitConsumption, "50");
  e.Edit(cell::DesiredTemp, "45");
  e.Choose(cell::DesignMonth, IndexOf(cell::DesignMonth, "OCAK"));
}

// One user action; `second` selects the other of the two alternating states.
using Step = void (*)(Engine& e, bool second);

void ProvinceStep(Engine& e, bool second) {
  static const int kFirst = IndexOf(cell::City, "ANTALYA");
  static const int kSecond = IndexOf(cell::City, "ARDAHAN");
  e.Choose(cell::City, second ? kFirst : kSecond);
}

void PersonsStep(Engine& e, bool second) { e.Edit(cell::Persons, second ? "4" : "45"); }

void DesiredTempStep(Engine& e, bool second) { e.Edit(cell::DesiredTemp, second ? "45" : "4"); }

struct WriteCounter : gh::SheetHost {
  int writes = 0;
  void CellChanged(CellId, const std::string&, gh::Origin origin) override {
    writes += origin == gh::Origin::Rule;
  }
};

// The conversions, rule runs and changing writes of the action in each
// direction. The timed runs have no host at all.
struct Recording {
  std::array<ConversionLog, 2> logs;
  double ruleRuns = 0;  // per action
  double writes = 0;
};

Recording Record(Engine& e, Step step) {
  Recording r;
  WriteCounter counter;
  e.SetHost(&counter);
  const std::uint64_t runsBefore = e.rule_runs();
  for (int i = 0; i < 2; ++i) {
    g_log = &r.logs[static_cast<std::size_t>(i)];
    step(e, i == 1);
    g_log = nullptr;
  }
  e.SetHost(nullptr);
  r.ruleRuns = static_cast<double>(e.rule_runs() - runsBefore) / 2;
  r.writes = static_cast<double>(counter.writes) / 2;
  return r;
}

void Replay(const ConversionLog& log, std::string& scratch) {
  for (const std::string& text : log.parsed) benchmark::DoNotOptimize(gh::ParseNumber(text));
  for (gh::Real value : log.formatted) {
    scratch.clear();  // the engine formats into a reused buffer as well
    gh::AppendNumber(scratch, value);
    benchmark::DoNotOptimize(scratch.data());
  }
  benchmark::ClobberMemory();
}

// Times pairs of actions (there and back) and, interleaved with them, the
// replay of the same pairs' conversions.
void RunAction(benchmark::State& state, Step step) {
  Engine engine;
  Fill(engine);
  if (engine.Text(gh::col::SystemEnergy[1]).empty()) {
    state.SkipWithError("the sheet is not filled");
    return;
  }
  const Recording recording = Record(engine, step);
  const auto& logs = recording.logs;
  if (logs[0].parsed.empty() && logs[0].formatted.empty()) {
    state.SkipWithError("no conversions recorded: the --wrap link options are missing");
    return;
  }

  std::string scratch;
  scratch.reserve(64);
  Clock::duration action{}, floor{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    step(engine, false);
    step(engine, true);
    auto t1 = Clock::now();
    Replay(logs[0], scratch);
    Replay(logs[1], scratch);
    auto t2 = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count() / 2);
    action += t1 - t0;
    floor += t2 - t1;
  }
  // SetIterationTime above reports half a pair, i.e. one action, per
  // iteration; the floor is averaged the same way.
  const double iterations = static_cast<double>(state.iterations());
  const double floorSeconds = std::chrono::duration<double>(floor).count() / 2;
  state.counters["floor_us"] = floorSeconds * 1e6 / iterations;
  state.counters["x_floor"] = std::chrono::duration<double>(action).count() / 2 / floorSeconds;
  state.counters["rule_runs"] = recording.ruleRuns;
  state.counters["writes"] = recording.writes;
  state.counters["parses"] = static_cast<double>(logs[0].parsed.size() + logs[1].parsed.size()) / 2;
  state.counters["formats"] =
      static_cast<double>(logs[0].formatted.size() + logs[1].formatted.size()) / 2;
}

// With --benchmark_repetitions=N the fastest repetition is reported as
// well: on a shared machine it is the figure least disturbed by others.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

}  // namespace

BENCHMARK_CAPTURE(RunAction, ProvinceChange, &ProvinceStep)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(RunAction, PersonsKeystroke, &PersonsStep)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(RunAction, DesiredTempKeystroke, &DesiredTempStep)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);
