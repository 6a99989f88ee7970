// The costliest user action through the real window: a change of province
// in a filled sheet, from the key press on the province list through the
// whole cascade to the repainted window.
//
// Runs headless on the offscreen platform with a 1920 × 1080 screen, the
// window maximised as it starts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "ui/sizing_window.hpp"

namespace {

gh::ui::SizingWindow* form = nullptr;

void Pick(gh::CellId list, Qt::Key key) {
  QWidget* box = form->Cell(list);
  box->setFocus();
  QTest::keyClick(box, key);
  QApplication::processEvents();
}

void Type(gh::CellId cell, const char* text) {
  QWidget* box = form->Cell(cell);
  box->setFocus();
  QTest::keyClicks(box, text);
  QApplication::processEvents();
}

// Model, province, persons, litres, temperature, design month and district
// set as a user sets them: every column of the table holds numbers.
void FillSheet() {
  Pick(gh::cell::CollectorType, Qt::Key_Down);
  for (int i = 0; i < 6; ++i) Pick(gh::cell::City, Qt::Key_Down);
  Type(gh::cell::Persons, "4");
  Type(gh::cell::UnitConsumption, "50");
  Type(gh::cell::DesiredTemp, "45");
  Pick(gh::cell::DesignMonth, Qt::Key_Down);
  Pick(gh::cell::District, Qt::Key_Down);
  form->Cell(gh::cell::City)->setFocus();
  QApplication::processEvents();
}

// Up and Down on the province list alternate between two neighbouring
// provinces; each key is one choice of the user and runs COMBOBOX2Change.
template <bool kFullRepaint>
void ProvinceChange(benchmark::State& state) {
  QWidget* city = form->Cell(gh::cell::City);
  const auto runsBefore = form->engine().rule_runs();
  bool down = true;
  for (auto _ : state) {
    QTest::keyClick(city, down ? Qt::Key_Down : Qt::Key_Up);
    down = !down;
    if (kFullRepaint) {
      form->client()->repaint();  // every control of the client area
    } else {
      QApplication::processEvents();  // the changed cells, as the event loop repaints them
    }
  }
  state.counters["rule_runs"] = benchmark::Counter(
      static_cast<double>(form->engine().rule_runs() - runsBefore),
      benchmark::Counter::kAvgIterations);
  if (form->engine().Text(gh::col::SystemEnergy[1]).empty()) state.SkipWithError("sheet not filled");
}

BENCHMARK_TEMPLATE(ProvinceChange, false)->Name("ProvinceChange/cascade+repaint")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(ProvinceChange, true)->Name("ProvinceChange/cascade+full_client_repaint")->Unit(benchmark::kMillisecond);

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
  QApplication::processEvents();
  FillSheet();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove(screen);
  return 0;
}
