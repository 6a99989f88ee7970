// gunes-hesap-cli as built with the window: the scripting tool of cli/ with
// its --pdf output, which draws the printed report without a window. Qt
// starts only when a PDF is written, on its offscreen platform.
#include <QDate>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/std_io.hpp"
#include "ui/report_page.hpp"

namespace {

// Qt's notes about its environment (no runtime folder, no display) are no
// concern of the tool's user; its errors still show.
void OnlyQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "gunes-hesap-cli: %s\n", message.toLocal8Bit().constData());
}

class ToolIoWithPdf final : public gh::cli::StdIo {
 public:
  bool WritePdf(const gh::Report& report, const std::string& path, std::string& error) override {
    if (!app_) {
      // Headless whatever the environment says: no display is needed.
      qputenv("QT_QPA_PLATFORM", "offscreen");
      qInstallMessageHandler(OnlyQtErrors);
      app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    QString why;
    if (gh::ui::SaveReportPdf(QString::fromLocal8Bit(path.c_str()), report, QDate::currentDate(), why)) return true;
    error = why.toStdString();
    return false;
  }

 private:
  int argc_ = 1;
  char name_[16] = "gunes-hesap-cli";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace

int main(int argc, char** argv) {
  ToolIoWithPdf io;
  return gh::cli::RunProcess(argc, argv, io);
}
