#include "ui/layout.hpp"

#include <stdexcept>

namespace gh::ui {

namespace {
using enum Area;
using enum LabelStyle;

constexpr LabelPlace kLabels[] = {
    // Header group: labels left of their cells.
    {"KOLLEKTÖR   TİPİ", Header, 5, 25, 0, 0, HeaderText},
    {"ŞEHİR", Header, 5, 66, 0, 0, HeaderText},
    {"KİŞİ SAYISI", Header, 5, 108, 0, 0, HeaderText},
    {"BİRİM SU TÜKETİMİ (lt)", Header, 5, 149, 0, 0, HeaderText},
    {"İSTENİLEN SU SICAKLIĞI (°C)", Header, 5, 191, 0, 0, HeaderText},
    {"HESAP YAPILAN AY       ", Header, 5, 232, 0, 0, HeaderText},
    {kCollectorHeading, Header, 636, 16, 0, 0, HeaderText},
    {"ADET", Header, 473, 40, 0, 0, HeaderText},
    {"VERİM", Header, 473, 68, 0, 0, HeaderText},
    {"NET ALAN", Header, 473, 97, 0, 0, HeaderText},
    {"BRÜT ALAN", Header, 473, 125, 0, 0, HeaderText},
    {"TOPLAM NET ALAN", Header, 473, 154, 0, 0, HeaderText},
    {"TOPLAM BRÜT ALAN", Header, 473, 182, 0, 0, HeaderText},
    {"İL/İLÇE", Header, 473, 221, 0, 0, HeaderText},
    {"ANTİFİRİZ ORAN %", Header, 473, 249, 0, 0, HeaderText},
    // Banner.
    {"", Header, 757, 40, 345, 29, BannerName, BannerField::Name},
    {"", Header, 773, 136, 292, 16, BannerLine, BannerField::Address},
    {"", Header, 773, 165, 123, 16, BannerLine, BannerField::Phone},
    {"", Header, 773, 195, 120, 16, BannerLine, BannerField::Fax},
    {"", Header, 773, 224, 138, 16, BannerLine, BannerField::Email},
    // Monthly table headings, column by column, top line first.
    {kMonthsHeading, Client, 6, 280, 0, 0, Table},
    {"ŞEBEKE ", Client, 84, 280, 0, 0, Table},
    {"SUYU", Client, 90, 299, 0, 0, Table},
    {"(°C)", Client, 95, 315, 0, 0, Table},
    {"SOLAR", Client, 168, 280, 0, 0, Table},
    {"ENERJİ", Client, 169, 298, 0, 0, Table},
    {"(kcal/m²)", Client, 169, 315, 0, 0, Table},
    {"DOLULUK ", Client, 252, 280, 0, 0, Table},
    {"ORANI", Client, 259, 300, 0, 0, Table},
    {"0-1", Client, 270, 318, 0, 0, Table},
    {"GÜNLÜK SU ", Client, 340, 280, 0, 0, Table},
    {"TÜKETİMİ", Client, 345, 301, 0, 0, Table},
    {"(lt/gün)", Client, 348, 317, 0, 0, Table},
    {"GEREKLİ ", Client, 430, 280, 0, 0, Table},
    {"ENERJİ", Client, 435, 300, 0, 0, Table},
    {"(kcal/gün)", Client, 430, 318, 0, 0, Table},
    {"BİR KOLLEKTÖRÜN ÜRETTİĞİ", Client, 504, 280, 155, 14, Table},
    {"      ENERJİ", Client, 497, 296, 0, 0, Table},
    {"(kcal/kollek.)", Client, 504, 316, 0, 0, Table},
    {"SU MİKTARI", Client, 602, 298, 0, 0, Table},
    {"(lt/kollek.)", Client, 605, 317, 0, 0, Table},
    {"KOLLEKTÖR", Client, 692, 280, 0, 0, Table},
    {"SAYISI", Client, 699, 300, 0, 0, Table},
    {"Adet", Client, 705, 318, 0, 0, Table},
    {"SİSTEMİN TOPLAM ÜRETTİĞİ", Client, 774, 281, 152, 14, Table},
    {"ENERJİ", Client, 785, 301, 0, 0, Table},
    {"kcal/gün", Client, 785, 319, 0, 0, Table},
    {"SU MiKTARI", Client, 865, 300, 0, 0, Table},
    {"(lt)", Client, 881, 316, 0, 0, Table},
    {"KARŞILAMA ", Client, 952, 280, 0, 0, Table},
    {"ORANI", Client, 960, 296, 0, 0, Table},
    {"%", Client, 976, 316, 0, 0, TableSmall},
    {"SABİT DEBİDE", Client, 1032, 280, 0, 0, Table},
    {"SU SICAKLIĞI", Client, 1032, 296, 0, 0, Table},
    {"°C", Client, 1056, 312, 0, 0, Table},
    // Month names.
    {"OCAK", Client, 6, 337, 0, 0, Table},
    {"ŞUBAT", Client, 6, 361, 0, 0, Table},
    {"MART", Client, 6, 385, 0, 0, Table},
    {"NİSAN", Client, 6, 409, 0, 0, Table},
    {"MAYIS", Client, 6, 433, 0, 0, Table},
    {"HAZİRAN", Client, 6, 457, 0, 0, Table},
    {"TEMMUZ", Client, 6, 481, 0, 0, Table},
    {"AĞUSTOS", Client, 6, 505, 0, 0, Table},
    {"EYLÜL", Client, 6, 529, 0, 0, Table},
    {"EKİM", Client, 9, 553, 0, 0, Table},
    {"KASIM", Client, 6, 577, 0, 0, Table},
    {"ARALIK", Client, 6, 601, 0, 0, Table},
    // Totals row and footer.
    {"TOPLAM", Client, 707, 628, 0, 0, Table},
    {"DEPOLAMA HACMİ (m³)", Client, 3, 673, 0, 0, Table},
    {"POMPA DEBİSİ (m³/saat)", Client, 3, 694, 0, 0, Table},
    {"ANA GİDİŞ-DÖNÜŞ BORU ÇAPI", Client, 3, 716, 0, 0, Table},
};

// Order of the table: header group, the monthly columns left to right (each
// January to December), totals row, footer.
constexpr std::array<CellPlace, kCellCount> kCells = {{
    // Header group.
    {cell::CollectorType, Header, 160, 25, 289, 21},
    {cell::City, Header, 160, 65, 289, 21},
    {cell::Persons, Header, 160, 105, 287, 21},
    {cell::UnitConsumption, Header, 160, 144, 288, 21},
    {cell::DesiredTemp, Header, 160, 184, 290, 21},
    {cell::DesignMonth, Header, 160, 224, 290, 21},
    {cell::DesignCount, Header, 612, 40, 121, 21},
    {cell::Efficiency, Header, 612, 67, 121, 21},
    {cell::NetArea, Header, 612, 94, 121, 21},
    {cell::GrossArea, Header, 612, 120, 121, 21},
    {cell::TotalNetArea, Header, 612, 147, 121, 21},
    {cell::TotalGrossArea, Header, 612, 174, 121, 21},
    {cell::District, Header, 611, 214, 145, 21},
    {cell::AntifreezeRatio, Header, 611, 241, 146, 21},
    // MainsTemp
    {Edit(6), Client, 65, 333, 80, 21},
    {Edit(7), Client, 65, 357, 80, 21},
    {Edit(8), Client, 65, 381, 80, 21},
    {Edit(9), Client, 65, 405, 80, 21},
    {Edit(10), Client, 65, 429, 80, 21},
    {Edit(11), Client, 65, 453, 80, 21},
    {Edit(12), Client, 65, 477, 80, 21},
    {Edit(13), Client, 65, 501, 80, 21},
    {Edit(14), Client, 65, 525, 80, 21},
    {Edit(15), Client, 65, 549, 80, 21},
    {Edit(16), Client, 65, 573, 80, 21},
    {Edit(17), Client, 65, 597, 80, 21},
    // SolarEnergy
    {Edit(18), Client, 153, 333, 80, 21},
    {Edit(19), Client, 153, 357, 80, 21},
    {Edit(20), Client, 153, 381, 80, 21},
    {Edit(21), Client, 153, 405, 80, 21},
    {Edit(22), Client, 153, 429, 80, 21},
    {Edit(23), Client, 153, 453, 80, 21},
    {Edit(24), Client, 153, 477, 80, 21},
    {Edit(25), Client, 153, 501, 80, 21},
    {Edit(26), Client, 153, 525, 80, 21},
    {Edit(27), Client, 153, 549, 80, 21},
    {Edit(28), Client, 153, 573, 80, 21},
    {Edit(29), Client, 153, 597, 80, 21},
    // Occupancy
    {Edit(30), Client, 241, 333, 80, 21},
    {Edit(31), Client, 241, 358, 80, 21},
    {Edit(32), Client, 241, 381, 80, 21},
    {Edit(33), Client, 241, 405, 80, 21},
    {Edit(34), Client, 241, 429, 80, 21},
    {Edit(35), Client, 241, 453, 80, 21},
    {Edit(36), Client, 241, 477, 80, 21},
    {Edit(37), Client, 241, 501, 80, 21},
    {Edit(38), Client, 241, 525, 80, 21},
    {Edit(39), Client, 241, 549, 80, 21},
    {Edit(40), Client, 241, 573, 80, 21},
    {Edit(41), Client, 241, 597, 80, 21},
    // DailyWater
    {Edit(42), Client, 329, 333, 80, 21},
    {Edit(43), Client, 329, 357, 80, 21},
    {Edit(44), Client, 329, 381, 80, 21},
    {Edit(45), Client, 329, 405, 80, 21},
    {Edit(46), Client, 329, 429, 80, 21},
    {Edit(47), Client, 329, 453, 80, 21},
    {Edit(48), Client, 329, 477, 80, 21},
    {Edit(49), Client, 329, 501, 80, 21},
    {Edit(50), Client, 329, 525, 80, 21},
    {Edit(51), Client, 329, 549, 80, 21},
    {Edit(52), Client, 329, 573, 80, 21},
    {Edit(53), Client, 329, 597, 80, 21},
    // RequiredEnergy
    {Edit(54), Client, 417, 333, 80, 21},
    {Edit(55), Client, 417, 357, 80, 21},
    {Edit(56), Client, 417, 381, 80, 21},
    {Edit(57), Client, 417, 405, 80, 21},
    {Edit(58), Client, 417, 429, 80, 21},
    {Edit(59), Client, 417, 453, 80, 21},
    {Edit(60), Client, 417, 477, 80, 21},
    {Edit(61), Client, 417, 501, 80, 21},
    {Edit(62), Client, 417, 525, 80, 21},
    {Edit(63), Client, 417, 549, 80, 21},
    {Edit(64), Client, 417, 573, 80, 21},
    {Edit(65), Client, 417, 597, 80, 21},
    // CollectorEnergy
    {Edit(66), Client, 505, 333, 80, 21},
    {Edit(67), Client, 505, 357, 80, 21},
    {Edit(68), Client, 505, 381, 80, 21},
    {Edit(69), Client, 505, 405, 80, 21},
    {Edit(70), Client, 505, 429, 80, 21},
    {Edit(71), Client, 505, 453, 80, 21},
    {Edit(72), Client, 505, 477, 80, 21},
    {Edit(73), Client, 505, 501, 80, 21},
    {Edit(74), Client, 505, 525, 80, 21},
    {Edit(75), Client, 505, 549, 80, 21},
    {Edit(76), Client, 505, 573, 80, 21},
    {Edit(77), Client, 505, 597, 80, 21},
    // CollectorWater
    {Edit(78), Client, 593, 333, 80, 21},
    {Edit(79), Client, 593, 357, 80, 21},
    {Edit(80), Client, 593, 381, 80, 21},
    {Edit(81), Client, 593, 405, 80, 21},
    {Edit(82), Client, 593, 429, 80, 21},
    {Edit(83), Client, 593, 453, 80, 21},
    {Edit(84), Client, 593, 477, 80, 21},
    {Edit(85), Client, 593, 501, 80, 21},
    {Edit(86), Client, 593, 525, 80, 21},
    {Edit(87), Client, 593, 549, 80, 21},
    {Edit(88), Client, 593, 573, 80, 21},
    {Edit(89), Client, 593, 597, 80, 21},
    // CollectorCount
    {Edit(90), Client, 681, 333, 80, 21},
    {Edit(91), Client, 681, 357, 80, 21},
    {Edit(92), Client, 681, 381, 80, 21},
    {Edit(93), Client, 681, 405, 80, 21},
    {Edit(94), Client, 681, 429, 80, 21},
    {Edit(95), Client, 681, 453, 80, 21},
    {Edit(96), Client, 681, 477, 80, 21},
    {Edit(97), Client, 681, 501, 80, 21},
    {Edit(98), Client, 681, 525, 80, 21},
    {Edit(99), Client, 681, 549, 80, 21},
    {Edit(100), Client, 681, 573, 80, 21},
    {Edit(101), Client, 681, 597, 80, 21},
    // SystemEnergy
    {Edit(148), Client, 769, 332, 80, 21},
    {Edit(149), Client, 769, 359, 80, 21},
    {Edit(150), Client, 769, 383, 80, 21},
    {Edit(151), Client, 769, 407, 80, 21},
    {Edit(152), Client, 769, 431, 80, 21},
    {Edit(153), Client, 769, 455, 80, 21},
    {Edit(154), Client, 769, 479, 80, 21},
    {Edit(155), Client, 769, 503, 80, 21},
    {Edit(156), Client, 769, 527, 80, 21},
    {Edit(157), Client, 769, 551, 80, 21},
    {Edit(158), Client, 769, 575, 80, 21},
    {Edit(159), Client, 769, 599, 80, 21},
    // SystemWater
    {Edit(136), Client, 857, 333, 80, 21},
    {Edit(137), Client, 857, 357, 80, 21},
    {Edit(138), Client, 857, 381, 80, 21},
    {Edit(139), Client, 857, 405, 80, 21},
    {Edit(140), Client, 857, 429, 80, 21},
    {Edit(141), Client, 857, 453, 80, 21},
    {Edit(142), Client, 857, 477, 80, 21},
    {Edit(143), Client, 857, 501, 80, 21},
    {Edit(144), Client, 857, 525, 80, 21},
    {Edit(145), Client, 857, 549, 80, 21},
    {Edit(146), Client, 857, 573, 80, 21},
    {Edit(147), Client, 857, 597, 80, 21},
    // Coverage
    {Edit(102), Client, 944, 333, 80, 21},
    {Edit(103), Client, 944, 357, 80, 21},
    {Edit(104), Client, 944, 381, 80, 21},
    {Edit(105), Client, 944, 405, 80, 21},
    {Edit(106), Client, 944, 429, 80, 21},
    {Edit(107), Client, 944, 453, 80, 21},
    {Edit(108), Client, 944, 477, 80, 21},
    {Edit(109), Client, 944, 501, 80, 21},
    {Edit(110), Client, 944, 525, 80, 21},
    {Edit(111), Client, 944, 549, 80, 21},
    {Edit(112), Client, 944, 573, 80, 21},
    {Edit(113), Client, 944, 597, 80, 21},
    // FlowTemp
    {Edit(114), Client, 1032, 333, 80, 21},
    {Edit(115), Client, 1032, 357, 80, 21},
    {Edit(116), Client, 1032, 381, 80, 21},
    {Edit(117), Client, 1032, 405, 80, 21},
    {Edit(118), Client, 1032, 429, 80, 21},
    {Edit(119), Client, 1032, 453, 80, 21},
    {Edit(120), Client, 1032, 477, 80, 21},
    {Edit(121), Client, 1032, 501, 80, 21},
    {Edit(122), Client, 1032, 525, 80, 21},
    {Edit(123), Client, 1032, 549, 80, 21},
    {Edit(124), Client, 1032, 573, 80, 21},
    {Edit(125), Client, 1032, 597, 80, 21},
    // Totals row.
    {cell::SystemEnergyTotal, Client, 769, 624, 80, 21},
    {cell::SystemWaterTotal, Client, 857, 624, 80, 21},
    // Footer.
    {cell::StorageVolume, Client, 195, 669, 170, 21},
    {cell::PumpFlow, Client, 195, 690, 170, 21},
    {cell::PipeSize, Client, 195, 712, 170, 21},
}};

constexpr std::array<CellId, kCellCount> MakeTabOrder() {
  std::array<CellId, kCellCount> order{};
  int n = 0;
  for (CellId c : {cell::CollectorType, cell::Efficiency, cell::NetArea, cell::City, cell::Persons,
                   cell::UnitConsumption, cell::DesiredTemp, cell::DesignMonth, cell::GrossArea,
                   cell::TotalNetArea, cell::TotalGrossArea, cell::District, cell::AntifreezeRatio,
                   cell::DesignCount}) {
    order[n++] = c;
  }
  auto column = [&](Column col) {
    for (int m = 1; m <= kMonths; ++m) order[n++] = col[m];
  };
  for (Column col : {col::SolarEnergy, col::Occupancy, col::DailyWater, col::RequiredEnergy,
                     col::CollectorEnergy, col::CollectorWater, col::CollectorCount, col::Coverage,
                     col::FlowTemp, col::MainsTemp}) {
    column(col);
  }
  for (CellId c : {cell::StorageVolume, cell::PumpFlow, cell::PipeSize}) order[n++] = c;
  column(col::SystemWater);
  column(col::SystemEnergy);
  order[n++] = cell::SystemEnergyTotal;
  order[n++] = cell::SystemWaterTotal;
  if (n != kCellCount) throw std::logic_error("tab order does not list every cell");
  return order;
}

constexpr auto kOrder = MakeTabOrder();

}  // namespace

const std::array<CellPlace, kCellCount> kCellPlaces = kCells;
const std::span<const LabelPlace> kLabelPlaces{kLabels};
const std::array<CellId, kCellCount> kTabOrder = kOrder;

}  // namespace gh::ui
