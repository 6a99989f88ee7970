/*
 * Checks the command-line sizing options, the economic options and the --option values, and turns
 * them into session inputs or a refusal text ending in '\n'. SizingOptions keeps the raw values by
 * row of session::kInputs. Its Inputs validates them in table order, resolving list options
 * through ItemFinder or FindMonth and splitting --occupancy into monthly ratios; Actions hands the
 * result to FillActions. Implausibility merges these inputs with an opened file's and names the
 * source of the first implausible value. EconomicOptions lays values over a base for
 * ReadEconomicInputs to judge, and ReadOptionChanges parses KEY=VALUE pairs with the same
 * per-input checks.
 */
#include "cli/options.hpp"

#include <algorithm>
#include <span>

#include "data/districts.hpp"
#include "session/names.hpp"
#include "session/plausibility.hpp"
#include "session/texts.hpp"
#include "sheet/text.hpp"
#include "sheet/cells.hpp"
#include "sheet/value_text.hpp"

namespace gh::cli {

using namespace session;

namespace {

// These two characters separate the monthly ratios; a comma would clash with the decimal comma the
// numbers use.
constexpr std::string_view kRatioSeparators = ";/";

// Finds the item a list option names, or says why it names none.
class ItemFinder {
 public:
  // option_ is the option's name used in every message, and items_ views the list's item texts.
  ItemFinder(SizingInput input, CellId list)
      : option_(SizingOptionName(input)), list_(list), items_(Info(list).items) {}

  std::variant<std::size_t, std::string> Find(std::string_view value) const {
    // A value of digits, with blanks around it allowed, is a 0-based index checked against the
    // list size: with 81 items, 81 is refused as outside "0 to 80". Any other value is looked up
    // by its text.
    if (std::uint64_t index = 0; ReadDigits(TrimBlanks(value), index)) {
      if (index < items_.size()) return static_cast<std::size_t>(index);
      return Head(value) + "index out of range, " + std::string(Info(list_).control) + " has " +
             std::to_string(items_.size()) + " items (0 to " + std::to_string(items_.size() - 1) +
             ")\n";
    }
    using Outcome = ItemLookup::Outcome;
    const ItemLookup found = FindItem(list_, value);
    // All three ambiguity outcomes report their candidate items. NotInProvince breaks out of the
    // switch to the last refusal.
    switch (found.outcome) {
      case Outcome::Found:
        return found.item;
      case Outcome::NoItem:
        return NoSuchItem(value, found.candidates);
      case Outcome::Ambiguous:
      case Outcome::AmbiguousProvince:
      case Outcome::AmbiguousInProvince:
        return Ambiguous(value, found.candidates);
      case Outcome::NoProvince:
        return NoSuchItem(value, found.candidates, "no province " + Quoted(found.province) + " in the list");
      case Outcome::NotInProvince:
        break;
    }
    // Reached only for NotInProvince. The refusal quotes the place and the trimmed text of the
    // province header at found.provinceItem.
    return NoSuchItem(value, found.candidates,
                      "no place " + Quoted(found.place) + " under " +
                          Quoted(TrimBlanks(items_[found.provinceItem])));
  }

 private:
  std::string Head(std::string_view value) const {
    // Every refusal opens with the option, the quoted value and ": ".
    return std::string(option_) + " " + Quoted(value) + ": ";
  }

  // One line per item: its index, its text (blanks visible), its province.
  std::string ItemLines(const std::vector<std::size_t>& positions) const {
    std::string out;
    for (const std::size_t i : positions) {
      std::string index = std::to_string(i);
      // Indices are right-aligned to four columns, so 7 is preceded by three blanks.
      out += "  " + std::string(index.size() < 4 ? 4 - index.size() : 0, ' ') + index + "  " +
             Quoted(items_[i]);
      // Only a District item that data::DistrictProvince maps to another position gets that
      // province in parentheses.
      if (list_ == cell::District && data::DistrictProvince(i) != i)
        out += "  (" + std::string(TrimBlanks(items_[data::DistrictProvince(i)])) + ")";
      out += '\n';
    }
    return out;
  }

  std::string SeeList() const {
    return "  (all items: gunes-hesap-cli --list-items " + std::string(Info(list_).control) + ")\n";
  }

