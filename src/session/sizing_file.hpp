// Sizing files: the inputs of a sizing kept as a small text file (UTF-8,
// extension ".gunes"), which the window and the scripting tool save and open.
//
//   gunes-hesap-sizing 1
//   # comment lines and blank lines are skipped
//   model = "TORVANA S QT2"
//   city = "ANKARA"
//   persons = "4"
//   litres = "50"
//   temp = "45"
//   occupancy.1 = "1"
//   …
//   occupancy.12 = "1"
//   month = "MART"
//   district-province = "ANKARA"
//   district = " Gölbaşı "
//   fuel = "dogalgaz"
//   fuel-price = "12,5"
//   price = "45000"
//   customer = "Ayşe Yılmaz"
//
// The first line names the format and its version. Every field stands once,
// in any order, as NAME = "TEXT": the text of the input box exactly as the
// window shows it (decimal comma, blanks included), between double quotes,
// with \" \\ \t \n \r and \xNN (other control characters) as escapes. A list
// field holds the text of the chosen item, or "" when none is chosen; the
// district also names the province under whose header it stands, since
// some district names occur in several provinces. Only inputs are kept:
// opening a file enters them as a person would, and every result is
// computed again.
//
// The economic and quote inputs (fuel, fuel-price, heater-efficiency,
// price, support, price-rise, discount-rate, lifetime, customer,
// customer-place, quote-number, quote-date: the file keys of
// kEconomicInputs) are optional fields of the same form, written after the
// others and only when not empty, so a file without them is the file it
// always was. Their texts are kept as typed; a fuel must name one
// (FuelNamed), while the numbers are judged where they are used (the
// window shows their problems, the tool refuses them).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "calc/engine.hpp"
#include "session/economics.hpp"
#include "session/file_writer.hpp"
#include "session/inputs.hpp"
#include "sheet/sheet.hpp"

namespace gh::session {

inline constexpr std::string_view kSizingFileMagic = "gunes-hesap-sizing";
inline constexpr int kSizingFileVersion = 1;
inline constexpr std::string_view kSizingFileExtension = "gunes";
// A real file is under 1 KB, and even twenty texts of kMaxCellText code
// points fit; anything larger is no sizing file.
inline constexpr std::size_t kMaxSizingFileBytes = 256 * 1024;

// The inputs a sizing file holds.
struct SizingFile {
  std::optional<std::size_t> model;  // item positions; none when no item is chosen
  std::optional<std::size_t> city;
  std::string persons;
  std::string litres;
  std::string temp;
  std::array<std::string, kMonths> occupancy;
  std::optional<std::size_t> month;
  std::optional<std::size_t> district;
  // The economic and quote inputs beside the sizing (fuel, prices, the
  // customer…), as typed; optional lines of the file, written only when
  // given, so that a file without them reads and writes as before.
  EconomicInputs economics;

  // The inputs to enter when the file is opened: the chosen items and the
  // texts that differ from their box's start text (an untouched box is left
  // alone, so an empty temperature is neither typed nor left). The views
  // point into this object.
  SizingInputs Inputs() const;

  // The member that keeps row `row` of kInputs: the item position of a list
  // input, the text of a typed one.
  std::optional<std::size_t>& Item(std::size_t row);
  const std::optional<std::size_t>& Item(std::size_t row) const;
  std::string& Text(std::size_t row);
  const std::string& Text(std::size_t row) const;

  bool operator==(const SizingFile&) const = default;
};

// Why a file cannot be opened or saved: one sentence (or two) for the
// person, naming the line and the field where there is one, in Turkish for
// the window and in English for the scripting tool. Field names and the
// sheet's cell captions (ŞEHİR) stand in both as they are.
struct FileProblem {
  std::size_t line = 0;    // 1-based line of the file; 0 for the file as a whole
  std::string field;       // the field's name, when one field is at fault
  std::string message;     // the whole message in Turkish, line and field included
  std::string english;     // the same in English

  const std::string& Text(Language language) const {
    return language == Language::Turkish ? message : english;
  }
};

// Reads a whole sizing file. Nothing is taken from a file with any fault:
// larger than kMaxSizingFileBytes, not UTF-8, another format or version, a
// line that is no field, an unknown field, a field given twice, a missing
// field (the economic ones may be missing), a text longer than kMaxCellText
// code points, an item that is not in its list, a fuel that names none. An item is named by its text exactly; failing that, by the
// one item whose text agrees when blanks at the ends and letter case are
// ignored, and for the month, failing that too, when its Turkish letters
// are written plain (as the tool's --city, --month and the like take them;
// FindItem).
std::variant<SizingFile, FileProblem> ParseSizingFile(std::string_view bytes);

// The file's text. ParseSizingFile(FormatSizingFile(f)) == f.
std::string FormatSizingFile(const SizingFile& file);

// The inputs of the sheet as a file keeps them, or why they cannot be kept:
// a list box whose text is not its chosen item (typed by the person, or
// emptied list-wise) cannot be written as an item, and the save is refused
// so that the file never opens as something else.
std::variant<SizingFile, FileProblem> SheetInputs(const Sheet& sheet);

// Opens a sizing on `engine`: EnterSizing with the file's inputs.
void EnterSizing(Engine& engine, const SizingFile& file);

// Reads and checks the file at `path` (a regular file of at most
// kMaxSizingFileBytes).
std::variant<SizingFile, FileProblem> LoadSizingFile(const std::string& path);

// The bytes of the regular file at `path` of at most `limit` bytes, or why
// they cannot be read.
std::variant<std::string, FileProblem> ReadSmallFile(const std::string& path, std::size_t limit);

// A field's text as the file writes it: between double quotes, with its
// escapes; and read back from `value` (the text after "="), or the problem
// of line `line`, field `name`.
void AppendQuotedText(std::string& out, std::string_view text);
std::optional<FileProblem> ReadQuotedText(std::string_view value, std::string& text, std::size_t line,
                                          std::string_view name);

}  // namespace gh::session
