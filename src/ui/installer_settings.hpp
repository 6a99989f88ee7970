// The installer's details as the user's settings keep them: the program's
// own file (~/.config/gunes-hesap/gunes-hesap.conf on Linux), group
// "installer", under the keys of session::kInstallerFields; empty texts
// when none are kept.
#pragma once

#include <QString>

#include "session/economics.hpp"
#include "session/fields_file.hpp"
#include "session/session.hpp"

namespace gh::ui {

// The group of the settings that keeps them, under the keys of
// session::kInstallerFields ("installer/name", "installer/tax-number"…).
inline constexpr const char* kInstallerGroup = "installer";

// The folder of the user's settings, and the maker's banner from the maker
// file in it (session::kMakerFileName).
QString SettingsFolder();
session::MakerBanner LoadMakerBanner();

session::Installer LoadInstaller();
void SaveInstaller(const session::Installer& installer);

// The sizing session keeps the installer there.
class SettingsInstallerStore final : public session::InstallerStore {
 public:
  session::Installer Load() const override { return LoadInstaller(); }
  void Save(const session::Installer& installer) override { SaveInstaller(installer); }
};

}  // namespace gh::ui
