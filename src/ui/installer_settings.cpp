/*
 * Keeps the installer's details in the user's own settings file, one key per field under the
 * installer group, going through the member pointers of session::kInstallerFields. Also loads the
 * maker's banner from a file in that settings file's folder.
 */
#include "ui/installer_settings.hpp"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <string>

namespace gh::ui {

namespace {

QSettings UserSettings() { return QSettings(QStringLiteral("gunes-hesap"), QStringLiteral("gunes-hesap")); }

QString Key(const session::InstallerField& field) {
  // For example, the key "name" gives "installer/name".
  return QString::fromLatin1(kInstallerGroup) + '/' + QString::fromLatin1(field.key);
}

}  // namespace

QString SettingsFolder() { return QFileInfo(UserSettings().fileName()).absolutePath(); }

session::MakerBanner LoadMakerBanner() {
  return session::LoadMaker(QFile::encodeName(SettingsFolder()).toStdString() + '/' +
                            std::string(session::kMakerFileName));
}

session::Installer LoadInstaller() {
  session::Installer installer;
  const QSettings settings = UserSettings();
  for (const session::InstallerField& field : session::kInstallerFields)
    installer.*field.part = settings.value(Key(field)).toString().toStdString();
  return installer;
}

void SaveInstaller(const session::Installer& installer) {
  QSettings settings = UserSettings();
  for (const session::InstallerField& field : session::kInstallerFields)
    settings.setValue(Key(field), QString::fromStdString(installer.*field.part));
}

}  // namespace gh::ui
