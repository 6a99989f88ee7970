/*
 * Computes the sizing options on engines of their own and builds the comparison of their figures
 * with the current sizing. OptionInputs lays an option's list items and changed box texts over the
 * inputs now on the sheet. OptionSheets::Computed turns those inputs into a string key and enters
 * the slot's engine again only when that key differs from the one last entered. ColumnOf reads an
 * engine's sheet into a column of cell texts, surplus months, economics and notes. Compare turns
 * the columns into rows, marking each row's best figure among the columns that are not stale.
 * OptionOfSheet goes the other way and captures the current sheet as an option.
 */
#include "session/comparison.hpp"

#include <algorithm>
#include <functional>

#include "session/fresh_entry.hpp"
#include "session/plausibility.hpp"
#include "session/surplus.hpp"
#include "session/texts.hpp"
#include "sheet/report.hpp"
#include "sheet/text.hpp"
#include "sheet/value_text.hpp"

namespace gh::session {

namespace {

// Which figure of a row is the better one.
enum class Better { None, Higher, Lower };

// Each row adds 'i' and its item number when it has one, then 't' and its text when it has one,
// and always ends with '\x1f'. A row with only item 2 gives "i2\x1f", so any changed item or text
// changes the key.
void AddKey(std::string& key, const SizingInputs& inputs) {
  for (std::size_t row = 0; row < kInputCount; ++row) {
    if (inputs.items[row]) {
      key += 'i';
      key += std::to_string(*inputs.items[row]);
    }
    if (inputs.texts[row]) {
      key += 't';
      key += *inputs.texts[row];
    }
    key += '\x1f';
  }
}

}  // namespace

// `texts` is the slot's own storage for the texts that the entered inputs' views point into, so
// that storage lives as long as the slot does.
struct OptionSheets::Slot {
  Engine engine;
  std::string key;
  std::array<std::string, kInputCount> texts;
};

OptionSheets::OptionSheets() = default;
OptionSheets::~OptionSheets() = default;

// The inputs are built twice. The first build uses a local array and only forms the key. The
// second build happens on entry and puts the texts into the slot's own array, so EnterSizing never
// sees views into the local array.
const Engine& OptionSheets::Computed(std::size_t index, const Sheet& current, const SizingOption& option) {
  auto& slot = slots_[index];
  if (!slot) slot = std::make_unique<Slot>();
  std::array<std::string, kInputCount> texts;
  const SizingInputs inputs = OptionInputs(current, option, texts);
  std::string key;
  AddKey(key, inputs);
  // An empty key marks a slot that is new or was reset by Clear, and it forces an entry.
  if (key != slot->key || slot->key.empty()) {
    slot->texts = texts;
    EnterSizing(slot->engine, OptionInputs(current, option, slot->texts));
    slot->key = std::move(key);
  }
  return slot->engine;
}

// Only the keys are forgotten; each engine stays allocated and is entered again on the next
// Computed.
void OptionSheets::Clear() {
  for (auto& slot : slots_)
    if (slot) slot->key.clear();
}

SizingInputs OptionInputs(const Sheet& sheet, const SizingOption& option, std::array<std::string, kInputCount>& texts) {
  SizingInputs inputs = InputsOf(sheet, texts);
  for (const std::size_t row : kOptionInputRows) {
    if (kInputs[row].kind == InputKind::List) {
      inputs.items[row] = option.Item(row);
      inputs.texts[row].reset();
    } else if (const std::string& text = option.Text(row); text != Info(kInputs[row].cell).startText) {
      inputs.texts[row] = text;
    } else {
      inputs.texts[row].reset();  // an untouched box is left alone
    }
  }
  return inputs;
}

SizingOption OptionOfSheet(const Sheet& sheet, std::string price, std::string name) {
  SizingOption option;
  option.name = std::move(name);
  option.price = std::move(price);
  for (const std::size_t row : kOptionInputRows) {
    const CellId cell = kInputs[row].cell;
    if (kInputs[row].kind != InputKind::List) {
      option.Text(row) = sheet.Text(cell);
      continue;
    }
    // The item is stored only while the list's text is still its chosen item's text. With no
    // choice (-1), or with a typed text, the option's item keeps its default.
    const int selected = sheet.Selected(cell);
    if (selected >= 0 && Info(cell).items[static_cast<std::size_t>(selected)] == sheet.Text(cell))
      option.Item(row) = static_cast<std::size_t>(selected);
  }
  return option;
}

// The economics are computed even for a stale sheet, which then gives only the price figures. The
// surplus months are read only from a sheet that is not stale.
ComparedColumn ColumnOf(const Engine& engine, bool stale, const EconomicInputs& inputs, std::string name) {
  const Sheet& sheet = engine.sheet();
  const InputsState state = InputsNow(engine);
  ComparedColumn column;
  column.name = std::move(name);
  column.stale = stale;
  for (std::size_t i = 0; i < kComparedCells.size(); ++i) column.cells[i] = sheet.Text(kComparedCells[i]);
  if (!stale) column.surplusMonths = SurplusMonths(sheet);
  column.economics = ComputeEconomics(sheet, stale, inputs);
  if (stale) column.notes.emplace_back(text::kCurrentStaleNote);
  // The notes come in a fixed order: the stale note first, then implausible inputs, then only the
  // problems of the price row.
  for (const Implausible& input : ImplausibleInputs(state)) column.notes.push_back(input.message);
  for (const EconomicProblem& problem : column.economics.values.problems)
    if (problem.row == econ::Price) column.notes.push_back(problem.message);
  return column;
}

Comparison Compare(std::vector<ComparedColumn> columns) {
  Comparison comparison;
  const std::size_t n = columns.size();
  const auto add = [&](std::string caption, std::string unit, Better better,
                       const std::function<std::string(const ComparedColumn&)>& text,
                       const std::function<std::optional<double>(const ComparedColumn&)>& value) {
    ComparisonRow row{std::move(caption), std::move(unit), {}, std::vector<bool>(n, false)};
    std::optional<double> best;
    for (const ComparedColumn& column : columns) {
      row.texts.push_back(text(column));
      // Every column adds its text to the row. A stale column never competes for best, and neither
      // does any column in a row with Better::None.
      if (better == Better::None || column.stale) continue;
      if (const auto v = value(column); v && (!best || (better == Better::Higher ? *v > *best : *v < *best)))
        best = v;
    }
    // Two or more columns to choose between, and one figure to mark.
    std::size_t valued = 0;
    // `value &&` tests that the std::function is set. A figure is marked only when at least two
    // columns have one, so a lone figure is never called best.
    for (const ComparedColumn& column : columns) valued += !column.stale && value && value(column).has_value();
    if (best && valued > 1)
      for (std::size_t c = 0; c < n; ++c)
        if (!columns[c].stale && value(columns[c]) == best) row.best[c] = true;
    comparison.rows.push_back(std::move(row));
  };
  // The sheet-cell rows give no value, so their texts are shown but never marked.
  const auto none = [](const ComparedColumn&) { return std::optional<double>(); };
  for (std::size_t i = 0; i < kComparedCells.size(); ++i)
    add(CellTitle(kComparedCells[i]), "", Better::None, [i](const ComparedColumn& c) { return c.cells[i]; }, none);
  const auto figure = [&](std::string_view key, Better better) {
    // The result of find_if is dereferenced unchecked, so each key passed to `figure` has to be a
    // jsonKey in kEconomicFigures.
    const auto& f = *std::find_if(kEconomicFigures.begin(), kEconomicFigures.end(),
                                  [&](const EconomicFigure& e) { return e.jsonKey == key; });
    add(std::string(f.caption), std::string(f.unit), better,
        [&f](const ComparedColumn& c) { return FigureText(f, c.economics); },
        [&f](const ComparedColumn& c) { return c.economics.*f.value; });
  };
  figure("demand_kwh", Better::None);
  figure("useful_solar_kwh", Better::Higher);
  figure("solar_fraction_percent", Better::Higher);
  add(std::string(text::kSurplusMonthsRow), "", Better::Lower,
      [](const ComparedColumn& c) {
        return c.stale || c.surplusMonths.empty() ? std::string("—") : MonthRuns(c.surplusMonths);
      },
      [](const ComparedColumn& c) { return std::optional<double>(static_cast<double>(c.surplusMonths.size())); });
  add(std::string(kEconomicInputs[econ::Price].caption), "TL", Better::Lower,
      [](const ComparedColumn& c) {
        return c.economics.values.price ? FormatTurkish(*c.economics.values.price, 2) : std::string("—");
      },
      [](const ComparedColumn& c) { return c.economics.values.price; });
  add(std::string(text::kNetPrice), "TL", Better::Lower,
      [](const ComparedColumn& c) {
        return c.economics.netPriceTl ? FormatTurkish(*c.economics.netPriceTl, 2) : std::string("—");
      },
      [](const ComparedColumn& c) { return c.economics.netPriceTl; });
  figure("saving_tl", Better::Higher);
  figure("simple_payback_years", Better::Lower);
  figure("discounted_payback_years", Better::Lower);
  figure("npv_tl", Better::Higher);
  figure("co2_avoided_kg", Better::Higher);
  // Each note is prefixed with its column's name, for example "Seçenek B: " followed by the note.
  for (const ComparedColumn& column : columns)
    for (const std::string& note : column.notes) {
      std::string line = column.name;
      line += ": ";
      line += note;
      comparison.notes.push_back(std::move(line));
    }
  comparison.columns = std::move(columns);
  return comparison;
}

}  // namespace gh::session
