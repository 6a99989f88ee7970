#include "ui/installer_settings.hpp"

#include <QSettings>
#include <string>

namespace gh::ui {

namespace {

QSettings UserSettings() { return QSettings(QStringLiteral("gunes-hesap"), QStringLiteral("gunes-hesap")); }

QString Key(const session::InstallerField& field) {
  return QStringLiteral("installer/") + QString::fromLatin1(field.key);
}

}  // namespace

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
