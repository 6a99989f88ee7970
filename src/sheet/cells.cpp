/*
 * Builds, at compile time, the table of every cell of the sizing sheet and answers lookups on it.
 * Header and footer cells are written out as FixedCell rows, while each monthly column is expanded
 * into its twelve edit cells from kColumns. kCells holds them in the order the header promises.
 * kIndexOfId then maps each id to its table position, and IsCell, FindCell, Info and IsInputCell
 * read through that map. ColumnHeading and CellByControl work straight from kColumns and kCells.
 */
#include "sheet/cells.hpp"

#include "data/catalogue.hpp"
#include "data/climate.hpp"
#include "data/districts.hpp"
#include "sheet/text.hpp"

namespace gh {

namespace {

// One header or footer cell as written out below. FromFixed turns it into a CellInfo, adding the
// list items and leaving month at 0 and startText empty.
struct FixedCell {
  CellId id;
  std::string_view control;
  std::string_view name;
  std::string_view label;
  std::string_view unit;
  CellKind kind;
  Entry entry;
};

using enum CellKind;
using enum Entry;

// Header group, in the window's order.
constexpr FixedCell kHeaderCells[] = {
    {cell::CollectorType, "ComboBox1", "CollectorType", "KOLLEKTÖR   TİPİ", "model name", List, Input},
    {cell::Efficiency, "Edit1", "Efficiency", "VERİM", "fraction", Edit, Computed},
    {cell::NetArea, "Edit2", "NetArea", "NET ALAN", "m² per collector", Edit, Computed},
    {cell::GrossArea, "Edit164", "GrossArea", "BRÜT ALAN", "m² per collector", Edit, Computed},
    {cell::City, "COMBOBOX2", "City", "ŞEHİR", "province name", List, Input},
    {cell::Persons, "Edit3", "Persons", "KİŞİ SAYISI", "persons", Edit, Input},
    {cell::UnitConsumption, "Edit4", "UnitConsumption", "BİRİM SU TÜKETİMİ (lt)", "litres per person and day", Edit, Input},
    {cell::DesiredTemp, "Edit5", "DesiredTemp", "İSTENİLEN SU SICAKLIĞI (°C)", "°C", Edit, Input},
    {cell::DesignMonth, "ComboBox3", "DesignMonth", "HESAP YAPILAN AY       ", "month name", List, Input},
    {cell::DesignCount, "Edit168", "DesignCount", "ADET", "collectors", Edit, Computed},
    {cell::TotalNetArea, "Edit165", "TotalNetArea", "TOPLAM NET ALAN", "m²", Edit, Computed},
    {cell::TotalGrossArea, "Edit166", "TotalGrossArea", "TOPLAM BRÜT ALAN", "m²", Edit, Computed},
    {cell::District, "ComboBox5", "District", "İL/İLÇE", "province or district name", List, Input},
    {cell::AntifreezeRatio, "Edit167", "AntifreezeRatio", "ANTİFİRİZ ORAN %", "percent", Edit, Computed},
};

// Totals row and footer.
constexpr FixedCell kFooterCells[] = {
    {cell::SystemEnergyTotal, "Edit160", "SystemEnergyTotal", "TOPLAM", "kcal", Edit, Computed},
    {cell::SystemWaterTotal, "Edit163", "SystemWaterTotal", "TOPLAM", "litres", Edit, Computed},
    {cell::StorageVolume, "Edit126", "StorageVolume", "DEPOLAMA HACMİ (m³)", "m³", Edit, Computed},
    {cell::PumpFlow, "Edit127", "PumpFlow", "POMPA DEBİSİ (m³/saat)", "m³ per hour", Edit, Computed},
    {cell::PipeSize, "Edit128", "PipeSize", "ANA GİDİŞ-DÖNÜŞ BORU ÇAPI", "inch size text", Edit, Computed},
};

// Control names "Edit1" … "Edit168", kept as static storage for string_views.
constexpr auto kEditNames = [] {
  // Slot 0 is never filled, so slot n holds the name of Edit n. Each slot has room for "Edit",
  // three digits and the terminating zero.
  std::array<std::array<char, 8>, 169> names{};
  for (int n = 1; n <= 168; ++n) {
    auto& s = names[n];
    s = {'E', 'd', 'i', 't', 0, 0, 0, 0};
    // Digits are written from the highest present one down. n = 54 skips the hundreds and gives
    // '5' then '4', so "Edit54"; n = 164 gives "Edit164".
    int pos = 4;
    if (n >= 100) s[pos++] = static_cast<char>('0' + n / 100);
    if (n >= 10) s[pos++] = static_cast<char>('0' + n / 10 % 10);
    s[pos] = static_cast<char>('0' + n % 10);
  }
  return names;
}();

// The view ends at the first zero byte, so it has the name's length, not the slot's 8. n must be 1
// … 168.
constexpr std::string_view EditName(int n) { return std::string_view(kEditNames[n].data()); }

// Only the four list cells get choices; every other cell gets an empty span.
constexpr std::span<const std::string_view> ItemsOf(CellId id) {
  switch (id) {
    case cell::CollectorType: return data::kCollectorItems;
    case cell::City: return data::kProvinceItems;
    case cell::DesignMonth: return kMonthNames;
    case cell::District: return data::kDistrictItems;
    default: return {};
  }
}

constexpr CellInfo FromFixed(const FixedCell& f) {
  CellInfo c;
  c.id = f.id;
  c.control = f.control;
  c.name = f.name;
  c.label = f.label;
  c.unit = f.unit;
  c.kind = f.kind;
  c.entry = f.entry;
  c.items = ItemsOf(f.id);
  return c;
}

}  // namespace

// Heading lines as they stand above each column, top line first; the last
// line is the unit label. "" marks the half of a heading shared with the
// column to the left.
constexpr std::array<ColumnInfo, 12> kColumns{{
    {"MainsTemp", col::MainsTemp, {"ŞEBEKE ", "SUYU", "(°C)"}, "°C", Computed, ""},
    {"SolarEnergy", col::SolarEnergy, {"SOLAR", "ENERJİ", "(kcal/m²)"}, "kcal per m²", Computed, ""},
    {"Occupancy", col::Occupancy, {"DOLULUK ", "ORANI", "0-1"}, "ratio 0 to 1", Input, "1"},
    {"DailyWater", col::DailyWater, {"GÜNLÜK SU ", "TÜKETİMİ", "(lt/gün)"}, "litres per day", Computed, ""},
    {"RequiredEnergy", col::RequiredEnergy, {"GEREKLİ ", "ENERJİ", "(kcal/gün)"}, "kcal per day", Computed, ""},
    {"CollectorEnergy", col::CollectorEnergy, {"BİR KOLLEKTÖRÜN ÜRETTİĞİ", "      ENERJİ", "(kcal/kollek.)"}, "kcal per collector", Computed, ""},
    {"CollectorWater", col::CollectorWater, {"", "SU MİKTARI", "(lt/kollek.)"}, "litres per collector", Computed, ""},
    {"CollectorCount", col::CollectorCount, {"KOLLEKTÖR", "SAYISI", "Adet"}, "collectors", Computed, ""},
    {"SystemEnergy", col::SystemEnergy, {"SİSTEMİN TOPLAM ÜRETTİĞİ", "ENERJİ", "kcal/gün"}, "kcal per day", Computed, ""},
    {"SystemWater", col::SystemWater, {"", "SU MiKTARI", "(lt)"}, "litres", Computed, ""},
    {"Coverage", col::Coverage, {"KARŞILAMA ", "ORANI", "%"}, "percent", Computed, ""},
    {"FlowTemp", col::FlowTemp, {"SABİT DEBİDE", "SU SICAKLIĞI", "°C"}, "°C", Computed, ""},
}};

// Fills the table as 14 header cells, then each column's twelve months (12 × 12 = 144), then 5
// footer cells. That is 163 in all, matching kCellCount, with i counting them.
constexpr std::array<CellInfo, kCellCount> kCells = [] {
  std::array<CellInfo, kCellCount> cells{};
  std::size_t i = 0;
  for (const auto& f : kHeaderCells) cells[i++] = FromFixed(f);
  for (const auto& column : kColumns) {
    for (int m = 1; m <= kMonths; ++m) {
      CellInfo c;
      // A column cell's id is its edit number, so its control name comes straight from EditName:
      // RequiredEnergy[3] is id 56, "Edit56".
      c.id = column.column[m];
      c.control = EditName(c.id);
      c.name = column.name;
      c.month = m;
      // Column cells take only the middle heading line as their label; the full heading with
      // shared lines is built by ColumnHeading.
      c.label = column.heading[1];
      c.unit = column.unit;
      c.kind = CellKind::Edit;
      c.entry = column.entry;
      c.startText = column.startText;
      cells[i++] = c;
    }
  }
  for (const auto& f : kFooterCells) cells[i++] = FromFixed(f);
  return cells;
}();

namespace {
// Maps each of the 173 possible ids to the cell's position in kCells, or -1 for an id with no
// cell, such as 0 or 129.
const std::array<std::int16_t, kCellSlots> kIndexOfId = [] {
  std::array<std::int16_t, kCellSlots> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < kCells.size(); ++i) index[kCells[i].id] = static_cast<std::int16_t>(i);
  return index;
}();
}  // namespace

