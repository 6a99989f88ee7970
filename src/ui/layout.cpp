#include "ui/layout.hpp"

#include <stdexcept>
#include <vector>

#include "session/tab_order.hpp"

namespace gh::ui {

namespace {
using enum Area;
using enum LabelStyle;

struct Point {
  int x = 0, y = 0;
};

// Header group: each cell with its label to the left of it.
struct HeaderRow {
  CellId cell;
  Point label;
  Point at;
  int width;
};
constexpr HeaderRow kHeaderRows[] = {
    {cell::CollectorType, {5, 25}, {160, 25}, 289},
    {cell::City, {5, 66}, {160, 65}, 289},
    {cell::Persons, {5, 108}, {160, 105}, 287},
    {cell::UnitConsumption, {5, 149}, {160, 144}, 288},
    {cell::DesiredTemp, {5, 191}, {160, 184}, 290},
    {cell::DesignMonth, {5, 232}, {160, 224}, 290},
    {cell::DesignCount, {473, 40}, {612, 40}, 121},
    {cell::Efficiency, {473, 68}, {612, 67}, 121},
    {cell::NetArea, {473, 97}, {612, 94}, 121},
    {cell::GrossArea, {473, 125}, {612, 120}, 121},
    {cell::TotalNetArea, {473, 154}, {612, 147}, 121},
    {cell::TotalGrossArea, {473, 182}, {612, 174}, 121},
    {cell::District, {473, 221}, {611, 214}, 145},
    {cell::AntifreezeRatio, {473, 249}, {611, 241}, 146},
};
// The heading over the collector block (ADET … TOPLAM BRÜT ALAN).
constexpr Point kCollectorHeadingAt{636, 16};

struct BannerPlace {
  BannerField field;
  Point at;
  int width, height;
  LabelStyle style;
};
constexpr BannerPlace kBanner[] = {
    {BannerField::Name, {757, 40}, 345, 29, BannerName},
    {BannerField::Address, {773, 136}, 292, 16, BannerLine},
    {BannerField::Phone, {773, 165}, 123, 16, BannerLine},
    {BannerField::Fax, {773, 195}, 120, 16, BannerLine},
    {BannerField::Email, {773, 224}, 138, 16, BannerLine},
};

// The monthly columns left to right: the x of their cells and where their
// heading lines stand, top line first. A top line shared with the column to
// the right has a fixed width over both; a line shared with the column to
// the left is that column's and has no place here.
struct ColumnPlace {
  Column column;
  int x;
  std::array<Point, 3> heading;
  int spanWidth = 0;
  LabelStyle unitStyle = Table;
};
constexpr int kSpanHeight = 14;
constexpr ColumnPlace kColumnPlaces[] = {
    {col::MainsTemp, 65, {{{84, 280}, {90, 299}, {95, 315}}}},
    {col::SolarEnergy, 153, {{{168, 280}, {169, 298}, {169, 315}}}},
    {col::Occupancy, 241, {{{252, 280}, {259, 300}, {270, 318}}}},
    {col::DailyWater, 329, {{{340, 280}, {345, 301}, {348, 317}}}},
    {col::RequiredEnergy, 417, {{{430, 280}, {435, 300}, {430, 318}}}},
    {col::CollectorEnergy, 505, {{{504, 280}, {497, 296}, {504, 316}}}, 155},
    {col::CollectorWater, 593, {{{}, {602, 298}, {605, 317}}}},
    {col::CollectorCount, 681, {{{692, 280}, {699, 300}, {705, 318}}}},
    {col::SystemEnergy, 769, {{{774, 281}, {785, 301}, {785, 319}}}, 152},
    {col::SystemWater, 857, {{{}, {865, 300}, {881, 316}}}},
    {col::Coverage, 944, {{{952, 280}, {960, 296}, {976, 316}}}, 0, TableSmall},
    {col::FlowTemp, 1032, {{{1032, 280}, {1032, 296}, {1056, 312}}}},
};
constexpr Point kMonthsHeadingAt{6, 280};

// The cells of the monthly table that stand off the row grid.
struct OffGrid {
  CellId cell;
  int y;
};
constexpr OffGrid kOffGrid[] = {
    {col::Occupancy[2], 358},
    {col::SystemEnergy[1], 332},  {col::SystemEnergy[2], 359},  {col::SystemEnergy[3], 383},
    {col::SystemEnergy[4], 407},  {col::SystemEnergy[5], 431},  {col::SystemEnergy[6], 455},
    {col::SystemEnergy[7], 479},  {col::SystemEnergy[8], 503},  {col::SystemEnergy[9], 527},
    {col::SystemEnergy[10], 551}, {col::SystemEnergy[11], 575}, {col::SystemEnergy[12], 599},
};

// Month names left of the rows, at x 6; October's stands further right.
constexpr int kMonthLabelX = 6;
constexpr int kOctoberLabelX = 9;
constexpr int kMonthLabelDrop = 4;  // below its row's cells

// Totals row: the two totals under their columns, the label left of them.
constexpr int kTotalsY = 624;
constexpr Point kTotalsLabelAt{707, 628};

// Footer: each cell with its label to the left of it, all 170 wide.
struct FooterRow {
  CellId cell;
  Point label;
  Point at;
};
constexpr FooterRow kFooterRows[] = {
    {cell::StorageVolume, {3, 673}, {195, 669}},
    {cell::PumpFlow, {3, 694}, {195, 690}},
    {cell::PipeSize, {3, 716}, {195, 712}},
};
constexpr int kFooterWidth = 170;

constexpr int ColumnX(Column column) {
  for (const ColumnPlace& place : kColumnPlaces) {
    if (place.column.first == column.first) return place.x;
  }
  throw std::logic_error("no such column");
}

constexpr int CellY(Column column, int month) {
  for (const OffGrid& off : kOffGrid) {
    if (off.cell == column[month]) return off.y;
  }
  return RowY(month);
}

constexpr std::array<CellPlace, kCellCount> MakeCellPlaces() {
  std::array<CellPlace, kCellCount> places{};
  std::size_t n = 0;
  for (const HeaderRow& row : kHeaderRows) {
    places[n++] = {row.cell, Header, row.at.x, row.at.y, row.width, kCellHeight};
  }
  for (const ColumnPlace& column : kColumnPlaces) {
    for (int m = 1; m <= kMonths; ++m) {
      places[n++] = {column.column[m], Client, column.x, CellY(column.column, m), kTableCellWidth,
                     kCellHeight};
    }
  }
  for (CellId total : {cell::SystemEnergyTotal, cell::SystemWaterTotal}) {
    const Column column = total == cell::SystemEnergyTotal ? col::SystemEnergy : col::SystemWater;
    places[n++] = {total, Client, ColumnX(column), kTotalsY, kTableCellWidth, kCellHeight};
  }
  for (const FooterRow& row : kFooterRows) {
    places[n++] = {row.cell, Client, row.at.x, row.at.y, kFooterWidth, kCellHeight};
  }
  if (n != kCellCount) throw std::logic_error("the layout does not place every cell");
  return places;
}

constexpr auto kCellPlaces = MakeCellPlaces();

const ColumnInfo& ColumnOf(Column column) {
  for (const ColumnInfo& info : kColumns) {
    if (info.column.first == column.first) return info;
  }
  throw std::logic_error("a column of the layout is not in the cell table");
}

std::vector<LabelPlace> MakeLabelPlaces() {
  std::vector<LabelPlace> labels;
  const auto text = [](Point at, std::string_view text, LabelStyle style, Area area = Client) {
    return LabelPlace{text, area, at.x, at.y, 0, 0, style};
  };
  // Header group: each label names its cell.
  for (const HeaderRow& row : kHeaderRows) {
    if (row.cell == cell::DesignCount) {  // the first of the collector block
      labels.push_back(text(kCollectorHeadingAt, kCollectorHeading, HeaderText, Header));
    }
    LabelPlace label = text(row.label, Info(row.cell).label, HeaderText, Header);
    label.names = row.cell;
    labels.push_back(label);
  }
  for (const BannerPlace& line : kBanner) {
    labels.push_back({"", Header, line.at.x, line.at.y, line.width, line.height, line.style, line.field});
  }
  // Monthly table headings, column by column, top line first.
  labels.push_back(text(kMonthsHeadingAt, kMonthsHeading, Table));
  for (const ColumnPlace& place : kColumnPlaces) {
    const ColumnInfo& column = ColumnOf(place.column);
    for (std::size_t line = 0; line < column.heading.size(); ++line) {
      if (column.heading[line].empty()) continue;  // the left column's line
      const bool unit = line + 1 == column.heading.size();
      LabelPlace label = text(place.heading[line], column.heading[line], unit ? place.unitStyle : Table);
      if (line == 0 && place.spanWidth > 0) {
        label.width = place.spanWidth;
        label.height = kSpanHeight;
      }
      labels.push_back(label);
    }
  }
  for (int m = 1; m <= kMonths; ++m) {
    const int x = m == 10 ? kOctoberLabelX : kMonthLabelX;
    labels.push_back(text({x, RowY(m) + kMonthLabelDrop}, kMonthNames[m - 1], Table));
  }
  // Totals row: its label names both totals, so it is no single box's buddy.
  labels.push_back(text(kTotalsLabelAt, Info(cell::SystemEnergyTotal).label, Table));
  for (const FooterRow& row : kFooterRows) {
    LabelPlace label = text(row.label, Info(row.cell).label, Table);
    label.names = row.cell;
    labels.push_back(label);
  }
  return labels;
}

}  // namespace

const std::array<CellPlace, kCellCount>& CellPlaces() { return kCellPlaces; }

std::span<const LabelPlace> LabelPlaces() {
  static const std::vector<LabelPlace> labels = MakeLabelPlaces();
  return labels;
}

const std::array<CellId, kCellCount>& TabOrder() { return session::kTabOrder; }

}  // namespace gh::ui
