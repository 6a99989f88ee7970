// The engine's user actions, timed without a window: each direction of a
// pair on its own, with warm caches and with cold ones, and beside each the
// conversion floor: the time of the action's own conversions replayed alone.
//
// Every action alternates between two states of one input, so each timed
// action changes texts; the action back to its start state runs untimed
// before it. The sheet is filled first (model, province, persons, litres,
// temperature, design month).
//   ProvinceChange/ANTALYA>ARDAHAN, /ARDAHAN>ANTALYA
//                     of all pairs of provinces, the one whose changes there
//                     and back run the most rules with this sheet
//   ProvinceChangeCold/…  the same, with the program's code and data, the
//                     libraries' and the sheet's texts flushed from every
//                     cache level before each timed action
//   PersonsKeystroke/4>45, /45>4           typing the 5, erasing it again
//   DesiredTempKeystroke/45>4, /4>45       erasing the 5, typing it again
//
// Reported per benchmark: Time, the mean of the iterations; median_us, the
// median action; floor_us, the median replay of the action's conversions;
// x_floor = median_us / floor_us; and per action the rule runs, changing
// writes, ParseNumber and FormatNumberTo calls. Run with
// --benchmark_repetitions=10 --benchmark_report_aggregates_only=true and
// read the median rows.
//
// `engine_bench --callgrind` makes the same filled sheet, runs one province
// change there and back as a warm-up and then once more, each direction in
// a function of its own (ProvinceThere, ProvinceBack) for callgrind's
// --toggle-collect; bench/callgrind_province.sh counts their instructions.
//
// How the conversions are recorded: this program is linked with --wrap for
// gh::ParseNumber and gh::FormatNumberTo (see CMakeLists.txt), the two out-
// of-line conversion functions every number of the engine passes through,
// so each call the engine makes reaches the wrappers below; while no log is
// installed they only forward the call. A wrap sees only calls from another
// object file to the real symbol: were a conversion inlined, or a new
// conversion path added beside the two, calls would pass unseen. So before
// anything else the program checks that a write of a number and a read of
// it are both recorded, and it stops with exit code 1 when they are not; an
// action whose recording in either direction is empty fails the run too.
#include <benchmark/benchmark.h>
#include <emmintrin.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench_sizing.hpp"
#include "calc/engine.hpp"

namespace {

struct ConversionLog {
  std::vector<std::string> parsed;  // every text ParseNumber saw
  std::vector<gh::Real> formatted;  // every number FormatNumberTo formatted
};

ConversionLog* g_log = nullptr;

// Out of line, so that the forwarding path of the wrappers stays a test
// and a jump.
[[gnu::noinline, gnu::cold]] void RecordParse(std::string_view text) { g_log->parsed.emplace_back(text); }
[[gnu::noinline, gnu::cold]] void RecordFormat(gh::Real value) { g_log->formatted.push_back(value); }

}  // namespace

// The wrapped symbols: the Itanium-mangled names of gh::ParseNumber
// (std::string_view) and gh::FormatNumberTo(char*, const gh::Real&), which
// CMakeLists.txt gives as GH_PARSE_SYMBOL and GH_FORMAT_SYMBOL (the second
// differs with the engine's number type).
gh::Real RealParseNumber(std::string_view text) __asm__("__real_" GH_PARSE_SYMBOL);
gh::NumberText RealFormatNumberTo(char* out, const gh::Real& value) __asm__("__real_" GH_FORMAT_SYMBOL);
gh::Real WrapParseNumber(std::string_view text) __asm__("__wrap_" GH_PARSE_SYMBOL);
gh::NumberText WrapFormatNumberTo(char* out, const gh::Real& value) __asm__("__wrap_" GH_FORMAT_SYMBOL);

gh::Real WrapParseNumber(std::string_view text) {
  if (g_log != nullptr) [[unlikely]]
    RecordParse(text);
  return RealParseNumber(text);
}

gh::NumberText WrapFormatNumberTo(char* out, const gh::Real& value) {
  if (g_log != nullptr) [[unlikely]]
    RecordFormat(value);
  return RealFormatNumberTo(out, value);
}