  std::string NoSuchItem(std::string_view value, const std::vector<std::size_t>& close,
                         std::string_view what = "no such item") const {
    // With no candidates the message says none is close. Either way it ends by pointing to
    // --list-items for the list.
    if (close.empty())
      return Head(value) + std::string(what) + ", and none is close to it\n" + SeeList();
    return Head(value) + std::string(what) + "; close matches (index, text):\n" + ItemLines(close) +
           SeeList();
  }

  std::string Ambiguous(std::string_view value, const std::vector<std::size_t>& named) const {
    std::string how = "give its index";
    // Only the District list offers the PROVINCE/District form as well as the index.
    if (list_ == cell::District) how += " or PROVINCE/District";
    return Head(value) + "names " + std::to_string(named.size()) + " items; " + how + ":\n" +
           ItemLines(named);
  }

  std::string_view option_;
  CellId list_;
  std::span<const std::string_view> items_;
};

// A typed number is a value text the sheet reads: decimal comma, no
// thousands separator. `what` names the option (and the ratio).
std::optional<std::string> CheckNumber(const std::string& what, std::string_view text) {
  // Any text TryParseNumber accepts passes. Otherwise NumberMeant may guess the intended number,
  // and the refusal shows it rewritten without thousands points or with a decimal comma.
  if (Real value = 0; TryParseNumber(text, value)) return std::nullopt;
  std::string reason = what + " " + Quoted(text) + " is not a number";
  if (const auto meant = NumberMeant(text))
    reason += (meant->points == PointUse::Thousands ? "; write it without the thousands points: "
                                                    : "; use a decimal comma: ") +
              meant->text;
  return reason + "\n";
}

// How many rows of the table, from `row` on, the option of `row` fills.
std::size_t RowsOf(std::size_t row) {
  std::size_t rows = 1;
  while (row + rows < kInputs.size() && kInputs[row + rows].option == kInputs[row].option) ++rows;
  return rows;
}

// Every value is UTF-8 and fits in a box; a typed number is a number.
std::optional<std::string> CheckText(SizingInput input, std::string_view value) {
  const std::string option(SizingOptionName(input));
  // UTF-8 validity and length are checked first, so CheckNumber only sees text a box could hold.
  if (auto bad = CheckOptionText(option, value)) return bad;
  // A multi-row typed option is not checked here as a whole; Inputs checks each ratio after
  // splitting.
  if (kInputs[input].kind != InputKind::List && RowsOf(input) == 1) return CheckNumber(option, value);
  return std::nullopt;
}

std::variant<std::size_t, std::string> FindMonth(std::string_view value) {
  const std::string_view trimmed = TrimBlanks(value);
  if (std::uint64_t month = 0; ReadDigits(trimmed, month)) {
    // Months are 1-based here but item positions 0-based, so "3" becomes item 2; 0 and 13 or more
    // are refused.
    if (month >= 1 && month <= kMonths) return static_cast<std::size_t>(month - 1);
    return "--month " + Quoted(value) + ": a month is 1 to 12 or a month name\n";
  }
  // A value that is not all digits is looked up as a month name. Every outcome but Found gets the
  // same refusal, which lists all the names.
  const ItemLookup found = FindItem(cell::DesignMonth, value);
  if (found.outcome == ItemLookup::Outcome::Found) return found.item;
  std::string names;
  for (const std::string_view month : Info(cell::DesignMonth).items) names += std::string(names.empty() ? "" : ", ") + std::string(month);
  return "--month " + Quoted(value) + ": no such month; a month is 1 to 12 or one of " + names +
         " (any letter case; ş, ğ, ü, ı, İ may be written s, g, u, i)\n";
}

}  // namespace

std::optional<std::string> CheckOptionText(std::string_view option, std::string_view value) {
  // The offending byte is reported 1-based.
  if (const std::size_t bad = FirstInvalidByte(value); bad != std::string_view::npos)
    return std::string(option) + ": invalid UTF-8 (byte " + std::to_string(bad + 1) + " of the value)\n";
  if (CodePointCount(value, kMaxCellText + 1) > kMaxCellText)
    return std::string(option) + ": the value is longer than " + std::to_string(kMaxCellText) +
           " characters, more than a box takes\n";
  return std::nullopt;
}

std::optional<SizingInput> SizingOptionByName(std::string_view option) {
  // The first row carrying the option wins, so --occupancy names January's row.
  for (std::size_t row = 0; row < kInputs.size(); ++row)
    if (kInputs[row].option == option) return row;
  return std::nullopt;
}

std::string_view SizingOptionName(SizingInput input) { return kInputs[input].option; }

bool SizingOptions::Give(SizingInput input, std::string_view value) {
  auto& slot = values_[input];
  // A repeated option returns false, and the first value stays.
  if (slot) return false;
  slot = value;
  return true;
}

bool SizingOptions::Any() const {
  for (const auto& v : values_)
    if (v) return true;
  return false;
}

std::variant<std::vector<Action>, std::string> SizingOptions::Actions() const {
  auto inputs = Inputs();
  // The refusal is passed on as it is; no actions are made unless every input passes.
  if (auto* refusal = std::get_if<std::string>(&inputs)) return std::move(*refusal);
  return FillActions(std::get<SizingInputs>(inputs));
}

std::variant<SizingInputs, std::string> SizingOptions::Inputs() const {
  SizingInputs inputs;
  // Rows are checked in table order, so the refusal returned is for the earliest failing row,
  // whatever the order the options were given in.
  for (std::size_t row = 0; row < kInputs.size(); ++row) {
    if (!values_[row]) continue;
    const std::string_view value = *values_[row];
    if (auto bad = CheckText(row, value)) return *bad;
    const InputInfo& input = kInputs[row];
    if (input.kind == InputKind::List) {
      const auto found =
          input.cell == cell::DesignMonth ? FindMonth(value) : ItemFinder(row, input.cell).Find(value);
      if (const auto* reason = std::get_if<std::string>(&found)) return *reason;
      inputs.items[row] = std::get<std::size_t>(found);
      continue;
    }
    const std::size_t rows = RowsOf(row);
    if (rows == 1) {
      // A single-row typed value is kept as given; CheckText has already refused it if it is not a
      // number.
      inputs.texts[row] = value;
      continue;
    }
    // One ratio for every row of the option, or one a row.
    std::vector<std::string_view> ratios;
    std::string_view rest = value;
    // Splitting keeps empty pieces: "0,5;;0,7" gives three ratios with an empty middle one, which
    // is refused below.
    for (;;) {
      const std::size_t sep = rest.find_first_of(kRatioSeparators);
      ratios.push_back(TrimBlanks(rest.substr(0, sep)));
      if (sep == std::string_view::npos) break;
      rest.remove_prefix(sep + 1);
    }
    const std::string option(input.option);
    // Only one ratio or exactly `rows` ratios are accepted: "0,5" fills all twelve months, while
    // "0,5/0,8" is refused as 2.
    if (ratios.size() != 1 && ratios.size() != rows)
      return option + " " + Quoted(value) + ": give one ratio for every month or twelve separated by ';' or '/', not " +
             std::to_string(ratios.size()) + "\n";
    for (std::size_t k = 0; k < ratios.size(); ++k) {
      if (ratios[k].empty()) return option + " " + Quoted(value) + ": ratio " + std::to_string(k + 1) + " is empty\n";
      // The ratio's 1-based position is named only when several ratios were given.
      const std::string what = ratios.size() == 1 ? option : option + " ratio " + std::to_string(k + 1);
      if (auto bad = CheckNumber(what, ratios[k])) return *bad;
    }
    // A single ratio is repeated into every row; otherwise ratio k goes to row + k.
    for (std::size_t k = 0; k < rows; ++k) inputs.texts[row + k] = ratios.size() == 1 ? ratios.front() : ratios[k];
  }
  return inputs;
}

std::optional<std::string> SizingOptions::Implausibility(const SizingInputs& own, const SizingInputs& file,
                                                         std::string_view fileName) const {
  // Who gave the value of a row: the option, or the file's field.
  const auto Field = [&](std::size_t row) {
    // Names the file's field and its caption, for a value the file gave.
    return std::string(fileName) + ": field \"" + std::string(kInputs[row].fileKey) + "\" (" + Caption(kInputs[row]) +
           "): ";
  };
  const auto source = [&](std::size_t row) {
    // Walks back to the option's first row: for April's occupancy row, first is January's row and
    // row - first + 1 is 4.
    std::size_t first = row;
    while (first > 0 && kInputs[first - 1].option == kInputs[row].option) --first;
    // The whole option value is quoted when the option has one row or was given as one ratio
    // without separators. A split value instead names the ratio's number and its own text.
    if (values_[first] && (RowsOf(first) == 1 || values_[first]->find_first_of(kRatioSeparators) == std::string_view::npos))
      return std::string(kInputs[row].option) + " " + Quoted(*values_[first]);
    if (values_[first])
      return std::string(kInputs[row].option) + " ratio " + std::to_string(row - first + 1) + " " +
             Quoted(own.texts[row].value_or(""));
    // Without an option value, the file's field and text are quoted.
    return Field(row) + Quoted(file.texts[row].value_or(""));
  };
  // A row counts as given by the options when Inputs filled either its item or its text.
  const auto given = [&](std::size_t row) { return own.items[row] || own.texts[row]; };
  for (std::size_t row = 0; row < kInputCount; ++row) {
    // Row by row, the options' value wins over the file's. A row without typed text, such as a
    // list row, is skipped.
    const std::optional<std::string_view> typed = given(row) ? own.texts[row] : file.texts[row];
    if (!typed) continue;
    if (const auto bad = CheckTyped(row, *typed)) return text::ToolImplausible(source(row), bad->english) + "\n";
  }
  // InputRow is dereferenced unchecked, so the table must carry a City row and a District row.
  const std::size_t city = *InputRow(cell::City), district = *InputRow(cell::District);
  const std::optional<std::size_t> cityItem = given(city) ? own.items[city] : file.items[city];
  const std::optional<std::size_t> districtItem = given(district) ? own.items[district] : file.items[district];
  // The province check needs both items, each taken from whichever source gave it; when either is
  // absent there is nothing to compare.
  if (!cityItem || !districtItem || !OutsideProvince(*cityItem, *districtItem)) return std::nullopt;
  const std::string province(TrimBlanks(Info(cell::City).items[*cityItem]));
  // The district is named by its option when given, else by the file's field and its trimmed item
  // text.
  std::string named = given(district) ? source(district)
                                      : Field(district) + Quoted(TrimBlanks(Info(cell::District).items[*districtItem]));
  // The province's option is appended in parentheses only when the options gave the province.
  return text::ToolImplausible(named, text::OutsideProvince({}, {}, province, Language::English)) +
         (given(city) ? " (" + source(city) + ")" : "") + "\n";
}

std::optional<std::size_t> EconomicOptionByName(std::string_view option) {
  for (std::size_t row = 0; row < kEconomicInputs.size(); ++row)
    if (kEconomicInputs[row].option == option) return row;
  return std::nullopt;
}

bool EconomicOptions::Give(std::size_t row, std::string_view value) {
  auto& slot = values_[row];
  if (slot) return false;
  slot = value;
  return true;
}

std::variant<EconomicInputs, std::string> EconomicOptions::Inputs(const EconomicInputs& base,
                                                                  std::string_view file) const {
  // Starts from the base inputs, so a file value stands wherever no option overrides it.
  EconomicInputs inputs = base;
  for (std::size_t row = 0; row < kEconomicInputCount; ++row) {
    if (!values_[row]) continue;
    // Here each option value is only checked as text; its meaning is judged by ReadEconomicInputs
    // over the merged inputs.
    if (auto bad = CheckOptionText(kEconomicInputs[row].option, *values_[row])) return *bad;
    inputs.texts[row] = *values_[row];
  }
  const EconomicValues values = ReadEconomicInputs(inputs);
  if (values.problems.empty()) {
    // With no problems and a fuel, the inputs are accepted.
    if (inputs.HasFuel()) return inputs;
    // Without a fuel no figure is computed and no quote made: an economic
    // option would be ignored without a word.
    for (std::size_t row = 0; row < kEconomicInputCount; ++row)
      if (values_[row])
        return std::string(kEconomicInputs[row].option) +
               " needs a fuel: the economic figures and the quote are made only for a backup heater's fuel "
               "(--fuel, or a fuel in the --open file)\n";
    // With no fuel and no economic option given, the base is accepted as it is.
    return inputs;
  }
  // The first refusal; its English text begins with the option's name.
  const EconomicProblem& problem = values.problems.front();
  // problem.row picks the table row, whose file key and caption name a value that came from the
  // file.
  const EconomicInputInfo& info = kEconomicInputs[problem.row];
  // A problem with an option's value is reported in its own words, which already start with the
  // option's name.
  if (values_[problem.row]) return problem.english + "\n";
  std::string_view reason = problem.english;
  // For a value the file gave, the leading option name and ": " are stripped, so the reason reads
  // after the file and field names.
  if (reason.starts_with(info.option)) reason.remove_prefix(info.option.size());
  if (reason.starts_with(": ")) reason.remove_prefix(2);
  return std::string(file) + ": field \"" + std::string(info.fileKey) + "\" (" + std::string(info.english) +
         "): " + std::string(reason) + "\n";
}

}  // namespace gh::cli

