// The order in which Tab moves through the cells, the same in every front
// end: the header group, the monthly columns, the footer, the system's two
// columns, then the totals. Computed cells are in it too.
#pragma once

#include <array>
#include <stdexcept>

#include "sheet/cells.hpp"

namespace gh::session {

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

inline constexpr auto kTabOrder = MakeTabOrder();

}  // namespace gh::session