// The bound check comes first, so the index is never read past its end.
bool IsCell(CellId id) { return id < kCellSlots && kIndexOfId[id] >= 0; }

const CellInfo* FindCell(CellId id) { return IsCell(id) ? &kCells[kIndexOfId[id]] : nullptr; }

// Unlike FindCell this makes no check, so the id must be a cell (IsCell true).
const CellInfo& Info(CellId id) { return kCells[kIndexOfId[id]]; }

bool IsInputCell(CellId id) {
  const CellInfo* info = FindCell(id);
  return info != nullptr && info->entry == Entry::Input;
}

std::string ColumnHeading(std::size_t column, bool withUnit) {
  const std::size_t lines = kColumns[column].heading.size() - (withUnit ? 0 : 1);
  std::string heading;
  for (std::size_t l = 0; l < lines; ++l) {
    std::size_t owner = column;
    while (owner > 0 && kColumns[owner].heading[l].empty()) --owner;
    AppendWords(heading, kColumns[owner].heading[l]);
  }
  return heading;
}

// Linear search over all 163 entries with an exact, case-sensitive match, so "COMBOBOX2" finds
// City but "ComboBox2" finds nothing. The first match wins.
std::optional<CellId> CellByControl(std::string_view control) {
  for (const auto& c : kCells)
    if (c.control == control) return c.id;
  return std::nullopt;
}

}  // namespace gh
