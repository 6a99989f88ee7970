#include "ui/installer_settings.hpp"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <string>

namespace gh::ui {

namespace {

QSettings UserSettings() { return QSettings(QStringLiteral("gunes-hesap"), QStringLiteral("gunes-hesap")); }

QString KeyOf(const session::InstallerField& field) {
  return QString::fromLatin1(kInstallerGroup) + '/' + QString::fromUtf8(field.key.data(), static_cast<qsizetype>(field.key.size()));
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
    installer.*field.text = settings.value(KeyOf(field)).toString().toStdString();
  return installer;
}

void SaveInstaller(const session::Installer& installer) {
  QSettings settings = UserSettings();
  for (const session::InstallerField& field : session::kInstallerFields)
    settings.setValue(KeyOf(field), QString::fromStdString(installer.*field.text));
}

}  // namespace gh::ui
