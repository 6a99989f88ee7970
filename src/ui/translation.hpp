// Qt's own texts (the message boxes' button, a text box's editing menu) in
// Turkish, as the rest of the window.
#pragma once

#include <QString>

class QCoreApplication;

namespace gh::ui {

// Where Debian installs Qt's translations of its own texts.
QString QtTranslationsDirectory();

// Installs Qt's Turkish translation of its own texts from `directory`,
// whatever the user's locale. Returns false, and changes nothing, when the
// translation is not there: Qt's texts then stay in English.
bool InstallQtTurkish(QCoreApplication& app, const QString& directory = QtTranslationsDirectory());

}  // namespace gh::ui
