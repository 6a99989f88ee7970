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
#include <vector>

#include "bench_sizing.hpp"

int main(int argc, char** argv) {
  using namespace gh;
  using bench::IndexOf;
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 25;
  Engine e;
  bench::Fill(e);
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
