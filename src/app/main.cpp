// gunes-hesap: the solar hot-water sizing window. It takes at most one
// argument, a sizing file to open once the window is active (the desktop
// passes the file a person opens with the program); Qt's own options are not
// taken. It ends with exit code 0 when its window closes.
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstring>

#include "ui/sizing_files.hpp"
#include "ui/sizing_window.hpp"
#include "ui/translation.hpp"

int main(int argc, char* argv[]) {
  // A name beginning with '-' would be taken for an option; ./NAME opens it.
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr,
                 "gunes-hesap: takes at most one argument, a sizing file (.gunes) to open; "
                 "for a file whose name begins with '-', write ./%s\n",
                 argc == 2 ? argv[1] : "NAME");
    return 2;
  }
  // Command-line arguments are not passed to Qt, not even its own options.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  // The title bar stays empty: with an application name Qt would put it
  // there in place of the empty title. The desktop entry names the program.
  QApplication::setApplicationName(QString());
  QGuiApplication::setDesktopFileName(QStringLiteral("gunes-hesap"));
  // Qt's own texts in Turkish; without the translation they stay English.
  gh::ui::InstallQtTurkish(app);
  // The menu stays in the window, also on a desktop with a global menu bar;
  // nor is the desktop asked for one (a round trip to its session bus).
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  gh::ui::SizingWindow form;
  if (argc == 2) form.files()->OpenWhenActivated(QFile::decodeName(argv[1]));
  form.Start();
  return app.exec();
}
