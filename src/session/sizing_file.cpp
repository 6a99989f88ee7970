/*
 * Reads and writes sizing files. A file is a first line holding the magic word and the format
 * version, then one NAME = "TEXT" line per field, with blank lines and whole-line # comments
 * allowed. The field table has one entry per input row plus a "district-province" field placed
 * just before the district, and the optional economic fields follow it. ParseSizingFile checks
 * each line and collects the raw texts, then requires every input field and turns the list texts
 * into item indices. FormatSizingFile and SheetInputs go the other way, from a SizingFile or a
 * sheet. Every problem carries a Turkish and an English text, and many also carry the line and the
 * field name.
 */
#include "session/sizing_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "data/districts.hpp"
#include "session/file_writer.hpp"
#include "session/names.hpp"
#include "sheet/report.hpp"
#include "sheet/text.hpp"

namespace gh::session {

namespace {

// The fields, in the order the file is written: the inputs, and before the
// district the province under whose header it stands; then the optional
// economic and quote inputs (kEconomicInputs).
constexpr std::size_t kDistrictRow = kInputCount - 1;
// The province field takes the district row's index and the district moves up by one. With N
// inputs the district row is N-1, the province field is N-1, the district field is N and there are
// N+1 fields.
constexpr std::size_t kDistrictProvince = kDistrictRow, kDistrict = kDistrictRow + 1,
                      kFieldCount = kInputCount + 1;
// The economic fields follow the input fields. kAllFieldCount is also the "no field" value that
// Problem takes by default.
constexpr std::size_t kAllFieldCount = kFieldCount + kEconomicInputCount;
// The shift in kFields and FieldOf only works because the district is the last input row.
static_assert(kInputs[kDistrictRow].cell == cell::District);

// The field of row `row` of kEconomicInputs.
constexpr std::size_t EconomicField(std::size_t row) { return kFieldCount + row; }

// A field's key in the file and the cell it feeds. Both the province field and the district field
// name cell::District.
struct Field {
  std::string_view name;
  CellId cell;
};

// Built at compile time. Rows before the district keep their index, the district row moves to the
// next index, and the province field fills the gap left behind.
constexpr std::array<Field, kFieldCount> kFields = [] {
  std::array<Field, kFieldCount> f{};
  for (std::size_t row = 0; row < kInputCount; ++row)
    f[row < kDistrictRow ? row : row + 1] = {kInputs[row].fileKey, kInputs[row].cell};
  f[kDistrictProvince] = {"district-province", cell::District};
  return f;
}();

// The field of an input row.
constexpr std::size_t FieldOf(std::size_t row) { return row < kDistrictRow ? row : row + 1; }

const std::array<Field, kFieldCount>& Fields() { return kFields; }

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

// A text in both languages of a FileProblem; a plain text (a name, a
// quoted value, a number) joins both as it is.
struct Both {
  std::string tr, en;
};

Both operator+(Both a, const Both& b) {
  a.tr += b.tr;
  a.en += b.en;
  return a;
}

Both operator+(Both a, std::string_view same) {
  a.tr += same;
  a.en += same;
  return a;
}

// The name of any field, the economic ones included.
std::string_view FieldName(std::size_t field) {
  // Indices from kFieldCount up index kEconomicInputs. The caller must pass an index below
  // kAllFieldCount.
  return field < kFieldCount ? Fields()[field].name : kEconomicInputs[field - kFieldCount].fileKey;
}

// "ŞEHİR" (the cell's caption, in both languages), or for an economic
// field its caption and its English name: "Yakıt fiyatı" / "fuel price".
Both FieldTitle(std::size_t field) {
  // An input's caption is the same in both languages, so it is joined into both.
  if (field < kFieldCount) return Both{} + CellTitle(Fields()[field].cell);
  const EconomicInputInfo& info = kEconomicInputs[field - kFieldCount];
  return {std::string(info.caption), std::string(info.english)};
}

// "Satır 3, "city" alanı (ŞEHİR): " / "line 3, field "city" (ŞEHİR): "
Both Where(std::size_t line, std::size_t field) {
  Both where;
  if (line > 0) where = Both{"Satır ", "line "} + std::to_string(line) + ", ";
  return where + Both{"", "field "} + Quote(FieldName(field)) + Both{" alanı (", " ("} + FieldTitle(field) +
         "): ";
}

// With the default field, the problem names no field and p.field keeps its default.
FileProblem Problem(std::size_t line, Both message, std::size_t field = kAllFieldCount) {
  FileProblem p;
  p.line = line;
  if (field < kAllFieldCount) p.field = FieldName(field);
  p.message = std::move(message.tr);
  p.english = std::move(message.en);
  return p;
}

// Used for problems of the line as a whole, before or without a known field.
FileProblem AtLine(std::size_t line, const Both& what) {
  return Problem(line, Both{"Satır ", "line "} + std::to_string(line) + ": " + what);
}

// Writes the text between double quotes. The quote, the backslash, tab, newline and carriage
// return get named escapes. Any other control byte and DEL become \x with two upper-case hex
// digits, so 0x1B becomes \x1B. Bytes from 0x80 up, which are UTF-8, pass through unchanged, which
// ReadFileText accepts back.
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

// Accepts both letter cases. Returns -1 for a character that is no hex digit.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// The text of a value written as "TEXT" into `text`; on a fault, false with
// what is wrong in `fault`.
bool ReadFileText(std::string_view value, std::string& text, Both& fault) {
  // Every failure sets fault and returns false, so callers test only the result. Decoded
  // characters are appended to `text`.
  const auto wrong = [&](Both what) {
    fault = std::move(what);
    return false;
  };
  const Both kNotClosed{"metni kapatan çift tırnak yok", "no double quote closes the text"};
  if (value.empty() || value.front() != '"')
    return wrong({"metin çift tırnak içinde olmalı", "the text must stand between double quotes"});
  std::size_t i = 1;
  for (;; ++i) {
    // Running off the end before an unescaped quote means the text never closes.
    if (i == value.size()) return wrong(kNotClosed);
    const char ch = value[i];
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '"') break;
    // A raw control byte is refused. It has to be written escaped, as AppendFileText does.
    if (byte < 0x20 || byte == 0x7f)
      return wrong({R"(metinde bir denetim karakteri var; \t, \n, \r ya da \xNN olarak yazılmalı)",
                    R"(the text holds a control character; write it as \t, \n, \r or \xNN)"});
    if (ch != '\\') {
      text += ch;
      continue;
    }
    // A backslash as the last byte leaves the text unclosed as well.
    if (++i == value.size()) return wrong(kNotClosed);
    switch (value[i]) {
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      case 't': text += '\t'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 'x': {
        const int high = i + 1 < value.size() ? HexDigit(value[i + 1]) : -1;
        const int low = i + 2 < value.size() ? HexDigit(value[i + 2]) : -1;
        // high > 7 limits \x to 00..7F, so an escape can never produce a single non-ASCII byte.
        // \x7F is accepted and \x80 is refused.
        if (high < 0 || low < 0 || high > 7)
          return wrong({R"(\x ardından 00 ile 7F arası iki onaltılık rakam gelmeli)",
                        R"(\x must be followed by two hexadecimal digits from 00 to 7F)"});
        // For example \x1B gives 1*16+11 = 27. The index then skips the two digits, and the loop's
        // ++i moves past the second one.
        text += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        // The quoted sequence is the backslash plus the run at i, as long as SequenceLength gives
        // for it.
        return wrong(Both{"bilinmeyen kaçış dizisi ", "unknown escape sequence "} +
                     Quoted(value.substr(i - 1, 1 + SequenceLength(value.substr(i)))));
    }
  }
  // After the loop, i is at the closing quote. Only blanks may follow it.
  if (!TrimBlanks(value.substr(i + 1)).empty())
    return wrong({"kapanan çift tırnaktan sonra başka bir şey var", "something follows the closing double quote"});
  return true;
}

std::string ListName(CellId list) { return Words(Info(list).label); }

FileProblem TooLarge(std::uint64_t bytes, std::size_t limit = kMaxSizingFileBytes) {
  const bool sizing = limit == kMaxSizingFileBytes;
  return Problem(0, Both{"Dosya çok büyük (", "the file is too large ("} + std::to_string(bytes) +
                        (sizing ? Both{" bayt); bir boyutlandırma dosyası en çok ", " bytes); a sizing file holds at most "}
                                : Both{" bayt); bu dosya en çok ", " bytes); this file holds at most "}) +
                        std::to_string(limit) + Both{" bayt olabilir.", " bytes."});
}

// The item `found` names, or the problem.
std::variant<std::size_t, FileProblem> Found(const ItemLookup& found, std::string_view text, std::size_t line,
                                             std::size_t field, std::size_t provinceLine) {
  using Outcome = ItemLookup::Outcome;
  // Turns a lookup into its item or a problem. Problems with the place go on the district's line.
  // Problems with the province go on the province field's line and name that field.
  const CellId list = Fields()[field].cell;
  switch (found.outcome) {
    case Outcome::Found:
      return found.item;
    case Outcome::NoItem:
      return Problem(line,
                     Where(line, field) + Quoted(text) + Both{" ", " is not in the "} + ListName(list) +
                         Both{" listesinde yok.", " list."},
                     field);
    // The suggested way out of an ambiguous place is to give its province in the
    // "district-province" field.
    case Outcome::Ambiguous:
      return Problem(line,
                     Where(line, field) + Quoted(text) + Both{" ", " stands more than once in the "} +
                         ListName(list) +
                         Both{" listesinde birden çok yerde var; ", " list; write its province in the "} +
                         Quote(Fields()[kDistrictProvince].name) + Both{" alanına ilini yazın.", " field."},
                     field);
    case Outcome::NoProvince:
    case Outcome::AmbiguousProvince:
      return Problem(provinceLine,
                     Where(provinceLine, kDistrictProvince) + Quoted(found.province) +
                         Both{" ", " is not a province in the "} + ListName(cell::District) +
                         Both{" listesinde bir il değil.", " list."},
                     kDistrictProvince);
    case Outcome::NotInProvince:
    case Outcome::AmbiguousInProvince:
      break;
  }
  // For the two province-scoped outcomes, the problem names the province by its own item in the
  // district list, with its blanks trimmed.
  const auto items = Info(cell::District).items;
  return Problem(line,
                 Where(line, kDistrict) + Quoted(found.place) +
                     (found.outcome == Outcome::NotInProvince
                          ? Both{", ", " is not under the province "}
                          : Both{", ", " stands more than once under the province "}) +
                     Quoted(TrimBlanks(items[found.provinceItem])) +
                     (found.outcome == Outcome::NotInProvince ? Both{" ilinin altında yok.", "."}
                                                              : Both{" ilinin altında birden çok kez var.", "."}),
                 kDistrict);
}

// Shared by the fstat and read failures.
FileProblem Unreadable(int error) {
  return Problem(0, {"Dosya okunamadı: " + FileErrorText(error) + ".",
                     "the file could not be read: " + FileErrorText(error, Language::English) + "."});
}

}  // namespace

// Maps an input row to the SizingFile member that holds its item, chosen by the row's cell. Any
// list cell other than the three named here maps to district.
std::optional<std::size_t>& SizingFile::Item(std::size_t row) {
  switch (kInputs[row].cell) {
    case cell::CollectorType: return model;
    case cell::City: return city;
    case cell::DesignMonth: return month;
    default: return district;
  }
}

// Text rows other than persons, litres and temperature are taken as occupancy cells. The month
// number (1–12) becomes an index from 0, so month 3 is occupancy[2].
std::string& SizingFile::Text(std::size_t row) {
  switch (kInputs[row].cell) {
    case cell::Persons: return persons;
    case cell::UnitConsumption: return litres;
    case cell::DesiredTemp: return temp;
    default: return occupancy[static_cast<std::size_t>(col::Occupancy.MonthOf(kInputs[row].cell) - 1)];
  }
}

// The const overloads reuse the non-const ones. Those only pick a member reference and change
// nothing.
const std::optional<std::size_t>& SizingFile::Item(std::size_t row) const {
  return const_cast<SizingFile&>(*this).Item(row);
}

const std::string& SizingFile::Text(std::size_t row) const { return const_cast<SizingFile&>(*this).Text(row); }

// List rows are copied as they are, so a row with no item stays without one. A text row is set
// only when it differs from the cell's start text, so entering it leaves that box untouched.
SizingInputs SizingFile::Inputs() const {
  SizingInputs inputs;
  for (std::size_t row = 0; row < kInputCount; ++row) {
    if (kInputs[row].kind == InputKind::List) {
      inputs.items[row] = Item(row);
    } else if (const std::string& text = Text(row); text != Info(kInputs[row].cell).startText) {
      inputs.texts[row] = text;  // an untouched box is left alone
    }
  }
  return inputs;
}

std::variant<SizingFile, FileProblem> ParseSizingFile(std::string_view bytes) {
  // The size is checked before anything is scanned. A UTF-8 byte order mark is dropped so that the
  // first line starts with the magic word.
  if (bytes.size() > kMaxSizingFileBytes) return TooLarge(bytes.size());
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // a byte order mark

  // A value stays empty until its field is seen. `lines` keeps the line of each field for
  // duplicate messages and for the lookup problems later on.
  std::array<std::optional<std::string>, kAllFieldCount> values;
  std::array<std::size_t, kAllFieldCount> lines{};
  std::size_t line = 0;
  std::string_view rest = bytes;
  bool sawVersion = false;
  // The !sawVersion test makes even empty input go through the first-line check, so it is refused
  // rather than read as a file with no fields.
  while (!rest.empty() || !sawVersion) {
    ++line;
    const std::size_t end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    // The last line may lack a newline. A final newline empties rest, so no phantom empty line
    // follows.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // Allows CRLF line ends.
    if (text.ends_with('\r')) text.remove_suffix(1);
    // The offset is reported from 1, so the first byte of a line is byte 1.
    if (const std::size_t bad = FirstInvalidByte(text); bad != std::string_view::npos)
      return AtLine(line, Both{"dosya UTF-8 metin değil (satırın ", "the file is not UTF-8 text (byte "} +
                              std::to_string(bad + 1) + Both{". baytı).", " of the line)."});

    if (!sawVersion) {
      sawVersion = true;
      const std::string expected = std::string(kSizingFileMagic) + " " + std::to_string(kSizingFileVersion);
      // The magic word must open the line and be followed by a space or by nothing. The magic word
      // with a letter right after it is refused.
      if (!text.starts_with(kSizingFileMagic) ||
          (text.size() > kSizingFileMagic.size() && text[kSizingFileMagic.size()] != ' '))
        return AtLine(line, Both{"bu bir gunes-hesap boyutlandırma dosyası değil (ilk satır ",
                                 "this is not a gunes-hesap sizing file (the first line must be "} +
                                Quote(expected) + Both{" olmalı).", ")."});
      const std::string_view version = TrimBlanks(text.substr(kSizingFileMagic.size()));
      std::uint64_t number = 0;
      if (!ReadDigits(version, number))
        return AtLine(line, Both{"dosya biçiminin sürümü ", "the file format's version "} + Quoted(version) +
                                Both{" okunamadı (", " cannot be read (it must be "} + Quote(expected) +
                                Both{" olmalı).", ")."});
      // Exactly kSizingFileVersion is accepted, both older and newer numbers are refused.
      if (number != static_cast<std::uint64_t>(kSizingFileVersion))
        return AtLine(line, Both{"dosya biçiminin sürümü ", "the file format's version is "} + version +
                                Both{"; bu program yalnız sürüm ", "; this program opens only version "} +
                                std::to_string(kSizingFileVersion) + Both{" dosyalarını açabilir.", " files."});
      continue;
    }

    const std::string_view trimmed = TrimBlanks(text);
    // A comment must take the whole line, after its leading blanks. A # after a value is not
    // treated as a comment.
    if (trimmed.empty() || trimmed.front() == '#') continue;
    // The first '=' splits name from value. Later '=' characters belong to the quoted value.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
      return AtLine(line, {"bu satır bir alan değil; alanlar ALAN = \"METİN\" biçiminde yazılır.",
                           "this line is not a field; a field is written as NAME = \"TEXT\"."});
    const std::string_view name = TrimBlanks(text.substr(0, equals));
    std::size_t field = 0;
    while (field < kAllFieldCount && FieldName(field) != name) ++field;
    if (field == kAllFieldCount) return AtLine(line, Both{"bilinmeyen alan ", "unknown field "} + Quoted(name) + ".");
    if (values[field])
      return Problem(line,
                     Where(line, field) +
                         Both{"alan ikinci kez verilmiş (ilki satır ", "the field is given twice (first on line "} +
                         std::to_string(lines[field]) + ").",
                     field);
    std::string value;
    Both fault;
    if (!ReadFileText(TrimBlanks(text.substr(equals + 1)), value, fault))
      return Problem(line, Where(line, field) + fault + ".", field);
    // The count is asked to go at most to one past the limit, which is enough to tell a text that
    // is too long.
    if (CodePointCount(value, kMaxCellText + 1) > kMaxCellText)
      return Problem(line,
                     Where(line, field) + Both{"metin ", "the text is longer than "} +
                         std::to_string(kMaxCellText) + Both{" karakterden uzun.", " characters."},
                     field);
    // The fuel must name one; the economic numbers are kept as typed and
    // judged where they are used.
    if (field == EconomicField(econ::Fuel) && !value.empty() && !FuelNamed(value))
      return Problem(line,
                     Where(line, field) + Quoted(value) +
                         Both{" bilinmiyor; Doğalgaz, Elektrik ya da LPG olmalı.",
                              " is unknown; it is dogalgaz, elektrik or lpg."},
                     field);
    // Economic numbers other than the fuel are stored as typed. Checking them is left to where
    // they are used.
    values[field] = std::move(value);
    lines[field] = line;
  }

  // Only the input fields, the province included, are required; the economic ones may be absent.
  // One missing field gets a message with its caption, several get a list of names, and the
  // problem names the first of them.
  std::vector<std::size_t> missing;
  for (std::size_t f = 0; f < kFieldCount; ++f)
    if (!values[f]) missing.push_back(f);
  if (missing.size() == 1) {
    const Field& f = Fields()[missing.front()];
    return Problem(0,
                   Both{"", "field "} + Quote(f.name) + Both{" alanı (", " ("} + CellTitle(f.cell) +
                       Both{") eksik.", ") is missing."},
                   missing.front());
  }
  if (!missing.empty()) {
    std::string list;
    for (const std::size_t f : missing) list += (list.empty() ? "" : ", ") + Quote(Fields()[f].name);
    return Problem(0, Both{"Eksik alanlar: ", "missing fields: "} + list + ".", missing.front());
  }

  // Text rows are taken as written. An empty list text leaves the row without an item instead of
  // being looked up.
  SizingFile file;
  for (std::size_t row = 0; row < kInputCount; ++row) {
    const std::size_t field = FieldOf(row);
    if (kInputs[row].kind != InputKind::List) {
      file.Text(row) = std::move(*values[field]);
      continue;
    }
    if (values[field]->empty()) continue;
    // The district is looked up under the province field's text, and the other lists by their own
    // text.
    const ItemLookup lookup = row == kDistrictRow ? FindPlace(*values[kDistrictProvince], *values[field])
                                                  : FindItem(kInputs[row].cell, *values[field]);
    auto found = Found(lookup, *values[field], lines[field], field, lines[kDistrictProvince]);
    if (auto* problem = std::get_if<FileProblem>(&found)) return std::move(*problem);
    file.Item(row) = std::get<std::size_t>(found);
  }
  // Economic fields absent from the file keep SizingFile's default texts.
  for (std::size_t row = 0; row < kEconomicInputCount; ++row)
    if (auto& value = values[EconomicField(row)]) file.economics.texts[row] = std::move(*value);
  return file;
}

// Every input field is written, even an empty one, so the file always passes the missing-field
// check. A list field is written as its item's text and as "" when it has none.
std::string FormatSizingFile(const SizingFile& file) {
  std::array<std::string_view, kFieldCount> texts;
  for (std::size_t row = 0; row < kInputCount; ++row) {
    const auto& item = file.Item(row);
    texts[FieldOf(row)] = kInputs[row].kind != InputKind::List ? std::string_view(file.Text(row))
                          : item ? Info(kInputs[row].cell).items[*item]
                                 : std::string_view();
  }
  // The province is derived from the chosen district's item, so the pair written always matches.
  // Without a district it is written empty.
  texts[kDistrictProvince] =
      file.district ? Info(cell::District).items[data::DistrictProvince(*file.district)] : std::string_view();

  std::string out(kSizingFileMagic);
  out += ' ';
  out += std::to_string(kSizingFileVersion);
  out += "\n# Güneş Hesap boyutlandırması: yalnız girişler; sonuçlar dosya açılınca yeniden hesaplanır.\n";
  for (std::size_t f = 0; f < kFieldCount; ++f) {
    out += Fields()[f].name;
    out += " = ";
    AppendFileText(out, texts[f]);
    out += '\n';
  }
  for (std::size_t row = 0; row < kEconomicInputCount; ++row) {
    const std::string& text = file.economics.texts[row];
    if (text.empty()) continue;  // a file without them stays as it was
    out += kEconomicInputs[row].fileKey;
    out += " = ";
    AppendFileText(out, text);
    out += '\n';
  }
  return out;
}

// A list box with text must hold exactly the text of its selected item. If "Ankar" was typed while
// "Ankara" stays selected, saving is refused. An empty box leaves the row without an item.
std::variant<SizingFile, FileProblem> SheetInputs(const Sheet& sheet) {
  SizingFile file;
  for (std::size_t row = 0; row < kInputCount; ++row) {
    const CellId list = kInputs[row].cell;
    const std::string& text = sheet.Text(list);
    if (kInputs[row].kind != InputKind::List || text.empty()) continue;
    const int selected = sheet.Selected(list);
    const auto items = Info(list).items;
    if (selected < 0 || items[static_cast<std::size_t>(selected)] != text)
      return Problem(0, Both{"", "the "} + Quote(ListName(list)) + Both{" kutusundaki ", " box holds "} +
                            Quoted(text) +
                            Both{" listeden seçilmiş bir öğe değil. Kaydetmek için listeden bir öğe seçin "
                                 "ya da kutuyu boşaltın.",
                                 ", which is not an item chosen from the list. To save, choose an item from the "
                                 "list or empty the box."});
    file.Item(row) = static_cast<std::size_t>(selected);
  }
  // Text boxes are copied as they stand, once the check below lets them through.
  for (std::size_t row = 0; row < kInputCount; ++row) {
    const CellId cell = kInputs[row].cell;
    const std::string& text = sheet.Text(cell);
    if (kInputs[row].kind == InputKind::List) continue;
    if (FirstInvalidByte(text) != std::string_view::npos || CodePointCount(text, kMaxCellText + 1) > kMaxCellText)
      return Problem(0, Both{"", "the text in the "} + Quote(CellTitle(cell)) +
                            Both{" kutusundaki metin ", " box is longer than "} + std::to_string(kMaxCellText) +
                            Both{" karakterden uzun; kaydedilemez.", " characters; it cannot be saved."});
    file.Text(row) = text;
  }
  return file;
}

// Goes through SizingFile::Inputs, so untouched boxes stay as they are.
void EnterSizing(Engine& engine, const SizingFile& file) { EnterSizing(engine, file.Inputs()); }

std::variant<std::string, FileProblem> ReadSmallFile(const std::string& path, std::size_t limit) {
  // O_NONBLOCK: opening a named pipe does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // ENOENT, EACCES and EPERM get their own messages, and other errors use the system's text.
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) return Problem(0, {"Dosya bulunamadı.", "no such file."});
    if (error == EACCES || error == EPERM)
      return Problem(0, {"Dosyayı okuma izni yok.", "no permission to read the file."});
    return Problem(0, {"Dosya açılamadı: " + FileErrorText(error) + ".",
                       "the file could not be opened: " + FileErrorText(error, Language::English) + "."});
  }
  // Closes the descriptor on every return path below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Unreadable(errno);
  // Directories and other non-regular files are refused before reading. This also keeps a pipe or
  // a device from streaming without end.
  if (S_ISDIR(st.st_mode)) return Problem(0, {"Bu bir klasör, dosya değil.", "this is a folder, not a file."});
  if (!S_ISREG(st.st_mode))
    return Problem(0, {"Bu sıradan bir dosya değil (bir aygıt, boru ya da soket).",
                       "this is not a regular file (a device, a pipe or a socket)."});
  // The size fstat reports is checked first, so an oversized file is refused without being read.
  if (static_cast<std::uint64_t>(st.st_size) > limit)
    return TooLarge(static_cast<std::uint64_t>(st.st_size), limit);
  std::string bytes;
  char buffer[1 << 14];
  // One byte past the limit shows a file that grew since fstat.
  while (bytes.size() <= limit) {
    // Reads 16 KiB at a time. A read interrupted by a signal is retried.
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Unreadable(errno);
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  // The loop stops once the text is past the limit. Anything that reached it is refused, with the
  // size read so far.
  if (bytes.size() > limit) return TooLarge(bytes.size(), limit);
  return bytes;
}

