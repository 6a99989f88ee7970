// A user's actions through the real window, from the key press to the
// repainted window: what the user waits for.
//
//   ProvinceChange  City ANTALYA -> ARDAHAN and ARDAHAN -> ANTALYA in a
//                   filled sheet (the engine benchmark's pair)
//   PersonsKey      typing "5" after "4" in Persons, and Backspace
//   DesiredTempKey  Backspace after "45" in DesiredTemp, and typing "5"
//   …+4options      the same with four options beside the sizing and the
//                   "Seçenekler" window open (run last: the options stay);
//                   a province change enters all four afresh, a keystroke
//                   in Persons none (each option has its own persons)
//
// Each direction is a benchmark of its own: an iteration times one action,
// and the action back to the start is made untimed, so every iteration
// starts from the same sheet. The time covers the key event, the whole
// cascade, the boxes taking their texts and the repaint of everything that
// changed (the event loop's paint, as on screen). The "/cold" variants
// first overwrite a buffer larger than the processor's caches (untimed), so
// the action meets cold caches as after a pause of the user.
//
// Runs headless on the offscreen platform with a 1920 × 1080 screen, the
// window maximised as it starts. Report the median of repetitions:
//   ui_province_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "session/comparison.hpp"
#include "ui/options_window.hpp"
#include "ui/sizing_window.hpp"

namespace {

using Clock = std::chrono::steady_clock;
gh::ui::SizingWindow* form = nullptr;

int IndexOf(gh::CellId list, std::string_view item) {
  const auto& items = gh::Info(list).items;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return static_cast<int>(i);
  return -1;
}

// Lets the window handle what is pending: posted events and the repaint.
void Settle() { QApplication::processEvents(); }

// Picks item `index` of a list with the keyboard as a user does: on the
// closed list, Down picks the next item and Up the one before.
void PickByKeys(gh::CellId list, int index) {
  gh::ui::CellComboBox* box = form->ListCell(list);
  box->setFocus();
  while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
  while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
  Settle();
}

void Type(gh::CellId cell, const char* text) {
  QWidget* box = form->Cell(cell);
  box->setFocus();
  QTest::keyClicks(box, text);
  Settle();
}

// The engine benchmark's sheet, set through the window: ARVEN QT1, ANTALYA,
// 4 persons, 50 l, 45 °C, design month OCAK.
void FillSheet() {
  PickByKeys(gh::cell::CollectorType, IndexOf(gh::cell::CollectorType, "ARVEN QT1"));
  PickByKeys(gh::cell::City, IndexOf(gh::cell::City, "ANTALYA"));
  Type(gh::cell::Persons, "4");
  Type(gh::cell::UnitConsumption, "50");
  Type(gh::cell::DesiredTemp, "45");
  PickByKeys(gh::cell::DesignMonth, IndexOf(gh::cell::DesignMonth, "OCAK"));
}

// Overwrites a buffer larger than the processor's caches.
void EvictCaches() {
  static std::vector<char> buffer(64 << 20);
  static char round = 0;
  ++round;
  for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = round;
  benchmark::DoNotOptimize(buffer.data());
  benchmark::ClobberMemory();
}

// One action of the user: focus on its box (untimed), then the key.
struct Action {
  gh::CellId cell;
  Qt::Key key;
};

// The user's key and the window's answer to it, repaint included. Out of
// line so that an instruction count (callgrind --toggle-collect=*UserAction*)
// can single it out.
[[gnu::noinline]] void UserAction(QWidget* box, Qt::Key key) {
  QTest::keyClick(box, key);
  Settle();
}

void Run(benchmark::State& state, Action there, Action back, bool cold, std::string_view expect) {
  QWidget* thereBox = form->Cell(there.cell);
  QWidget* backBox = form->Cell(back.cell);
  const auto runsBefore = form->engine().rule_runs();
  for (auto _ : state) {
    thereBox->setFocus();
    Settle();
    if (cold) EvictCaches();
    const auto start = Clock::now();
    UserAction(thereBox, there.key);
    const auto end = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());

    backBox->setFocus();
    UserAction(backBox, back.key);
  }
  state.counters["rule_runs"] = benchmark::Counter(
      static_cast<double>(form->engine().rule_runs() - runsBefore) / 2, benchmark::Counter::kAvgIterations);
  if (form->engine().Text(gh::col::SystemEnergy[1]).empty()) state.SkipWithError("sheet not filled");
  if (!expect.empty() && form->engine().Text(there.cell) != expect) state.SkipWithError("wrong start state");
}

// ANTALYA and ARDAHAN are neighbours in the list: Down goes from one to the
// other, Up back.
void ProvinceThere(benchmark::State& s, bool cold) {
  Run(s, {gh::cell::City, Qt::Key_Down}, {gh::cell::City, Qt::Key_Up}, cold, "ANTALYA");
}
void ProvinceBack(benchmark::State& s, bool cold) {
  // Starts in ARDAHAN: one untimed step there, and back to ANTALYA after.
  QTest::keyClick(form->Cell(gh::cell::City), Qt::Key_Down);
  Settle();
  Run(s, {gh::cell::City, Qt::Key_Up}, {gh::cell::City, Qt::Key_Down}, cold, "ARDAHAN");
  QTest::keyClick(form->Cell(gh::cell::City), Qt::Key_Up);
  Settle();
}

