// The options of a sizing computed beside it, and their comparison with the
// current sizing: each option is the sizing the current inputs make with the
// option's own items, texts and price in their place, entered afresh on an
// engine of its own and silently (no host sees it), so that its figures are
// those a sizing file with its inputs gives (OptionFile).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/engine.hpp"
#include "session/economics.hpp"
#include "session/inputs.hpp"
#include "session/sizing_file.hpp"

namespace gh::session {

// The sheet's figures a comparison shows, as the sheet shows them.
inline constexpr std::array<CellId, 6> kComparedCells{cell::CollectorType, cell::DesignCount,
                                                      cell::TotalGrossArea, cell::StorageVolume,
                                                      cell::PumpFlow,       cell::PipeSize};

// One column of the comparison: the current sizing or an option.
struct ComparedColumn {
  std::string name;  // "Şu anki" or the option's name
  bool current = false;
  bool recommended = false;
  // The figures do not follow the inputs (only the current sheet can be so:
  // an option is always a fresh entry); they are then left out of "best".
  bool stale = false;
  std::array<std::string, kComparedCells.size()> cells;  // the texts of kComparedCells
  std::vector<int> surplusMonths;  // 1 … 12 (SurplusMonths): more heat than the hot water takes
  Economics economics;             // with the column's own installation price
  // What the person is told about the column (a stale sheet, an
  // implausible input, a price the economics refuse), each a sentence.
  std::vector<std::string> notes;
};

// One row of the comparison, a text a column.
struct ComparisonRow {
  std::string caption;  // "ADET", "Yıllık tasarruf (ilk yıl)"
  std::string unit;     // "TL", "" when the caption names it
  std::vector<std::string> texts;
  // The columns holding the row's best figure (all of them on a tie); all
  // false in a row where no figure is better than another (the sizes).
  std::vector<bool> best;
};

struct Comparison {
  std::vector<ComparedColumn> columns;  // the current sizing first, then the options
  std::vector<ComparisonRow> rows;
  // "Seçenek B: …" for each column's notes, in column order.
  std::vector<std::string> notes;
};

// The column of an engine's sheet: its figures, its surplus months (KAPSAMA
// above 100 %) and economics, and its notes: stale, an implausible input
// (ImplausibleInputs), a price the economics refuse.
ComparedColumn ColumnOf(const Engine& engine, bool stale, const EconomicInputs& inputs, std::string name);

// The inputs of `option` beside the inputs now on `sheet` (InputsOf with
// the option's rows in place); the views point into `texts` and `option`.
SizingInputs OptionInputs(const Sheet& sheet, const SizingOption& option, std::array<std::string, kInputCount>& texts);

// The option the current sheet makes: its items (when a list's text is its
// chosen item), its texts and `price`, named `name`.
SizingOption OptionOfSheet(const Sheet& sheet, std::string price, std::string name);

// The rows and notes of the columns, with the best of each row marked.
Comparison Compare(std::vector<ComparedColumn> columns);

// The sheets of the options, each on an engine of its own, entered afresh
// only when its inputs have changed since it was last entered.
class OptionSheets {
 public:
  OptionSheets();
  ~OptionSheets();
  const Engine& Computed(std::size_t index, const Sheet& current, const SizingOption& option);
  // Every option is entered again when next asked for (they moved).
  void Clear();

 private:
  struct Slot;
  std::array<std::unique_ptr<Slot>, kMaxOptions> slots_;
};

}  // namespace gh::session
