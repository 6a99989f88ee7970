// gunes-hesap-pdf.so: the scripting tool's PDF report (session/pdf_writer.hpp).
// The tool loads it only when a PDF is asked for; Qt starts then, on its
// offscreen platform, for the one page, and ends with it.
#include <QDate>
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

bool WritePdf(const gh::Report& report, const gh::session::Quotation* quote, const std::string& path,
              std::string& error) {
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
  try {
    // The maker's banner as the window shows it: from the maker file beside
    // the user's settings, if there is one.
    const std::string bannerFile =
        gh::session::DefaultSettingsFolder() + "/" + std::string(gh::session::kMakerFileName);
    const gh::session::MakerBanner banner = gh::session::LoadMaker(bannerFile);
    if (banner.problem)
      std::fprintf(stderr, "gunes-hesap-cli: %s\n",
                   gh::session::text::BannerFileRefused(bannerFile, banner.problem->english,
                                                        gh::session::Language::English)
                       .c_str());
    const gh::session::Maker& maker = banner.maker;
    if (gh::report::SaveReportPdf(QString::fromLocal8Bit(path.c_str()), report, QDate::currentDate(), why,
                                  gh::session::Language::English, quote, maker))
      return true;
  } catch (const std::bad_alloc&) {
    error = gh::session::FileErrorText(ENOMEM, gh::session::Language::English);
    return false;
  }
  error = why.toStdString();
  return false;
}

// Hands the writer to the tool as the module is loaded.
[[maybe_unused]] const bool registered = [] {
  gh::session::RegisterPdfWriter(&WritePdf);
  return true;
}();

}  // namespace
