#include "cli/options.hpp"

#include <algorithm>
#include <span>

#include "cli/inputs.hpp"
#include "cli/names.hpp"
#include "sheet/text.hpp"
#include "sheet/cells.hpp"
#include "sheet/value_text.hpp"

namespace gh::cli {

namespace {

constexpr std::array<std::string_view, kSizingInputs> kOptionNames{
    "--model", "--city", "--persons", "--litres", "--temp", "--occupancy", "--month", "--district"};

constexpr std::size_t kCloseShown = 8;
constexpr std::string_view kRatioSeparators = ";/";
constexpr char kProvinceSeparator = '/';  // --district PROVINCE/District

// Finds the item a list option names, or says why it names none.
class ItemFinder {
 public:
  ItemFinder(SizingInput input, CellId list)
      : option_(SizingOptionName(input)), list_(list), items_(Info(list).items) {}

  std::variant<std::size_t, std::string> Find(std::string_view value) const {
    if (std::uint64_t index = 0; ReadDigits(TrimBlanks(value), index)) {
      if (index < items_.size()) return static_cast<std::size_t>(index);
      return Head(value) + "index out of range, " + std::string(Info(list_).control) + " has " +
             std::to_string(items_.size()) + " items (0 to " + std::to_string(items_.size() - 1) +
             ")\n";
    }
    const std::vector<std::size_t> named = ItemsNamed(items_, value);
    if (named.size() == 1) return named.front();
    if (named.size() > 1) return Ambiguous(value, named);
    if (list_ == cell::District && value.find(kProvinceSeparator) != std::string_view::npos)
      return FindInProvince(value);
    return NoSuchItem(value, CloseItems(items_, value, kCloseShown));
  }

 private:
  std::string Head(std::string_view value) const {
    return std::string(option_) + " " + Quoted(value) + ": ";
  }

  // One line per item: its index, its text (blanks visible), its province.
  std::string ItemLines(const std::vector<std::size_t>& positions) const {
    std::string out;
    for (const std::size_t i : positions) {
      std::string index = std::to_string(i);
      out += "  " + std::string(index.size() < 4 ? 4 - index.size() : 0, ' ') + index + "  " +
             Quoted(items_[i]);
      if (list_ == cell::District && DistrictProvince(i) != i)
        out += "  (" + std::string(TrimBlanks(items_[DistrictProvince(i)])) + ")";
      out += '\n';
    }
    return out;
  }

  std::string SeeList() const {
    return "  (all items: gunes-hesap-cli --list-items " + std::string(Info(list_).control) + ")\n";
  }

  std::string NoSuchItem(std::string_view value, const std::vector<std::size_t>& close,
                         std::string_view what = "no such item") const {
    if (close.empty())
      return Head(value) + std::string(what) + ", and none is close to it\n" + SeeList();
    return Head(value) + std::string(what) + "; close matches (index, text):\n" + ItemLines(close) +
           SeeList();
  }

  std::string Ambiguous(std::string_view value, const std::vector<std::size_t>& named) const {
    std::string how = "give its index";
    if (list_ == cell::District) how += " or PROVINCE/District";
    return Head(value) + "names " + std::to_string(named.size()) + " items; " + how + ":\n" +
           ItemLines(named);
  }

  // "PROVINCE/District": the district of that name in that province's block.
  std::variant<std::size_t, std::string> FindInProvince(std::string_view value) const {
    const std::size_t slash = value.find(kProvinceSeparator);
    const std::string_view province = value.substr(0, slash);
    const std::string_view district = value.substr(slash + 1);

    std::vector<std::size_t> headerPositions;
    std::vector<std::string_view> headers;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (DistrictProvince(i) != i) continue;
      headerPositions.push_back(i);
      headers.push_back(items_[i]);
    }
    const auto toItems = [&](const std::vector<std::size_t>& among) {
      std::vector<std::size_t> out;
      for (const std::size_t k : among) out.push_back(headerPositions[k]);
      return out;
    };
    const std::vector<std::size_t> provinces = ItemsNamed(headers, province);
    if (provinces.empty())
      return NoSuchItem(value, toItems(CloseItems(headers, province, kCloseShown)),
                        "no province " + Quoted(province) + " in the list");
    if (provinces.size() > 1) return Ambiguous(value, toItems(provinces));

    const std::size_t header = headerPositions[provinces.front()];
    std::size_t end = header + 1;
    while (end < items_.size() && DistrictProvince(end) == header) ++end;
    const auto block = items_.subspan(header + 1, end - header - 1);
    const auto toBlock = [&](const std::vector<std::size_t>& among) {
      std::vector<std::size_t> out;
      for (const std::size_t k : among) out.push_back(header + 1 + k);
      return out;
    };
    const std::vector<std::size_t> named = ItemsNamed(block, district);
    if (named.size() == 1) return header + 1 + named.front();
    if (named.size() > 1) return Ambiguous(value, toBlock(named));
    return NoSuchItem(
        value, toBlock(CloseItems(block, district, kCloseShown)),
        "no place " + Quoted(district) + " under " + Quoted(TrimBlanks(items_[header])));
  }