// Reading problems come back as they are. Otherwise the bytes are parsed with the sizing file's
// limit already applied.
std::variant<SizingFile, FileProblem> LoadSizingFile(const std::string& path) {
  auto bytes = ReadSmallFile(path, kMaxSizingFileBytes);
  if (auto* problem = std::get_if<FileProblem>(&bytes)) return std::move(*problem);
  return ParseSizingFile(std::get<std::string>(bytes));
}

// Lets other files quote texts exactly as sizing files do, so ReadQuotedText reads them back.
void AppendQuotedText(std::string& out, std::string_view text) { AppendFileText(out, text); }

// Returns nullopt when the text was read. Otherwise it returns a problem placed like Where's, with
// the field's name and no caption. The name is used only for the message.
std::optional<FileProblem> ReadQuotedText(std::string_view value, std::string& text, std::size_t line,
                                          std::string_view name) {
  Both fault;
  if (ReadFileText(value, text, fault)) return std::nullopt;
  FileProblem p;
  p.line = line;
  p.field = std::string(name);
  p.message = "Satır " + std::to_string(line) + ", " + Quote(name) + " alanı: " + fault.tr + ".";
  p.english = "line " + std::to_string(line) + ", field " + Quote(name) + ": " + fault.en + ".";
  return p;
}

}  // namespace gh::session