namespace {

using gh::CellId;
using gh::Engine;
namespace cell = gh::cell;
using Clock = std::chrono::steady_clock;

bool g_failed = false;

void Fail(const char* what) {
  std::fprintf(stderr, "engine_bench: %s\n", what);
  g_failed = true;
}

using gh::bench::Fill;
using gh::bench::IndexOf;

// An input with two states: state 0 is the one Fill leaves.
struct Action {
  const char* name;
  std::array<const char*, 2> states;
  void (*step)(Engine& e, int state);  // brings the input to `state`
};

void ProvinceStep(Engine& e, int state) {
  static const int kIndex[2] = {IndexOf(cell::City, "ANTALYA"), IndexOf(cell::City, "ARDAHAN")};
  e.Choose(cell::City, kIndex[state]);
}
void PersonsStep(Engine& e, int state) { e.Edit(cell::Persons, state == 0 ? "4" : "45"); }
void DesiredTempStep(Engine& e, int state) { e.Edit(cell::DesiredTemp, state == 0 ? "45" : "4"); }

const Action kProvince{"ProvinceChange", {"ANTALYA", "ARDAHAN"}, ProvinceStep};
const Action kPersons{"PersonsKeystroke", {"4", "45"}, PersonsStep};
const Action kDesiredTemp{"DesiredTempKeystroke", {"45", "4"}, DesiredTempStep};

struct WriteCounter : gh::SheetHost {
  int writes = 0;
  void CellChanged(CellId, const std::string&, gh::Origin origin) override {
    writes += origin == gh::Origin::Rule;
  }
};

// The conversions, rule runs and changing writes of one action. The timed
// runs have no host at all.
struct Recording {
  ConversionLog log;
  double ruleRuns = 0;
  double writes = 0;
};

Recording Record(Engine& e, const Action& action, int to) {
  Recording r;
  WriteCounter counter;
  e.SetHost(&counter);
  const std::uint64_t runsBefore = e.rule_runs();
  g_log = &r.log;
  action.step(e, to);
  g_log = nullptr;
  e.SetHost(nullptr);
  r.ruleRuns = static_cast<double>(e.rule_runs() - runsBefore);
  r.writes = counter.writes;
  return r;
}

void Replay(const ConversionLog& log) {
  char buf[gh::kNumberTextSize];
  for (const std::string& text : log.parsed) benchmark::DoNotOptimize(gh::ParseNumber(text));
  for (gh::Real value : log.formatted) {
    benchmark::DoNotOptimize(gh::FormatNumberTo(buf, value));
    benchmark::DoNotOptimize(buf);
  }
  benchmark::ClobberMemory();
}

// ---- Cold caches ------------------------------------------------------------

// Every mapped segment of the program and its libraries: code, tables, data.
struct Range {
  const char* begin;
  std::size_t size;
};

std::vector<Range> LoadedSegments() {
  std::vector<Range> ranges;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const auto& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_LOAD || ph.p_memsz == 0) continue;
          static_cast<std::vector<Range>*>(out)->push_back(
              {reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr), ph.p_memsz});
        }
        return 0;
      },
      &ranges);
  return ranges;
}

void Flush(const void* p, std::size_t size) {
  const auto begin = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{63};
  const auto end = reinterpret_cast<std::uintptr_t>(p) + size;
  for (std::uintptr_t a = begin; a < end; a += 64) _mm_clflush(reinterpret_cast<const void*>(a));
}

// Evicts from every cache level what an action touches: the code and data
// of the program and of the libraries it calls, the engine and the texts of
// its cells. What stays warm: the stack and the branch predictors.
void FlushCaches(const Engine& e, const std::vector<Range>& segments) {
  for (const Range& r : segments) Flush(r.begin, r.size);
  Flush(&e, sizeof e);
  for (const auto& c : gh::kCells) {
    const std::string& text = e.Text(c.id);
    Flush(text.data(), text.size() + 1);
  }
  _mm_mfence();
}

// ---- Timed runs -------------------------------------------------------------

