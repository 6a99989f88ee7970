// The monthly chart and the PDF report without a window: drawing the chart
// as the window's view does after each user action, and opening a sizing
// file and writing its report into memory, in-process (bench/open_pdf.sh
// times the same through the tool, process start included).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <string>
#include <unistd.h>

#include "session/file_writer.hpp"
#include "session/names.hpp"
#include "session/sizing_file.hpp"
#include "report/monthly_chart.hpp"
#include "report/report_page.hpp"

namespace {

std::string file;  // the README's sizing, as a sizing file

void ChartDraw(benchmark::State& state) {
  gh::Engine engine;
  gh::session::EnterSizing(engine, std::get<gh::session::SizingFile>(gh::session::ParseSizingFile(file)));
  QImage image(792, 453, QImage::Format_ARGB32_Premultiplied);
  gh::report::MonthlyChartCache cache;  // as the window's view keeps it
  for (auto _ : state) {
    const gh::report::MonthlyFigures figures = gh::report::MonthlyFiguresOf(engine.sheet());
    QPainter painter(&image);
    gh::report::DrawMonthlyChart(painter, QRectF(image.rect()), figures, gh::report::PointScale::Of(image), &cache);
  }
}

void OpenAndWritePdf(benchmark::State& state) {
  const std::string path = "/tmp/gunes-hesap-bench-" + std::to_string(::getpid()) + ".gunes";
  if (gh::session::WriteWholeFile(path, file)) state.SkipWithError("cannot write the sizing file");
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto loaded = gh::session::LoadSizingFile(path);
    gh::Engine engine;
    gh::session::EnterSizing(engine, std::get<gh::session::SizingFile>(loaded));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    gh::report::WriteReportPdf(pdf, gh::MakeReport(engine.sheet()), QDate(2024, 1, 1));
    bytes = static_cast<std::size_t>(pdf.size());
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
  ::unlink(path.c_str());
}

BENCHMARK(ChartDraw)->Name("Chart/draw_792x453")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndWritePdf)->Name("Report/open_file_and_write_pdf")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  using gh::session::FindItem;
  gh::session::SizingFile sizing;
  sizing.model = FindItem(gh::cell::CollectorType, "TORVANA S QT2").item;
  sizing.city = FindItem(gh::cell::City, "ANKARA").item;
  sizing.persons = "4";
  sizing.litres = "50";
  sizing.temp = "45";
  sizing.occupancy.fill("1");
  sizing.month = FindItem(gh::cell::DesignMonth, "ŞUBAT").item;
  sizing.district = FindItem(gh::cell::District, "ANKARA/Gölbaşı").item;
  gh::Engine engine;
  gh::session::EnterSizing(engine, sizing);
  file = gh::session::FormatSizingFile(std::get<gh::session::SizingFile>(gh::session::SheetInputs(engine.sheet())));

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
