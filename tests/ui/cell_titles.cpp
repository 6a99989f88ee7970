// Prints every cell's control name and the name a screen reader reads for
// its box, "control TAB title" a line, for tests/ui/screen_reader_test.py.
#include <cstdio>

#include "sheet/cells.hpp"
#include "sheet/report.hpp"

int main() {
  for (const gh::CellInfo& info : gh::kCells) {
    std::printf("%.*s\t%s\n", static_cast<int>(info.control.size()), info.control.data(),
                gh::CellTitle(info.id).c_str());
  }
  return 0;
}
