// gunes-hesap: the solar hot-water sizing window. The program takes no
// arguments and reads or writes no files; it ends with exit code 0 when its
// window closes.
#include <QApplication>

#include "ui/sizing_window.hpp"
#include "ui/translation.hpp"

int main(int /*argc*/, char* argv[]) {
  // Command-line arguments are not taken, not even Qt's own options.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  // The title bar stays empty: with an application name Qt would put it
  // there in place of the empty title. The desktop entry names the program.
  QApplication::setApplicationName(QString());
  QGuiApplication::setDesktopFileName(QStringLiteral("gunes-hesap"));
  // Qt's own texts in Turkish; without the translation they stay English.
  gh::ui::InstallQtTurkish(app);
  gh::ui::SizingWindow form;
  form.Start();
  return app.exec();
}
