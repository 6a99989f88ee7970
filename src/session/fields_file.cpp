/*
 * Reads and writes small files of NAME = "TEXT" lines, and fills the installer details and the
 * maker banner from them. ParseFieldsFile turns the bytes into one optional text per given name,
 * or stops at the first problem with its line number. FormatFieldsFile writes names and texts back
 * in the same quoting. The installer functions pair kInstallerKeys with kInstallerFields by index
 * and reach Installer members through member pointers. LoadMaker starts from the build's texts and
 * replaces only those the file gives, keeping any read or parse problem beside them.
 */
#include "session/fields_file.hpp"

#include <cstdlib>

#include "session/maker.hpp"
#include "session/session.hpp"
#include "sheet/text.hpp"

namespace gh::session {

namespace {

// The problem carries `line` in both messages; `field` stays empty unless given, and only the
// duplicate case gives it.
FileProblem LineProblem(std::size_t line, std::string_view turkish, std::string_view english,
                        std::string_view field = {}) {
  FileProblem p;
  p.line = line;
  p.field = std::string(field);
  p.message = "Satır " + std::to_string(line) + ": " + std::string(turkish);
  p.english = "line " + std::to_string(line) + ": " + std::string(english);
  return p;
}

std::string Listed(std::span<const std::string_view> names) {
  std::string list;
  // A ", " goes before every name but the first: {"name", "phone"} gives "name, phone".
  for (const std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

}  // namespace

std::variant<std::vector<std::optional<std::string>>, FileProblem> ParseFieldsFile(
    std::string_view bytes, std::span<const std::string_view> names) {
  // The size is checked before any line is read, so this problem has no line number.
  if (bytes.size() > kMaxFieldsFileBytes) {
    FileProblem p;
    p.message = "Dosya çok büyük (" + std::to_string(bytes.size()) + " bayt); en çok " +
                std::to_string(kMaxFieldsFileBytes) + " bayt olabilir.";
    p.english = "the file is too large (" + std::to_string(bytes.size()) + " bytes); it holds at most " +
                std::to_string(kMaxFieldsFileBytes) + " bytes.";
    return p;
  }
  // A leading UTF-8 byte order mark is dropped, so the first name still matches its key.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<std::optional<std::string>> values(names.size());
  // lines[i] is where field i was given, quoted when it comes a second time.
  std::vector<std::size_t> lines(names.size(), 0);
  std::size_t line = 0;
  while (!bytes.empty()) {
    ++line;
    // On a last line without '\n', find gives npos: substr takes the rest and remove_prefix
    // empties `bytes`, ending the loop. A final '\n' therefore adds no empty line.
    const std::size_t end = bytes.find('\n');
    std::string_view text = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    // With CRLF endings, the '\r' is removed before the checks.
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (FirstInvalidByte(text) != std::string_view::npos)
      return LineProblem(line, "dosya UTF-8 metin değil.", "the file is not UTF-8 text.");
    const std::string_view trimmed = TrimBlanks(text);
    // Comments are recognised after trimming, so an indented "#" line is skipped too.
    if (trimmed.empty() || trimmed.front() == '#') continue;
    // Only the first '=' splits the line, so a text may itself contain '='.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
      return LineProblem(line, "bu satır bir alan değil; alanlar ALAN = \"METİN\" biçiminde yazılır.",
                         "this line is not a field; a field is written as NAME = \"TEXT\".");
    const std::string_view name = TrimBlanks(text.substr(0, equals));
    std::size_t field = 0;
    while (field < names.size() && names[field] != name) ++field;
    if (field == names.size())
      return LineProblem(line, "bilinmeyen alan " + Quoted(name) + " (alanlar: " + Listed(names) + ").",
                         "unknown field " + Quoted(name) + " (the fields are " + Listed(names) + ").");
    // An empty text "" still counts as given, so giving it twice is refused as well.
    if (values[field])
      return LineProblem(line,
                         Quoted(name) + " alanı ikinci kez verilmiş (ilki satır " + std::to_string(lines[field]) + ").",
                         "field " + Quoted(name) + " is given twice (first on line " +
                             std::to_string(lines[field]) + ").",
                         name);
    std::string value;
    // The part after '=' must be one quoted text; a problem from ReadQuotedText ends the whole
    // parse.
    if (auto problem = ReadQuotedText(TrimBlanks(text.substr(equals + 1)), value, line, name))
      return std::move(*problem);
    values[field] = std::move(value);
    lines[field] = line;
  }
  // Names the file leaves out stay empty optionals, so callers keep their own values for them.
  return values;
}

std::string FormatFieldsFile(std::string_view comment, std::span<const std::string_view> names,
                             std::span<const std::string* const> texts) {
  // The first line is the comment, which ParseFieldsFile skips when reading it back.
  std::string out = "# ";
  out += comment;
  out += '\n';
  for (std::size_t i = 0; i < names.size(); ++i) {
    out += names[i];
    out += " = ";
    // `texts` needs an entry for every name; each one is dereferenced.
    AppendQuotedText(out, *texts[i]);
    out += '\n';
  }
  return out;
}

namespace {

// The keys are built at compile time in kInstallerFields' order, so values[i] belongs to
// kInstallerFields[i].
constexpr std::array<std::string_view, kInstallerFields.size()> kInstallerKeys = [] {
  std::array<std::string_view, kInstallerFields.size()> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = kInstallerFields[i].key;
  return keys;
}();

}  // namespace

std::variant<Installer, FileProblem> ParseInstallerFile(std::string_view bytes) {
  auto read = ParseFieldsFile(bytes, kInstallerKeys);
  if (auto* problem = std::get_if<FileProblem>(&read)) return std::move(*problem);
  auto& values = std::get<std::vector<std::optional<std::string>>>(read);
  Installer installer;
  for (std::size_t i = 0; i < kInstallerFields.size(); ++i)
    if (values[i]) installer.*kInstallerFields[i].part = std::move(*values[i]);
  return installer;
}

std::string FormatInstallerFile(const Installer& installer) {
  std::array<const std::string*, kInstallerFields.size()> texts{};
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = &(installer.*kInstallerFields[i].part);
  return FormatFieldsFile("Güneş Hesap: tesisatçı bilgileri (teklifin antetli başlığı)", kInstallerKeys, texts);
}

std::variant<Installer, FileProblem> LoadInstallerFile(const std::string& path) {
  auto bytes = ReadSmallFile(path, kMaxFieldsFileBytes);
  if (auto* problem = std::get_if<FileProblem>(&bytes)) return std::move(*problem);
  return ParseInstallerFile(std::get<std::string>(bytes));
}

Maker BuiltInMaker() { return {GH_MAKER_NAME, GH_MAKER_ADDRESS, GH_MAKER_PHONE, GH_MAKER_FAX, GH_MAKER_EMAIL}; }

std::string DefaultSettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME is used only when it is an absolute path: "/x" gives "/x/gunes-hesap".
  // Otherwise HOME is used, and an unset HOME gives "/.config/gunes-hesap".
  if (config != nullptr && config[0] == '/') return std::string(config) + "/gunes-hesap";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.config/gunes-hesap";
}

std::string MakerFilePath() { return DefaultSettingsFolder() + "/" + std::string(kMakerFileName); }

MakerBanner::MakerBanner(Maker maker, std::optional<FileProblem> problem)
    : maker(std::move(maker)), problem(std::move(problem)) {}
MakerBanner::~MakerBanner() = default;

MakerBanner LoadMaker(const std::string& path) {
  MakerBanner banner{BuiltInMaker(), std::nullopt};
  auto bytes = ReadSmallFile(path, kMaxFieldsFileBytes);
  if (auto* problem = std::get_if<FileProblem>(&bytes)) {
    // A missing file is recognised by its English text and leaves no problem; any other read
    // failure is kept, and the build's texts stay.
    if (problem->english != "no such file.") banner.problem = std::move(*problem);
    return banner;
  }
  auto read = ParseFieldsFile(std::get<std::string>(bytes), kMakerKeys);
  if (auto* problem = std::get_if<FileProblem>(&read)) {
    banner.problem = std::move(*problem);
    return banner;
  }
  auto& values = std::get<std::vector<std::optional<std::string>>>(read);
  // The pointers follow kMakerKeys' order, so values[i] goes into the matching member.
  std::string* const texts[] = {&banner.maker.name, &banner.maker.address, &banner.maker.phone, &banner.maker.fax,
                                &banner.maker.email};
  for (std::size_t i = 0; i < kMakerKeys.size(); ++i)
    if (values[i]) *texts[i] = std::move(*values[i]);
  return banner;
}

}  // namespace gh::session
