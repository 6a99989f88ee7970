// Where every control of the main window stands, as data: one row per
// control. Positions and sizes are pixels at 96 dpi (Qt's device-independent
// pixels). Header rows are relative to the header group box, all other rows
// to the window's client area.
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
};

inline constexpr int kHeaderHeight = 273;
// The extent of all controls; the client area scrolls when it is smaller.
inline constexpr int kClientWidth = 1112;
inline constexpr int kClientHeight = 733;

// Restored window geometry (screen coordinates).
inline constexpr int kWindowLeft = 211;
inline constexpr int kWindowTop = 102;
inline constexpr int kWindowWidth = 798;
inline constexpr int kWindowHeight = 570;

// List cells: item height and the number of items visible in the open list.
inline constexpr int kListItemHeight = 13;
inline constexpr int kListVisibleItems = 8;

extern const std::array<CellPlace, kCellCount> kCellPlaces;
extern const std::span<const LabelPlace> kLabelPlaces;

// All 163 cells in tab order, computed cells included (they never take the
// focus because they are disabled).
extern const std::array<CellId, kCellCount> kTabOrder;

}  // namespace gh::ui
