#include "ui/installer_settings.hpp"

#include <QSettings>
#include <string>

namespace gh::ui {

namespace {

QSettings UserSettings() { return QSettings(QStringLiteral("gunes-hesap"), QStringLiteral("gunes-hesap")); }

std::array<std::string*, 4> Parts(session::Installer& installer) {
  return {&installer.name, &installer.address, &installer.phone, &installer.email};
}

}  // namespace

session::Installer LoadInstaller() {
  session::Installer installer;
  const QSettings settings = UserSettings();
  const auto parts = Parts(installer);
  for (std::size_t i = 0; i < parts.size(); ++i)
    *parts[i] = settings.value(QString::fromLatin1(kInstallerKeys[i])).toString().toStdString();
  return installer;
}

void SaveInstaller(const session::Installer& installer) {
  QSettings settings = UserSettings();
  session::Installer copy = installer;
  const auto parts = Parts(copy);
  for (std::size_t i = 0; i < parts.size(); ++i)
    settings.setValue(QString::fromLatin1(kInstallerKeys[i]), QString::fromStdString(*parts[i]));
}

}  // namespace gh::ui
