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

#include "cli/options.hpp"
#include "cli/sizing_file.hpp"
#include "ui/monthly_chart.hpp"
#include "ui/report_page.hpp"

namespace {

std::string file;  // the README's sizing, as a sizing file

void ChartDraw(benchmark::State& state) {
  gh::Engine engine;
  gh::cli::EnterSizing(engine, std::get<gh::cli::SizingFile>(gh::cli::ParseSizingFile(file)));
  QImage image(792, 453, QImage::Format_ARGB32_Premultiplied);
  gh::ui::MonthlyChartCache cache;  // as the window's view keeps it
  for (auto _ : state) {
    const gh::ui::MonthlyFigures figures = gh::ui::MonthlyFiguresOf(engine.sheet());
    QPainter painter(&image);
    gh::ui::DrawMonthlyChart(painter, QRectF(image.rect()), figures, gh::ui::PointScale::Of(image), &cache);
  }
}

void OpenAndWritePdf(benchmark::State& state) {
  const std::string path = "/tmp/gunes-hesap-bench-" + std::to_string(::getpid()) + ".gunes";
  if (gh::cli::WriteFileAtomically(path, file)) state.SkipWithError("cannot write the sizing file");
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto loaded = gh::cli::LoadSizingFile(path);
    gh::Engine engine;
    gh::cli::EnterSizing(engine, std::get<gh::cli::SizingFile>(loaded));
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    gh::ui::WriteReportPdf(pdf, gh::MakeReport(engine.sheet()), QDate(2024, 1, 1));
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
  gh::cli::SizingOptions options;
  const std::pair<gh::cli::SizingInput, const char*> inputs[] = {
      {gh::cli::SizingInput::Model, "TORVANA S QT2"}, {gh::cli::SizingInput::City, "ANKARA"},
      {gh::cli::SizingInput::Persons, "4"},           {gh::cli::SizingInput::Litres, "50"},
      {gh::cli::SizingInput::Temp, "45"},             {gh::cli::SizingInput::Month, "ŞUBAT"},
      {gh::cli::SizingInput::District, "ANKARA/Gölbaşı"}};
  for (const auto& [input, value] : inputs) options.Give(input, value);
  const auto actions = std::get<std::vector<gh::cli::Action>>(options.Actions());
  gh::Engine engine;
  engine.Activate();
  std::string scratch;
  for (const gh::cli::Action& action : actions) gh::cli::Perform(engine, action, scratch);
  file = gh::cli::FormatSizingFile(std::get<gh::cli::SizingFile>(gh::cli::SheetInputs(engine.sheet())));

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
