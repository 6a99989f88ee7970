// gunes-hesap-pdf.so: the scripting tool's PDF report (cli/pdf_module.hpp).
// The tool loads it only when a PDF is asked for; Qt starts then, on its
// offscreen platform, for the one page, and ends with it.
#include <QDate>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/pdf_module.hpp"
#include "ui/report_page.hpp"

namespace {

// Qt's notes about its environment (no runtime folder, no display) are no
// concern of the tool's user; its errors still show.
void OnlyQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "gunes-hesap-cli: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

extern "C" __attribute__((visibility("default"))) bool gh_write_report_pdf(const gh::Report& report,
                                                                          const char* path,
                                                                          std::string& error) {
  static_assert(std::is_same_v<decltype(gh_write_report_pdf), gh::cli::WriteReportPdfEntry>);
  std::unique_ptr<QGuiApplication> app;
  if (QGuiApplication::instance() == nullptr) {
    // Headless whatever the environment says: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(OnlyQtErrors);
    static int argc = 1;
    static char name[] = "gunes-hesap-cli";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  QString why;
  if (gh::ui::SaveReportPdf(QString::fromLocal8Bit(path), report, QDate::currentDate(), why)) return true;
  error = why.toStdString();
  return false;
}
