// gunes-hesap-pdf.so: the scripting tool's PDF report (session/pdf_writer.hpp).
// The tool loads it only when a PDF is asked for, in a process of its own
// (cli/pdf_module.hpp); Qt starts then, on its offscreen platform, for the
// one page, and ends with it.
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "report/report_page.hpp"
#include "session/file_writer.hpp"
#include "session/pdf_writer.hpp"
#include "session/texts.hpp"

namespace {

// Qt's notes about its environment (no runtime folder, no display) are no
// concern of the tool's user; its errors still show.
void OnlyQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "gunes-hesap-cli: %s\n", message.toLocal8Bit().constData());
}

bool RenderPdf(const gh::Report& report, const gh::session::Quotation* quote, std::string& pdf,
               std::string& error) {
  try {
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
    // The maker's banner as the window shows it: from the maker file beside
    // the user's settings, if there is one (the tool says when it cannot be
    // read).
    const gh::session::MakerBanner banner = gh::session::LoadMaker(gh::session::MakerFilePath());
    QString tooLarge;
    const auto bytes =
        gh::report::ReportPdfBytes(report, gh::report::ReportDateToday(), quote, &tooLarge, banner.maker);
    if (!bytes) {
      error = tooLarge.isEmpty()
                  ? std::string(gh::session::text::ReportNotDrawn(gh::session::Language::English))
                  : gh::session::text::FigureTooLarge(tooLarge.toStdString(), gh::session::Language::English);
      return false;
    }
    pdf.assign(bytes->constData(), static_cast<std::size_t>(bytes->size()));
    return true;
  } catch (const std::bad_alloc&) {
    error = gh::session::FileErrorText(ENOMEM, gh::session::Language::English);
    return false;
  }
}

// Hands the writer to the tool as the module is loaded.
[[maybe_unused]] const bool registered = [] {
  gh::session::RegisterPdfWriter(&RenderPdf);
  return true;
}();

}  // namespace
