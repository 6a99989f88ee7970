// The cells of the sizing sheet: one table that everything else reads.
//
// A cell is addressed by its CellId. Edit cells use their control number
// (`Edit54` is id 54); the four list cells follow after the last edit number.
// A column of the monthly table is addressed as `X[m]`, m = 1 (OCAK) … 12
// (ARALIK): `col::RequiredEnergy[3]` is `Edit56`.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gh {

using CellId = std::uint8_t;

constexpr int kMonths = 12;
constexpr int kCellCount = 163;
constexpr CellId kComboBox1 = 169;
constexpr CellId kCOMBOBOX2 = 170;
constexpr CellId kComboBox3 = 171;
constexpr CellId kComboBox5 = 172;
constexpr int kCellSlots = 173;  // ids 0 … 172; not every id is a cell

constexpr CellId Edit(int n) { return static_cast<CellId>(n); }

// The longest text a cell takes from a person, in code points: far beyond
// any real entry (a number, a name of one of the lists), short enough that
// every message quoting a cell's text stays readable. The window refuses a
// longer paste, the scripting tool a longer script text, the engine a longer
// edit.
inline constexpr std::size_t kMaxCellText = 1000;

inline constexpr std::array<std::string_view, kMonths> kMonthNames{
    "OCAK", "ŞUBAT", "MART",  "NİSAN", "MAYIS", "HAZİRAN",
    "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM",  "KASIM", "ARALIK"};

// A column of the monthly table: twelve consecutive edit cells.
struct Column {
  CellId first;
  constexpr CellId operator[](int month) const {
    return static_cast<CellId>(first + month - 1);
  }
  constexpr bool Contains(CellId c) const { return c >= first && c < first + kMonths; }
  constexpr int MonthOf(CellId c) const { return c - first + 1; }
};

// Descriptive names of the header, totals and footer cells.
namespace cell {
constexpr CellId CollectorType = kComboBox1;
constexpr CellId Efficiency = Edit(1);
constexpr CellId NetArea = Edit(2);
constexpr CellId GrossArea = Edit(164);
constexpr CellId City = kCOMBOBOX2;
constexpr CellId Persons = Edit(3);
constexpr CellId UnitConsumption = Edit(4);
constexpr CellId DesiredTemp = Edit(5);
constexpr CellId DesignMonth = kComboBox3;
constexpr CellId DesignCount = Edit(168);
constexpr CellId TotalNetArea = Edit(165);
constexpr CellId TotalGrossArea = Edit(166);
constexpr CellId District = kComboBox5;
constexpr CellId AntifreezeRatio = Edit(167);
constexpr CellId SystemEnergyTotal = Edit(160);
constexpr CellId SystemWaterTotal = Edit(163);
constexpr CellId StorageVolume = Edit(126);
constexpr CellId PumpFlow = Edit(127);
constexpr CellId PipeSize = Edit(128);
}  // namespace cell

// The columns of the monthly table, by their first (January) cell.
namespace col {
constexpr Column MainsTemp{6};
constexpr Column SolarEnergy{18};
constexpr Column Occupancy{30};
constexpr Column DailyWater{42};
constexpr Column RequiredEnergy{54};
constexpr Column CollectorEnergy{66};
constexpr Column CollectorWater{78};
constexpr Column CollectorCount{90};
constexpr Column Coverage{102};
constexpr Column FlowTemp{114};
constexpr Column SystemWater{136};
constexpr Column SystemEnergy{148};
}  // namespace col

enum class CellKind : std::uint8_t { Edit, List };
enum class Entry : std::uint8_t { Input, Computed };

struct CellInfo {
  CellId id = 0;
  std::string_view control;    // control name, e.g. "Edit54", "COMBOBOX2"
  std::string_view name;       // descriptive or column name, e.g. "RequiredEnergy"
  int month = 0;               // 1 … 12 for a cell of the monthly table, else 0
  std::string_view label;      // label in the window (column cells: the middle heading line)
  std::string_view unit;
  CellKind kind = CellKind::Edit;
  Entry entry = Entry::Computed;
  std::string_view startText;
  std::span<const std::string_view> items;  // list cells only, in stored order
};

// A column of the monthly table with its heading lines (top line first; the
// last line is the unit label). An empty line means a heading shared with the
// column to the left.
struct ColumnInfo {
  std::string_view name;
  Column column;
  std::array<std::string_view, 3> heading;
  std::string_view unit;
  Entry entry;
  std::string_view startText;
};

// The monthly columns in the window's left-to-right order.
extern const std::array<ColumnInfo, 12> kColumns;

// The heading of kColumns[column] on one line, its words separated by single
// blanks; a heading line shared with the column to the left is taken from
// there ("BİR KOLLEKTÖRÜN ÜRETTİĞİ SU MİKTARI (lt/kollek.)"). Without the
// unit line when `withUnit` is false.
std::string ColumnHeading(std::size_t column, bool withUnit = true);

// Window labels that belong to no cell: the heading over the collector
// figures of the header group (ADET … TOPLAM BRÜT ALAN) and the heading over
// the month names.
inline constexpr std::string_view kCollectorHeading = "KOLLEKTÖR";
inline constexpr std::string_view kMonthsHeading = "AYLAR";

// The labelled figures outside the monthly table, in reading order: the
// header group's choices, its collector block (under kCollectorHeading), its
// district block, then the footer.
enum class FigureBlock : std::uint8_t { Choices, Collector, District, Footer };
struct Figure {
  CellId cell;
  FigureBlock block;
};
inline constexpr std::array<Figure, 17> kFigures{{
    {cell::CollectorType, FigureBlock::Choices},    {cell::City, FigureBlock::Choices},
    {cell::Persons, FigureBlock::Choices},          {cell::UnitConsumption, FigureBlock::Choices},
    {cell::DesiredTemp, FigureBlock::Choices},      {cell::DesignMonth, FigureBlock::Choices},
    {cell::DesignCount, FigureBlock::Collector},    {cell::Efficiency, FigureBlock::Collector},
    {cell::NetArea, FigureBlock::Collector},        {cell::GrossArea, FigureBlock::Collector},
    {cell::TotalNetArea, FigureBlock::Collector},   {cell::TotalGrossArea, FigureBlock::Collector},
    {cell::District, FigureBlock::District},        {cell::AntifreezeRatio, FigureBlock::District},
    {cell::StorageVolume, FigureBlock::Footer},     {cell::PumpFlow, FigureBlock::Footer},
    {cell::PipeSize, FigureBlock::Footer},
}};

// The four list cells, in the window's order.
inline constexpr std::array<CellId, 4> kListCells{cell::CollectorType, cell::City,
                                                  cell::DesignMonth, cell::District};

// All 163 cells: header cells, then the twelve columns month by month in
// window order, then the totals row and the footer.
extern const std::array<CellInfo, kCellCount> kCells;

// The table entry of a cell id, or nullptr for an id that is no cell.
const CellInfo* FindCell(CellId id);
const CellInfo& Info(CellId id);  // id must be a cell
std::optional<CellId> CellByControl(std::string_view control);
bool IsCell(CellId id);
// A cell a person fills (a list or an input box); false for an id that is
// no cell.
bool IsInputCell(CellId id);

}  // namespace gh