double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One direction of an action: from state `from` to the other state.
void RunAction(benchmark::State& state, const Action& action, int from, bool cold) {
  const int to = 1 - from;
  Engine engine;
  Fill(engine);
  if (engine.Text(gh::col::SystemEnergy[1]).empty()) {
    Fail("the sheet is not filled");
    state.SkipWithError("the sheet is not filled");
    return;
  }
  // One round there and back first, so that the recording sees the state
  // every timed action starts from.
  action.step(engine, from);
  action.step(engine, to);
  action.step(engine, from);
  const Recording recording = Record(engine, action, to);
  if (recording.log.parsed.empty() && recording.log.formatted.empty()) {
    Fail("no conversions recorded: the --wrap link options or the out-of-line conversions are missing");
    state.SkipWithError("no conversions recorded");
    return;
  }
  if (recording.ruleRuns == 0) {
    Fail("the action ran no rule");
    state.SkipWithError("the action ran no rule");
    return;
  }

  const std::vector<Range> segments = cold ? LoadedSegments() : std::vector<Range>{};
  std::vector<double> actionTimes, floorTimes;
  for (auto _ : state) {
    action.step(engine, from);
    if (cold) FlushCaches(engine, segments);
    const auto t0 = Clock::now();
    action.step(engine, to);
    const auto t1 = Clock::now();
    if (cold) FlushCaches(engine, segments);
    const auto t2 = Clock::now();
    Replay(recording.log);
    const auto t3 = Clock::now();
    state.SetIterationTime(Seconds(t1 - t0));
    actionTimes.push_back(Seconds(t1 - t0));
    floorTimes.push_back(Seconds(t3 - t2));
  }
  const double median = Median(actionTimes);
  const double floor = Median(floorTimes);
  state.counters["median_us"] = median * 1e6;
  state.counters["floor_us"] = floor * 1e6;
  state.counters["x_floor"] = floor > 0 ? median / floor : 0;
  state.counters["rule_runs"] = recording.ruleRuns;
  state.counters["writes"] = recording.writes;
  state.counters["parses"] = static_cast<double>(recording.log.parsed.size());
  state.counters["formats"] = static_cast<double>(recording.log.formatted.size());
}

void Register(const Action& action, bool cold) {
  for (int from = 0; from < 2; ++from) {
    const std::string name = std::string(action.name) + (cold ? "Cold/" : "/") + action.states[from] + ">" +
                             action.states[1 - from];
    auto* b = benchmark::RegisterBenchmark(name.c_str(), [&action, from, cold](benchmark::State& state) {
      RunAction(state, action, from, cold);
    });
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
    // A cold action costs a flush of every cache line of the program and
    // its libraries before it: fewer, fixed iterations.
    if (cold) b->Iterations(300);
  }
}

// A write of a number and a read of a cell must each pass one recorded
// conversion; otherwise the floor would miss conversions the engine makes.
bool RecordingWorks() {
  gh::Sheet sheet;  // no rules
  ConversionLog log;
  g_log = &log;
  sheet.WriteNumber(cell::Persons, 0.5L);
  const gh::Real back = sheet.Number(cell::Persons);
  g_log = nullptr;
  if (log.formatted.size() != 1 || log.parsed.size() != 1 || back != 0.5L) {
    std::fprintf(stderr,
                 "engine_bench: the conversion recording is broken: a write and a read of 0,5 gave %zu "
                 "recorded formats and %zu recorded parses instead of one each.\n"
                 "Link with the --wrap options of bench/CMakeLists.txt and keep gh::ParseNumber and "
                 "gh::FormatNumberTo out of line, the only conversions of the write procedure.\n",
                 log.formatted.size(), log.parsed.size());
    return false;
  }
  return true;
}

// ---- One province change for callgrind --------------------------------------

// The empty asm statements keep the calls from becoming jumps, which
// callgrind would not count as inside these functions.
[[gnu::noinline]] void ProvinceThere(Engine& e) {
  ProvinceStep(e, 1);
  asm volatile("" ::: "memory");
}
[[gnu::noinline]] void ProvinceBack(Engine& e) {
  ProvinceStep(e, 0);
  asm volatile("" ::: "memory");
}

// FNV-1a of every cell text: the native run and the one under valgrind
// (which computes long double at double precision) must end alike.
std::uint64_t TextsHash(const Engine& e) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const auto& c : gh::kCells) {
    for (unsigned char ch : e.Text(c.id)) h = (h ^ ch) * 1099511628211ULL;
    h = (h ^ 0xff) * 1099511628211ULL;
  }
  return h;
}

int CallgrindRun() {
  Engine e;
  Fill(e);
  ProvinceStep(e, 1);  // warm-up: the state every timed action starts from
  ProvinceStep(e, 0);
  const std::uint64_t r0 = e.rule_runs();
  ProvinceThere(e);
  const std::uint64_t r1 = e.rule_runs();
  const std::uint64_t h1 = TextsHash(e);
  ProvinceBack(e);
  const std::uint64_t r2 = e.rule_runs();
  std::printf("ANTALYA>ARDAHAN rule_runs=%llu texts=%016llx\n", static_cast<unsigned long long>(r1 - r0),
              static_cast<unsigned long long>(h1));
  std::printf("ARDAHAN>ANTALYA rule_runs=%llu texts=%016llx\n", static_cast<unsigned long long>(r2 - r1),
              static_cast<unsigned long long>(TextsHash(e)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--callgrind") return CallgrindRun();
  if (!RecordingWorks()) return 1;
  Register(kProvince, false);
  Register(kPersons, false);
  Register(kDesiredTemp, false);
  Register(kProvince, true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return g_failed ? 1 : 0;
}