// The cursor stands at the end of the box's text, as after typing it.
void AtEnd(gh::CellId cell) {
  form->Cell(cell)->setFocus();
  QTest::keyClick(form->Cell(cell), Qt::Key_End);
  Settle();
}

void PersonsType5(benchmark::State& s, bool cold) {
  AtEnd(gh::cell::Persons);
  Run(s, {gh::cell::Persons, Qt::Key_5}, {gh::cell::Persons, Qt::Key_Backspace}, cold, "4");
}
void PersonsBackspace(benchmark::State& s, bool cold) {
  Type(gh::cell::Persons, "5");  // 45
  Run(s, {gh::cell::Persons, Qt::Key_Backspace}, {gh::cell::Persons, Qt::Key_5}, cold, "45");
  QTest::keyClick(form->Cell(gh::cell::Persons), Qt::Key_Backspace);
  Settle();
}
void DesiredTempBackspace(benchmark::State& s, bool cold) {
  AtEnd(gh::cell::DesiredTemp);
  Run(s, {gh::cell::DesiredTemp, Qt::Key_Backspace}, {gh::cell::DesiredTemp, Qt::Key_5}, cold, "45");
}
void DesiredTempType5(benchmark::State& s, bool cold) {
  QTest::keyClick(form->Cell(gh::cell::DesiredTemp), Qt::Key_Backspace);  // 4
  Settle();
  Run(s, {gh::cell::DesiredTemp, Qt::Key_5}, {gh::cell::DesiredTemp, Qt::Key_Backspace}, cold, "4");
  Type(gh::cell::DesiredTemp, "5");
}

// Four options (another model, design month, persons, temperature) and the
// "Seçenekler" window showing their comparison; made once, before the
// first benchmark that asks for them.
void WithOptions() {
  static bool made = false;
  if (made) return;
  made = true;
  gh::session::Session& session = form->session();
  const auto add = [&](auto change) {
    gh::session::SizingOption option = gh::session::OptionOfSheet(session.sheet(), "45000", {});
    change(option);
    session.AddOption(option);
  };
  add([](gh::session::SizingOption& o) { o.model = static_cast<std::size_t>(IndexOf(gh::cell::CollectorType, "ARVEN QT2")); });
  add([](gh::session::SizingOption& o) { o.month = static_cast<std::size_t>(IndexOf(gh::cell::DesignMonth, "TEMMUZ")); });
  static const std::string kSix(1, '6'), kFiftyFive(2, '5');
  add([](gh::session::SizingOption& o) { o.persons = kSix; });
  add([](gh::session::SizingOption& o) { o.temp = kFiftyFive; });
  form->optionsWindow()->Open();
  Settle();
  form->activateWindow();
  Settle();
}
void ProvinceThereOptions(benchmark::State& s, bool cold) {
  WithOptions();
  ProvinceThere(s, cold);
}
void PersonsType5Options(benchmark::State& s, bool cold) {
  WithOptions();
  PersonsType5(s, cold);
}
void PersonsBackspaceOptions(benchmark::State& s, bool cold) {
  WithOptions();
  PersonsBackspace(s, cold);
}

// GH_BENCH_ITERATIONS fixes the number of iterations (for instruction
// counts under callgrind).
void Register(const char* name, void (*fn)(benchmark::State&, bool)) {
  const int iterations = qEnvironmentVariableIntValue("GH_BENCH_ITERATIONS");
  for (bool cold : {false, true}) {
    auto* bench = benchmark::RegisterBenchmark((std::string(name) + (cold ? "/cold" : "")).c_str(),
                                               [fn, cold](benchmark::State& s) { fn(s, cold); });
    bench->UseManualTime()->Unit(benchmark::kMillisecond);
    if (iterations > 0) {
      bench->Iterations(iterations);
    } else {
      bench->MinTime(0.3);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path screen = fs::temp_directory_path() / ("gunes-hesap-bench-" + std::to_string(::getpid()) + ".json");
  {
    std::ofstream(screen) << R"({ "windowFrameMargins": false, "screens": [ { "name": "bench", "x": 0, "y": 0,)"
                          << R"( "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.string().c_str());
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  gh::ui::SizingWindow window;
  form = &window;
  window.Start();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  Settle();
  FillSheet();
  Register("ProvinceChange/ANTALYA->ARDAHAN", ProvinceThere);
  Register("ProvinceChange/ARDAHAN->ANTALYA", ProvinceBack);
  Register("PersonsKey/4->45", PersonsType5);
  Register("PersonsKey/45->4", PersonsBackspace);
  Register("DesiredTempKey/45->4", DesiredTempBackspace);
  Register("DesiredTempKey/4->45", DesiredTempType5);
  Register("ProvinceChange+4options/ANTALYA->ARDAHAN", ProvinceThereOptions);
  Register("PersonsKey+4options/4->45", PersonsType5Options);
  Register("PersonsKey+4options/45->4", PersonsBackspaceOptions);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove(screen);
  return 0;
}
