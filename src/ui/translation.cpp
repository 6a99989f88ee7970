/*
 * Loads Qt's Turkish qtbase catalogue and installs it for the whole application.
 */
#include "ui/translation.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace gh::ui {

QString QtTranslationsDirectory() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallQtTurkish(QCoreApplication& app, const QString& directory) {
  auto* translator = new QTranslator(&app);
  // The translator is parented to the app and deleted again when loading or installing fails,
  // leaving the app unchanged.
  if (!translator->load(QStringLiteral("qtbase_tr"), directory) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

}  // namespace gh::ui
