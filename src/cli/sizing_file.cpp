/*
 * Reads, writes and checks sizing files. A sizing file has a first line holding the magic word and
 * the format version, then "name = "text"" lines for a fixed set of fields, each tied to a sheet
 * cell. ParseSizingFile, reached through LoadSizingFile for a path, checks the bytes line by line
 * and then resolves the list fields to item positions. FormatSizingFile writes the same format
 * back, SheetInputs gathers a SizingFile from a sheet, and EnterSizing replays one into an engine.
 * WriteFileAtomically replaces a file by way of a temporary file in the same folder. Problems come
 * back as FileProblem values carrying a Turkish message, the line (0 for the file as a whole) and
 * the field's name.
 */
#include "cli/sizing_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "cli/names.hpp"
#include "sheet/report.hpp"
#include "sheet/text.hpp"

namespace gh::cli {

namespace {

// The fields, in the order the file is written.
constexpr std::size_t kModel = 0, kCity = 1, kPersons = 2, kLitres = 3, kTemp = 4,
                      kFirstOccupancy = 5, kMonth = kFirstOccupancy + kMonths,
                      kDistrictProvince = kMonth + 1, kDistrict = kMonth + 2,
                      kFieldCount = kMonth + 3;

struct Field {
  std::string name;
  CellId cell;
};

const std::array<Field, kFieldCount>& Fields() {
  // Built once, on the first call. Both district fields are tied to cell::District: the province
  // is found among that list's headers.
  static const std::array<Field, kFieldCount> fields = [] {
    std::array<Field, kFieldCount> f;
    f[kModel] = {"model", cell::CollectorType};
    f[kCity] = {"city", cell::City};
    f[kPersons] = {"persons", cell::Persons};
    f[kLitres] = {"litres", cell::UnitConsumption};
    f[kTemp] = {"temp", cell::DesiredTemp};
    // Months count from 1, matching col::Occupancy, while field names run "occupancy.1" and up
    // from kFirstOccupancy.
    for (int m = 1; m <= kMonths; ++m)
      f[kFirstOccupancy + static_cast<std::size_t>(m - 1)] = {"occupancy." + std::to_string(m),
                                                              col::Occupancy[m]};
    f[kMonth] = {"month", cell::DesignMonth};
    f[kDistrictProvince] = {"district-province", cell::District};
    f[kDistrict] = {"district", cell::District};
    return f;
  }();
  return fields;
}

// Between double quotes; built piece by piece (GCC 12 at -O3 warns falsely
// about the one-expression form).
std::string Quote(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

// "Satır 3, "city" alanı (ŞEHİR): "
std::string Where(std::size_t line, std::size_t field) {
  const Field& f = Fields()[field];
  std::string where;
  // A line of 0 means the file as a whole, and then no "Satır" part is written.
  if (line > 0) where = "Satır " + std::to_string(line) + ", ";
  where += Quote(f.name) + " alanı (" + CellTitle(f.cell) + "): ";
  return where;
}

// The default kFieldCount stands for no field, which leaves p.field empty.
FileProblem Problem(std::size_t line, std::string message, std::size_t field = kFieldCount) {
  FileProblem p;
  p.line = line;
  if (field < kFieldCount) p.field = Fields()[field].name;
  p.message = std::move(message);
  return p;
}

FileProblem AtLine(std::size_t line, std::string_view what) {
  return Problem(line, "Satır " + std::to_string(line) + ": " + std::string(what));
}

// Writes a quoted value that ReadFileText reads back unchanged. A quote and a backslash are
// escaped, tab, LF and CR become \t, \n and \r, and other control bytes and 0x7F become \xNN with
// upper-case hex, so 0x1B is written "\x1B". Bytes from 0x80 up pass through as they are, which
// keeps UTF-8 text readable.
void AppendFileText(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '"';
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xf];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The text of a value written as "TEXT" into `text`; on a fault, false with
// what is wrong in `fault`.
bool ReadFileText(std::string_view value, std::string& text, std::string& fault) {
  const auto wrong = [&](std::string what) {
    fault = std::move(what);
    return false;
  };
  // The value must start with a double quote. Surrounding blanks have already been trimmed by the
  // caller.
  if (value.empty() || value.front() != '"') return wrong("metin çift tırnak içinde olmalı");
  std::size_t i = 1;
  for (;; ++i) {
    if (i == value.size()) return wrong("metni kapatan çift tırnak yok");
    const char ch = value[i];
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"') break;
    // Raw control bytes are refused, so a value always stays on its one line and reads back
    // exactly as written.
    if (byte < 0x20 || byte == 0x7f)
      return wrong(R"(metinde bir denetim karakteri var; \t, \n, \r ya da \xNN olarak yazılmalı)");
    if (ch != '\\') {
      text += ch;
      continue;
    }
    if (++i == value.size()) return wrong("metni kapatan çift tırnak yok");
    switch (value[i]) {
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      case 't': text += '\t'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 'x': {
        const int high = i + 1 < value.size() ? HexDigit(value[i + 1]) : -1;
        const int low = i + 2 < value.size() ? HexDigit(value[i + 2]) : -1;
        // The first digit must be 0 to 7, so \x yields only bytes 00 to 7F. Bytes above that must
        // be written as UTF-8 text, which the line check has already validated. For example,
        // "\x41" gives 'A'.
        if (high < 0 || low < 0 || high > 7)
          return wrong(R"(\x ardından 00 ile 7F arası iki onaltılık rakam gelmeli)");
        text += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        // The message quotes the backslash together with the whole code point after it, so a
        // multi-byte letter is never shown cut in half.
        return wrong("bilinmeyen kaçış dizisi " + Quoted(value.substr(i - 1, 1 + SequenceLength(value.substr(i)))));
    }
  }
  // Only blanks may follow the closing quote.
  if (!TrimBlanks(value.substr(i + 1)).empty()) return wrong("kapanan çift tırnaktan sonra başka bir şey var");
  return true;
}

// Positions of the province headers of the District list, and their texts.
struct Provinces {
  std::vector<std::size_t> positions;
  std::vector<std::string_view> texts;
};
const Provinces& DistrictHeaders() {
  // A province header is an item whose DistrictProvince is itself. Their positions and texts are
  // kept in step and computed once.
  static const Provinces provinces = [] {
    Provinces p;
    const auto items = Info(cell::District).items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (DistrictProvince(i) != i) continue;
      p.positions.push_back(i);
      p.texts.push_back(items[i]);
    }
    return p;
  }();
  return provinces;
}

std::string ListName(CellId list) { return Words(Info(list).label); }

// The one item of `list` named by `text`, or the problem.
std::variant<std::size_t, FileProblem> FindItem(CellId list, std::string_view text, std::size_t line,
                                                std::size_t field) {
  const auto items = Info(list).items;
  // Exactly one match is needed. No match means the text is not in the list, and several matches
  // ask for the province field to tell them apart.
  const std::vector<std::size_t> named = ItemsNamed(items, text);
  if (named.size() == 1) return named.front();
  if (named.empty())
    return Problem(line, Where(line, field) + Quoted(text) + " " + ListName(list) + " listesinde yok.", field);
  return Problem(line,
                 Where(line, field) + Quoted(text) + " " + ListName(list) +
                     " listesinde birden çok yerde var; " + Quote(Fields()[kDistrictProvince].name) +
                     " alanına ilini yazın.",
                 field);
}

// The district item, looked up under its province when the file names one.
std::variant<std::size_t, FileProblem> FindDistrict(std::string_view province, std::size_t provinceLine,
                                                    std::string_view district, std::size_t line) {
  // Without a province, the district is looked up in the whole list.
  if (province.empty()) return FindItem(cell::District, district, line, kDistrict);
  const Provinces& headers = DistrictHeaders();
  const std::vector<std::size_t> named = ItemsNamed(headers.texts, province);
  if (named.size() != 1)
    return Problem(provinceLine,
                   Where(provinceLine, kDistrictProvince) + Quoted(province) + " " +
                       ListName(cell::District) + " listesinde bir il değil.",
                   kDistrictProvince);
  const std::size_t header = headers.positions[named.front()];
  const auto items = Info(cell::District).items;
  // A province's block is its header plus the items that directly follow it and belong to it.
  std::size_t end = header + 1;
  while (end < items.size() && DistrictProvince(end) == header) ++end;
  // The search starts at the header itself, and the index found is offset by the header. With the
  // header at 40 and a match at 3 within the block, the result is item 43.
  const std::vector<std::size_t> inBlock = ItemsNamed(items.subspan(header, end - header), district);
  if (inBlock.size() == 1) return header + inBlock.front();
  return Problem(line,
                 Where(line, kDistrict) + Quoted(district) + ", " + Quoted(TrimBlanks(items[header])) +
                     (inBlock.empty() ? " ilinin altında yok." : " ilinin altında birden çok kez var."),
                 kDistrict);
}

}  // namespace

SizingInputs SizingFile::Inputs() const {
  SizingInputs inputs;
  inputs.model = model;
  inputs.city = city;
  // Text equal to the cell's start text counts as not typed and becomes nullopt.
  const auto typed = [](const std::string& text, CellId cell) -> std::optional<std::string_view> {
    if (text == Info(cell).startText) return std::nullopt;
    return std::string_view(text);
  };
  inputs.persons = typed(persons, cell::Persons);
  inputs.litres = typed(litres, cell::UnitConsumption);
  inputs.temp = typed(temp, cell::DesiredTemp);
  for (int m = 1; m <= kMonths; ++m) {
    const auto k = static_cast<std::size_t>(m - 1);
    inputs.occupancy[k] = typed(occupancy[k], col::Occupancy[m]);
  }
  inputs.month = month;
  inputs.district = district;
  return inputs;
}

std::variant<SizingFile, FileProblem> ParseSizingFile(std::string_view bytes) {
  // The size is checked before anything is read, so an oversized input is refused whole.
  if (bytes.size() > kMaxSizingFileBytes)
    return Problem(0, "Dosya çok büyük (" + std::to_string(bytes.size()) +
                          " bayt); bir boyutlandırma dosyası en çok " +
                          std::to_string(kMaxSizingFileBytes) + " bayt olabilir.");
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // a byte order mark

  std::array<std::optional<std::string>, kFieldCount> values;
  std::array<std::size_t, kFieldCount> lines{};
  std::size_t line = 0;
  std::string_view rest = bytes;
  bool sawVersion = false;
  while (!rest.empty() || !sawVersion) {
    ++line;
    const std::size_t end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (const std::size_t bad = FirstInvalidByte(text); bad != std::string_view::npos)
      return AtLine(line, "dosya UTF-8 metin değil (satırın " + std::to_string(bad + 1) + ". baytı).");

    if (!sawVersion) {
      sawVersion = true;
      const std::string expected = std::string(kSizingFileMagic) + " " + std::to_string(kSizingFileVersion);
      // The first line must start with the magic word and either end there or go on with a space,
      // so a longer word that merely starts the same way is refused.
      if (!text.starts_with(kSizingFileMagic) ||
          (text.size() > kSizingFileMagic.size() && text[kSizingFileMagic.size()] != ' '))
        return AtLine(line, "bu bir gunes-hesap boyutlandırma dosyası değil (ilk satır " + Quote(expected) +
                                " olmalı).");
      const std::string_view version = TrimBlanks(text.substr(kSizingFileMagic.size()));
      std::uint64_t number = 0;
      if (!ReadDigits(version, number))
        return AtLine(line, "dosya biçiminin sürümü " + Quoted(version) + " okunamadı (" + Quote(expected) +
                                " olmalı).");
      if (number != static_cast<std::uint64_t>(kSizingFileVersion))
        return AtLine(line, "dosya biçiminin sürümü " + std::string(version) +
                                "; bu program yalnız sürüm " + std::to_string(kSizingFileVersion) +
                                " dosyalarını açabilir.");
      continue;
    }

    const std::string_view trimmed = TrimBlanks(text);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    // The first '=' ends the name, so an '=' inside the quoted value is kept.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
      return AtLine(line, "bu satır bir alan değil; alanlar ALAN = \"METİN\" biçiminde yazılır.");
    const std::string_view name = TrimBlanks(text.substr(0, equals));
    std::size_t field = 0;
    while (field < kFieldCount && Fields()[field].name != name) ++field;
    if (field == kFieldCount) return AtLine(line, "bilinmeyen alan " + Quoted(name) + ".");
    // A repeated field is refused, and the message names the line where it was first given.
    if (values[field])
      return Problem(line,
                     Where(line, field) + "alan ikinci kez verilmiş (ilki satır " + std::to_string(lines[field]) +
                         ").",
                     field);
    std::string value, fault;
    if (!ReadFileText(TrimBlanks(text.substr(equals + 1)), value, fault))
      return Problem(line, Where(line, field) + fault + ".", field);
    if (CodePointCount(value, kMaxCellText + 1) > kMaxCellText)
      return Problem(line,
                     Where(line, field) + "metin " + std::to_string(kMaxCellText) + " karakterden uzun.",
                     field);
    values[field] = std::move(value);
    lines[field] = line;
  }

  std::vector<std::size_t> missing;
  for (std::size_t f = 0; f < kFieldCount; ++f)
    if (!values[f]) missing.push_back(f);
  // One missing field is named together with its cell's title. Several missing fields are listed
  // by name, and the problem is tied to the first of them.
  if (missing.size() == 1) {
    const Field& f = Fields()[missing.front()];
    return Problem(0, Quote(f.name) + " alanı (" + CellTitle(f.cell) + ") eksik.", missing.front());
  }
  if (!missing.empty()) {
    std::string list;
    for (const std::size_t f : missing) list += (list.empty() ? "" : ", ") + Quote(Fields()[f].name);
    return Problem(0, "Eksik alanlar: " + list + ".", missing.front());
  }

  SizingFile file;
  const auto item = [&](std::size_t field, std::optional<std::size_t>& out) -> std::optional<FileProblem> {
    // An empty text means no item is chosen and leaves the position empty.
    if (values[field]->empty()) return std::nullopt;
    auto found = FindItem(Fields()[field].cell, *values[field], lines[field], field);
    if (auto* problem = std::get_if<FileProblem>(&found)) return std::move(*problem);
    out = std::get<std::size_t>(found);
    return std::nullopt;
  };
  // Lists are resolved in the order model, city, month, district, and the first problem found is
  // the one returned.
  if (auto p = item(kModel, file.model)) return *p;
  if (auto p = item(kCity, file.city)) return *p;
  if (auto p = item(kMonth, file.month)) return *p;
  // The district is looked up under its province when the file gives one, so a district name used
  // by several provinces can still be read.
  if (!values[kDistrict]->empty()) {
    auto found = FindDistrict(*values[kDistrictProvince], lines[kDistrictProvince], *values[kDistrict],
                              lines[kDistrict]);
    if (auto* problem = std::get_if<FileProblem>(&found)) return std::move(*problem);
    file.district = std::get<std::size_t>(found);
  }
  file.persons = std::move(*values[kPersons]);
  file.litres = std::move(*values[kLitres]);
  file.temp = std::move(*values[kTemp]);
  for (std::size_t m = 0; m < kMonths; ++m) file.occupancy[m] = std::move(*values[kFirstOccupancy + m]);
  return file;
}

std::string FormatSizingFile(const SizingFile& file) {
  std::array<std::string_view, kFieldCount> texts;
  const auto item = [](CellId list, const std::optional<std::size_t>& position) {
    return position ? Info(list).items[*position] : std::string_view();
  };
  texts[kModel] = item(cell::CollectorType, file.model);
  texts[kCity] = item(cell::City, file.city);
  texts[kPersons] = file.persons;
  texts[kLitres] = file.litres;
  texts[kTemp] = file.temp;
  for (std::size_t m = 0; m < kMonths; ++m) texts[kFirstOccupancy + m] = file.occupancy[m];
  texts[kMonth] = item(cell::DesignMonth, file.month);
  // The province written is the district's own header, which lets ParseSizingFile find the
  // district again even when its name repeats in the list.
  texts[kDistrictProvince] =
      file.district ? Info(cell::District).items[DistrictProvince(*file.district)] : std::string_view();
  texts[kDistrict] = item(cell::District, file.district);

  std::string out(kSizingFileMagic);
  out += ' ';
  out += std::to_string(kSizingFileVersion);
  // The comment line is skipped on reading. It tells readers that results are not stored.
  out += "\n# Güneş Hesap boyutlandırması: yalnız girişler; sonuçlar dosya açılınca yeniden hesaplanır.\n";
  for (std::size_t f = 0; f < kFieldCount; ++f) {
    out += Fields()[f].name;
    out += " = ";
    AppendFileText(out, texts[f]);
    out += '\n';
  }
  return out;
}

std::variant<SizingFile, FileProblem> SheetInputs(const Sheet& sheet) {
  SizingFile file;
  // A list cell's text either is empty, meaning nothing is chosen, or must be exactly the selected
  // item's text. Anything else was typed by hand and cannot be stored as a position.
  for (const CellId list : kListCells) {
    const std::string& text = sheet.Text(list);
    const int selected = sheet.Selected(list);
    std::optional<std::size_t> position;
    if (!text.empty()) {
      const auto items = Info(list).items;
      if (selected < 0 || items[static_cast<std::size_t>(selected)] != text)
        return Problem(0, Quote(ListName(list)) + " kutusundaki " + Quoted(text) +
                              " listeden seçilmiş bir öğe değil. Kaydetmek için listeden bir öğe seçin "
                              "ya da kutuyu boşaltın.");
      position = static_cast<std::size_t>(selected);
    }
    if (list == cell::CollectorType) file.model = position;
    if (list == cell::City) file.city = position;
    if (list == cell::DesignMonth) file.month = position;
    if (list == cell::District) file.district = position;
  }
  const auto typed = [&](CellId cell, std::string& out) -> std::optional<FileProblem> {
    const std::string& text = sheet.Text(cell);
    // Text with invalid UTF-8 or more than kMaxCellText code points is refused, so every saved
    // file can be read back by ParseSizingFile.
    if (FirstInvalidByte(text) != std::string_view::npos ||
        CodePointCount(text, kMaxCellText + 1) > kMaxCellText)
      return Problem(0, Quote(CellTitle(cell)) + " kutusundaki metin " + std::to_string(kMaxCellText) +
                            " karakterden uzun; kaydedilemez.");
    out = text;
    return std::nullopt;
  };
  if (auto p = typed(cell::Persons, file.persons)) return *p;
  if (auto p = typed(cell::UnitConsumption, file.litres)) return *p;
  if (auto p = typed(cell::DesiredTemp, file.temp)) return *p;
  for (int m = 1; m <= kMonths; ++m)
    if (auto p = typed(col::Occupancy[m], file.occupancy[static_cast<std::size_t>(m - 1)])) return *p;
  return file;
}

// Restart and then Activate bring the engine to a fresh, active sheet before the file's inputs are
// replayed as actions. The scratch string is passed to each Perform call.
void EnterSizing(Engine& engine, const SizingFile& file) {
  engine.Restart();
  engine.Activate();
  std::string scratch;
  for (const Action& action : FillActions(file.Inputs())) Perform(engine, action, scratch);
}

std::string FileErrorText(int error) {
  // Common errors get Turkish texts, and any other error falls back to strerror.
  switch (error) {
    case ENOENT: return "böyle bir dosya ya da klasör yok";
    case EACCES:
    case EPERM: return "izin yok";
    case ENOSPC: return "diskte yer yok";
    case EDQUOT: return "disk kotası doldu";
    case EROFS: return "dosya sistemi salt okunur";
    case EISDIR: return "bu bir klasör";
    case ENOTDIR: return "yoldaki bir ad klasör değil";
    case EFBIG: return "dosya boyutu sınırı aşıldı";
    case EIO: return "giriş/çıkış hatası";
    case ENAMETOOLONG: return "dosya adı çok uzun";
    default: return std::strerror(error);
  }
}

std::variant<SizingFile, FileProblem> LoadSizingFile(const std::string& path) {
  // O_NONBLOCK: opening a named pipe does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    // A missing file and a lack of permission get messages of their own, without the error text.
    if (error == ENOENT) return Problem(0, "Dosya bulunamadı.");
    if (error == EACCES || error == EPERM) return Problem(0, "Dosyayı okuma izni yok.");
    return Problem(0, "Dosya açılamadı: " + FileErrorText(error) + ".");
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Problem(0, "Dosya okunamadı: " + FileErrorText(errno) + ".");
  if (S_ISDIR(st.st_mode)) return Problem(0, "Bu bir klasör, dosya değil.");
  // Only regular files are read, so devices, pipes and sockets are refused before any read.
  if (!S_ISREG(st.st_mode)) return Problem(0, "Bu sıradan bir dosya değil (bir aygıt, boru ya da soket).");
  if (static_cast<std::uint64_t>(st.st_size) > kMaxSizingFileBytes)
    return Problem(0, "Dosya çok büyük (" + std::to_string(st.st_size) +
                          " bayt); bir boyutlandırma dosyası en çok " +
                          std::to_string(kMaxSizingFileBytes) + " bayt olabilir.");
  std::string bytes;
  char buffer[1 << 14];
  // One byte past the limit shows a file that grew since fstat.
  while (bytes.size() <= kMaxSizingFileBytes) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Problem(0, "Dosya okunamadı: " + FileErrorText(errno) + ".");
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return ParseSizingFile(bytes);
}

// Returns the reason the file could not be written, or nothing once the new bytes are in place.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
  // Through a symbolic link the file it points to is replaced; the link stays.
  std::string target = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  // An existing file keeps its permission bits. A new file gets 0666 minus the umask, which can
  // only be read by setting it and putting it back.
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return FileErrorText(EISDIR);
  mode_t mode = 0;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  const std::size_t slash = target.rfind('/');
  // "/x" gives the folder "/", "a/x" gives "a", and "x" gives ".". The temporary file ".x.XXXXXX"
  // sits in that same folder, so the rename stays within one file system.
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + (slash == 0 ? 1 : 0));
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = (folder == "/" ? "" : folder) + "/." + base + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return FileErrorText(errno);

  const auto fail = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return FileErrorText(error);
  };
  // mkostemp creates the file readable by its owner only, so the chosen mode is set before any
  // byte is written.
  if (::fchmod(fd, mode) != 0) return fail(errno);
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t put = ::write(fd, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return fail(errno);
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
  // The bytes reach the disk before the rename, so the name never points to a partly written file.
  // On every failure the temporary file is removed.
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return FileErrorText(error);
  }
  // rename swaps in the new file under the target's name in one step, replacing any old file.
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return FileErrorText(error);
  }
  return std::nullopt;
}

}  // namespace gh::cli
