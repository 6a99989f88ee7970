// Where every control of the main window stands. Positions and sizes are
// pixels at 96 dpi (Qt's device-independent pixels). Header places are
// relative to the header group box, all other places to the window's client
// area.
//
// The monthly table is described by its rules: each column's x, one y per
// month row, and the short list of cells that stand off that grid. Labels
// take their texts from the cell table (a cell's label, a column's heading
// line, a month name), so that no Turkish text is written twice.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "sheet/cells.hpp"

namespace gh::ui {

enum class Area : std::uint8_t { Header, Client };

struct CellPlace {
  CellId cell;
  Area area;
  int x, y, width, height;
};

enum class LabelStyle : std::uint8_t {
  HeaderText,  // header group: 8 pt regular, black on white
  Table,       // monthly table, totals row, footer: 9 pt regular, black on silver
  TableSmall,  // the "%" heading: 8 pt regular, black on silver
  BannerName,  // maker's name: 18 pt bold, navy
  BannerLine,  // maker's address lines: 10 pt regular, navy on silver
};

// The banner lines take their texts from the build settings.
enum class BannerField : std::uint8_t { None, Name, Address, Phone, Fax, Email };

struct LabelPlace {
  std::string_view text;  // empty for a banner line
  Area area;
  int x, y;
  int width, height;  // 0 × 0: as large as its text
  LabelStyle style;
  BannerField banner = BannerField::None;
  CellId names = 0;  // the one cell this label names (its buddy), 0 for none
};

inline constexpr int kHeaderHeight = 273;
// The extent of all controls; the client area scrolls when it is smaller.
inline constexpr int kClientWidth = 1112;
inline constexpr int kClientHeight = 733;

// The line that counts the stale figures, in the header group under the
// banner's last line (e-mail at y 224, 16 high) and right of the district
// boxes (which end at x 757): free room that no box or label uses.
inline constexpr int kStaleNoticeX = 773;
inline constexpr int kStaleNoticeY = 247;
inline constexpr int kStaleNoticeWidth = 332;
inline constexpr int kStaleNoticeHeight = 20;
// The line after a save or a written PDF: right of the installation's
// figures, under the monthly table, where no box stands.
inline constexpr int kFileNoticeX = 380;
inline constexpr int kFileNoticeY = 676;
inline constexpr int kFileNoticeWidth = 725;
inline constexpr int kFileNoticeHeight = 20;

// The line naming the months of surplus heat: between the maker's name and
// its address, free room of the same width.
inline constexpr int kSurplusNoticeY = 112;

// Restored window geometry (screen coordinates).
inline constexpr int kWindowLeft = 211;
inline constexpr int kWindowTop = 102;
inline constexpr int kWindowWidth = 798;
inline constexpr int kWindowHeight = 570;

// List cells: item height and the number of items visible in the open list.
inline constexpr int kListItemHeight = 13;
inline constexpr int kListVisibleItems = 8;

// The monthly table: every cell 80 × 21; the cells of month m at RowY(m)
// (off-grid cells excepted), its month name at RowY(m) + 4.
inline constexpr int kTableCellWidth = 80;
inline constexpr int kCellHeight = 21;
constexpr int RowY(int month) { return 333 + 24 * (month - 1); }

// Every cell, in creation order: the header group, the monthly columns left
// to right (each January to December), the totals row, the footer.
const std::array<CellPlace, kCellCount>& CellPlaces();

// Every label, banner lines included.
std::span<const LabelPlace> LabelPlaces();

// All 163 cells in tab order, computed cells included (they never take the
// focus because they are disabled).
const std::array<CellId, kCellCount>& TabOrder();

}  // namespace gh::ui
