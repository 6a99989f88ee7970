// gunes-hesap: the solar hot-water sizing window. It takes at most one
// argument, a sizing file to open once the window is active (the desktop
// passes the file a person opens with the program); Qt's own options are not
// taken. It ends with exit code 0 when its window closes. Without a display
// to show the window on it says so in one line and ends with exit code 1.
#include <QApplication>
#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ui/sizing_files.hpp"
#include "ui/sizing_window.hpp"
#include "ui/translation.hpp"

namespace {

// True when the window has no display to go to: neither an X nor a Wayland
// display is named, and QT_QPA_PLATFORM names no platform that runs without
// one (offscreen, vnc, linuxfb, eglfs, ...). Qt itself would abort there.
bool NoDisplay() {
  const auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
  };
  if (named("DISPLAY") || named("WAYLAND_DISPLAY")) return false;
  // A list of platforms tried in turn ("wayland;xcb"), each NAME[:OPTIONS].
  const char* platforms = std::getenv("QT_QPA_PLATFORM");
  std::string_view rest = platforms ? platforms : "";
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    const std::string_view platform = rest.substr(0, std::min(end, rest.find(':')));
    if (!platform.empty() && platform != "xcb" && !platform.starts_with("wayland")) return false;
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A save past the file size limit (ulimit -f) fails with EFBIG and is told
  // in a box, instead of ending the window.
  std::signal(SIGXFSZ, SIG_IGN);
  // Qt orders a PDF's font objects by its hash seed: with a fixed one the
  // same report gives the same bytes on every run.
  if (std::getenv("QT_HASH_SEED") == nullptr) ::setenv("QT_HASH_SEED", "0", 1);
  // A name beginning with '-' would be taken for an option; ./NAME opens it.
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr,
                 "gunes-hesap: takes at most one argument, a sizing file (.gunes) to open; "
                 "for a file whose name begins with '-', write ./%s\n",
                 argc == 2 ? argv[1] : "NAME");
    return 2;
  }
  if (NoDisplay()) {
    std::fprintf(stderr,
                 "gunes-hesap: pencere için grafik oturum gerekir (DISPLAY ya da WAYLAND_DISPLAY yok); "
                 "ekransız çalıştırmak için: xvfb-run -a %s"
                 " / the window needs a graphical session (no DISPLAY or WAYLAND_DISPLAY); "
                 "without one, run: xvfb-run -a %s\n",
                 argv[0], argv[0]);
    return 1;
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
