// Small files of NAME = "TEXT" lines, written and read as the sizing file
// writes its fields (the same quoting and escapes): the installer's details
// (`--installer FILE`, the "Ekonomi" window's "Tesisatçı dosyası") and the
// maker's banner beside the user's settings.
//
//   # Güneş Hesap: tesisatçı bilgileri
//   name = "Güneş Tesisat Ltd. Şti."
//   tax-number = "1234567890"
//
// Blank lines and lines beginning with "#" are skipped; every name stands
// at most once and must be one the file knows; a missing one is empty. A
// file larger than kMaxFieldsFileBytes or not UTF-8 is refused whole.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "session/economics.hpp"
#include "session/sizing_file.hpp"

namespace gh::session {

inline constexpr std::size_t kMaxFieldsFileBytes = 64 * 1024;

// The texts of `bytes`, one a name of `names` (none when not given), or why
// the file cannot be read (its line, in Turkish and in English).
std::variant<std::vector<std::optional<std::string>>, FileProblem> ParseFieldsFile(
    std::string_view bytes, std::span<const std::string_view> names);
// `comment` as a first "# " line, then every name with its text.
std::string FormatFieldsFile(std::string_view comment, std::span<const std::string_view> names,
                             std::span<const std::string* const> texts);

// The installer's details as a file: the names of kInstallerFields.
std::variant<Installer, FileProblem> ParseInstallerFile(std::string_view bytes);
std::string FormatInstallerFile(const Installer& installer);
std::variant<Installer, FileProblem> LoadInstallerFile(const std::string& path);

// The maker's banner at the top of the window and of the report's first
// page: the build's texts, each replaced by the maker file's when it gives
// one.
struct Maker {
  std::string name, address, phone, fax, email;
  bool operator==(const Maker&) const = default;
};
inline constexpr std::array<std::string_view, 5> kMakerKeys{"name", "address", "phone", "fax", "email"};
// The build's texts (GH_MAKER_* when the program is built).
Maker BuiltInMaker();
// The maker file's name in the settings folder, and the folder by default:
// $XDG_CONFIG_HOME/gunes-hesap, or ~/.config/gunes-hesap.
inline constexpr std::string_view kMakerFileName = "banner.conf";
std::string DefaultSettingsFolder();
// The maker file in the default settings folder.
std::string MakerFilePath();
// The banner with the file at `path` laid over BuiltInMaker(); a missing
// file leaves the build's texts, a faulty one too (with its problem).
struct MakerBanner {
  Maker maker;
  std::optional<FileProblem> problem;

  MakerBanner(Maker maker, std::optional<FileProblem> problem);
  MakerBanner(const MakerBanner&) = default;
  MakerBanner(MakerBanner&&) = default;
  MakerBanner& operator=(const MakerBanner&) = default;
  MakerBanner& operator=(MakerBanner&&) = default;
  // Out of line: the tool's PDF module takes it from the tool.
  ~MakerBanner();
};
MakerBanner LoadMaker(const std::string& path);

}  // namespace gh::session