namespace gh::cli {

session::SizingOption OptionChanges::Over(session::SizingOption base) const {
  // `base` arrives by value; only the changes that were given override it, and the changed copy is
  // returned.
  if (name) base.name = *name;
  // Only the rows of kOptionInputRows are copied; items or texts set on other rows have no effect.
  for (const std::size_t row : kOptionInputRows) {
    if (items[row]) base.Item(row) = items[row];
    if (texts[row]) base.Text(row) = *texts[row];
  }
  if (price) base.price = *price;
  return base;
}

std::variant<OptionChanges, std::string> ReadOptionChanges(std::string_view value) {
  // Every refusal is prefixed with the whole --option value.
  const std::string head = "--option " + Quoted(value) + ": ";
  if (auto bad = CheckOptionText("--option", value)) return *bad;
  OptionChanges changes;
  std::vector<std::string_view> seen;
  // Pairs are split on ';' and blank pairs skipped, so a trailing ';' or ";;" does no harm. The
  // loop ends when only blanks remain.
  for (std::string_view rest = value; !TrimBlanks(rest).empty();) {
    const std::size_t end = rest.find(';');
    const std::string_view pair = rest.substr(0, end);
    // With no ';' left, the rest is consumed whole.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (TrimBlanks(pair).empty()) continue;
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return head + Quoted(pair) + " is not KEY=VALUE\n";
    // Only the first '=' splits the pair, so a value may itself hold '='. Key and value are both
    // trimmed.
    const std::string_view key = TrimBlanks(pair.substr(0, equals)), value = TrimBlanks(pair.substr(equals + 1));
    // Keys are compared after trimming and with case kept, so " model" repeats "model" while
    // "Model" is a different, unknown key.
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) return head + "the key " + Quoted(key) + " is given twice\n";
    seen.push_back(key);
    if (key == "name") {
      changes.name = std::string(value);
      continue;
    }
    // The price is checked by putting it alone into otherwise empty EconomicInputs and reading
    // them; the first problem found is the refusal.
    if (key == kEconomicInputs[econ::Price].fileKey) {
      EconomicInputs inputs;
      inputs.texts[econ::Price] = std::string(value);
      const EconomicValues read = ReadEconomicInputs(inputs);
      if (!read.problems.empty()) return head + read.problems.front().english + "\n";
      changes.price = std::string(value);
      continue;
    }
    const auto row = std::find_if(kOptionInputRows.begin(), kOptionInputRows.end(),
                                  [&](std::size_t r) { return kInputs[r].fileKey == key; });
    // An unknown key gets a refusal listing every key that is accepted.
    if (row == kOptionInputRows.end()) {
      std::string keys = "name";
      for (const std::size_t r : kOptionInputRows) keys += ", " + std::string(kInputs[r].fileKey);
      return head + "unknown key " + Quoted(key) + "; an option changes " + keys + " or " +
             std::string(kEconomicInputs[econ::Price].fileKey) +
             " (the other inputs, the fuel and the financial inputs are the sizing's)\n";
    }
    // A value gets the same text checks as its sizing option; for a single-row typed input that
    // includes being a number.
    if (auto bad = CheckText(*row, value)) return head + *bad;
    const InputInfo& input = kInputs[*row];
    if (input.kind == InputKind::List) {
      const auto found =
          input.cell == cell::DesignMonth ? FindMonth(value) : ItemFinder(*row, input.cell).Find(value);
      if (const auto* reason = std::get_if<std::string>(&found)) return head + *reason;
      changes.items[*row] = std::get<std::size_t>(found);
    } else {
      // Implausible values are refused as the sizing options refuse them.
      if (const auto bad = CheckTyped(*row, value))
        return head + text::ToolImplausible(std::string(key) + "=" + Quoted(value), bad->english) + "\n";
      changes.texts[*row] = std::string(value);
    }
  }
  return changes;
}

}  // namespace gh::cli
