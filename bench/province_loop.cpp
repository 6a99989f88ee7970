// The engine alone, the same code natively and as WebAssembly (under node):
// province changes ANTALYA <-> ARDAHAN in the engine benchmark's sizing
// (ARVEN QT1, 4 persons, 50 litres, 45 °C, OCAK), timed in batches of 200;
// prints the median microseconds per change. bench/web_bench.py runs both.
//
//   province_loop [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "calc/engine.hpp"
#include "sheet/cells.hpp"

namespace {

int IndexOf(gh::CellId list, std::string_view item) {
  const auto& items = gh::Info(list).items;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return static_cast<int>(i);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace gh;
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 25;
  Engine e;
  e.Activate();
  e.Choose(cell::CollectorType, IndexOf(cell::CollectorType, "ARVEN QT1"));
  e.Choose(cell::City, IndexOf(cell::City, "ANTALYA"));
  e.Edit(cell::Persons, "4");
  e.Edit(cell::UnitConsumption, "50");
  e.Edit(cell::DesiredTemp, "45");
  e.Choose(cell::DesignMonth, IndexOf(cell::DesignMonth, "OCAK"));
  const int there = IndexOf(cell::City, "ARDAHAN"), back = IndexOf(cell::City, "ANTALYA");
  constexpr int kBatch = 200;
  for (int i = 0; i < kBatch; ++i) e.Choose(cell::City, i % 2 ? back : there);  // warm-up
  std::vector<double> us;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) e.Choose(cell::City, i % 2 ? back : there);
    const std::chrono::duration<double, std::micro> t = std::chrono::steady_clock::now() - t0;
    us.push_back(t.count() / kBatch);
  }
  std::sort(us.begin(), us.end());
  std::printf("%.2f\n", us[us.size() / 2]);
  return e.Text(cell::City) == "ANTALYA" ? 0 : 1;
}