  std::string_view option_;
  CellId list_;
  std::span<const std::string_view> items_;
};

// A typed number is a value text the sheet reads: decimal comma, no
// thousands separator. `what` names the option (and the ratio).
std::optional<std::string> CheckNumber(const std::string& what, std::string_view text) {
  if (Real value = 0; TryParseNumber(text, value)) return std::nullopt;
  std::string reason = what + " " + Quoted(text) + " is not a number";
  if (text.find('.') != std::string_view::npos) {
    std::string comma(text);
    std::replace(comma.begin(), comma.end(), '.', ',');
    if (Real value = 0; TryParseNumber(comma, value)) reason += "; use a decimal comma: " + comma;
  }
  return reason + "\n";
}

// Every value is UTF-8 and fits in a box; a typed number is a number.
std::optional<std::string> CheckText(SizingInput input, std::string_view value) {
  const std::string option(SizingOptionName(input));
  if (const std::size_t bad = FirstInvalidByte(value); bad != std::string_view::npos)
    return option + ": invalid UTF-8 (byte " + std::to_string(bad + 1) + " of the value)\n";
  if (CodePointCount(value, kMaxCellText + 1) > kMaxCellText)
    return option + ": the value is longer than " + std::to_string(kMaxCellText) +
           " characters, more than a box takes\n";
  if (input == SizingInput::Persons || input == SizingInput::Litres || input == SizingInput::Temp)
    return CheckNumber(option, value);
  return std::nullopt;
}

std::variant<std::size_t, std::string> FindMonth(std::string_view value) {
  const std::string_view trimmed = TrimBlanks(value);
  if (std::uint64_t month = 0; ReadDigits(trimmed, month)) {
    if (month >= 1 && month <= kMonths) return static_cast<std::size_t>(month - 1);
    return "--month " + Quoted(value) + ": a month is 1 to 12 or a month name\n";
  }
  return ItemFinder(SizingInput::Month, cell::DesignMonth).Find(value);
}

}  // namespace

std::optional<SizingInput> SizingOptionByName(std::string_view option) {
  for (std::size_t i = 0; i < kOptionNames.size(); ++i)
    if (kOptionNames[i] == option) return static_cast<SizingInput>(i);
  return std::nullopt;
}

std::string_view SizingOptionName(SizingInput input) {
  return kOptionNames[static_cast<std::size_t>(input)];
}

bool SizingOptions::Give(SizingInput input, std::string_view value) {
  auto& slot = values_[static_cast<std::size_t>(input)];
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
  SizingInputs inputs;
  for (std::size_t i = 0; i < kSizingInputs; ++i) {
    if (!values_[i]) continue;
    const auto input = static_cast<SizingInput>(i);
    const std::string_view value = *values_[i];
    if (auto bad = CheckText(input, value)) return *bad;

    std::variant<std::size_t, std::string> found;
    std::optional<std::size_t>* chosen = nullptr;
    switch (input) {
      case SizingInput::Model:
        chosen = &inputs.model;
        found = ItemFinder(input, cell::CollectorType).Find(value);
        break;
      case SizingInput::City:
        chosen = &inputs.city;
        found = ItemFinder(input, cell::City).Find(value);
        break;
      case SizingInput::District:
        chosen = &inputs.district;
        found = ItemFinder(input, cell::District).Find(value);
        break;
      case SizingInput::Month:
        chosen = &inputs.month;
        found = FindMonth(value);
        break;
      case SizingInput::Persons:
        inputs.persons = value;
        continue;
      case SizingInput::Litres:
        inputs.litres = value;
        continue;
      case SizingInput::Temp:
        inputs.temp = value;
        continue;
      case SizingInput::Occupancy: {
        std::vector<std::string_view> ratios;
        std::string_view rest = value;
        for (;;) {
          const std::size_t sep = rest.find_first_of(kRatioSeparators);
          ratios.push_back(TrimBlanks(rest.substr(0, sep)));
          if (sep == std::string_view::npos) break;
          rest.remove_prefix(sep + 1);
        }
        if (ratios.size() != 1 && ratios.size() != kMonths)
          return "--occupancy " + Quoted(value) +
                 ": give one ratio for every month or twelve separated by ';' or '/', not " +
                 std::to_string(ratios.size()) + "\n";
        for (std::size_t k = 0; k < ratios.size(); ++k) {
          if (ratios[k].empty())
            return "--occupancy " + Quoted(value) + ": ratio " + std::to_string(k + 1) +
                   " is empty\n";
          const std::string what =
              ratios.size() == 1 ? "--occupancy" : "--occupancy ratio " + std::to_string(k + 1);
          if (auto bad = CheckNumber(what, ratios[k])) return *bad;
        }
        for (std::size_t m = 0; m < kMonths; ++m)
          inputs.occupancy[m] = ratios.size() == 1 ? ratios.front() : ratios[m];
        continue;
      }
    }
    if (const auto* reason = std::get_if<std::string>(&found)) return *reason;
    *chosen = std::get<std::size_t>(found);
  }
  return FillActions(inputs);
}

}  // namespace gh::cli
