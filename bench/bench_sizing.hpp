// The sizing the engine's benchmarks start from: ARVEN QT1 in ANTALYA, 4
// persons, 50 litres, 45 °C, designed for OCAK.
#pragma once

#include <string_view>

#include "calc/engine.hpp"
#include "sheet/cells.hpp"

namespace gh::bench {

inline int IndexOf(CellId list, std::string_view item) {
  const auto& items = Info(list).items;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return static_cast<int>(i);
  return -1;
}

// Model, province, persons, litres, temperature and design month set.
inline void Fill(Engine& e) {
  e.Activate();
  e.Choose(cell::CollectorType, IndexOf(cell::CollectorType, "ARVEN QT1"));
  e.Choose(cell::City, IndexOf(cell::City, "ANTALYA"));
  e.Edit(cell::Persons, "4");
  e.Edit(cell::UnitConsumption, "50");
  e.Edit(cell::DesiredTemp, "45");
  e.Choose(cell::DesignMonth, IndexOf(cell::DesignMonth, "OCAK"));
}

}  // namespace gh::bench
