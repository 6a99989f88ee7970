// Collector count and design month: CollectorCount per month, and
// DesignCount copied from the count of the month DesignMonth names.
#include "calc/steps.hpp"

namespace gh {

void CountStep(Sheet& s, int m) {
  if (!s.IsEmpty(col::RequiredEnergy[m]) && !s.IsEmpty(col::CollectorEnergy[m])) {
    Real required = s.Number(col::RequiredEnergy[m]);
    Real perCollector = s.Number(col::CollectorEnergy[m]);
    s.WriteNumber(col::CollectorCount[m], RoundHalfEven(Div(required, perCollector)));
  }
  // A month never needs "0" collectors; the "0" above has run its cascade.
  if (s.Text(col::CollectorCount[m]) == "0") s.Write(col::CollectorCount[m], "1");
}

void UpdateDesignCount(Sheet& s) {
  bool named = false;
  for (int m = 1; m <= kMonths; ++m) {
    if (s.Text(cell::DesignMonth) == kMonthNames[m - 1]) {
      named = true;
      s.Write(cell::DesignCount, s.Text(col::CollectorCount[m]));
    }
  }
  if (!named) s.Write(cell::DesignCount, "");
}

}  // namespace gh
