// System yield and coverage: what DesignCount collectors deliver per month
// (SystemEnergy, SystemWater), the Coverage of RequiredEnergy, the FlowTemp
// of the daily water, and the yearly totals.
#include "calc/steps.hpp"

namespace gh {

void SystemEnergyStep(Sheet& s, int m) {
  // Neither cell is tested for the empty text.
  Real count = s.Number(cell::DesignCount);
  Real perCollector = s.Number(col::CollectorEnergy[m]);
  s.WriteNumber(col::SystemEnergy[m], Mul(count, perCollector));
}

void SystemWaterStep(Sheet& s, int m) {
  if (s.IsEmpty(cell::DesignCount)) return;
  Real count = s.Number(cell::DesignCount);
  Real perCollector = s.Number(col::CollectorWater[m]);  // not tested
  s.WriteNumber(col::SystemWater[m], Mul(count, perCollector));
}

// A month without demand (nobody there, or the water wanted at the mains
// temperature) has no coverage and no flow temperature: the steps write the
// empty text instead of dividing by zero, and the rule goes on.

void CoverageStep(Sheet& s, int m) {
  if (s.IsEmpty(col::SystemEnergy[m]) || s.IsEmpty(col::RequiredEnergy[m])) return;
  Real percent = Mul(s.Number(col::SystemEnergy[m]), 100);
  const Real demand = s.Number(col::RequiredEnergy[m]);
  if (demand == 0) {
    s.Write(col::Coverage[m], "");
    return;
  }
  percent = Div(percent, demand);
  s.WriteNumber(col::Coverage[m], RoundHalfEven(percent));
}

void FlowTempStep(Sheet& s, int m) {
  if (s.IsEmpty(col::SystemEnergy[m])) return;
  Real energy = s.Number(col::SystemEnergy[m]);
  Real water = s.Number(col::DailyWater[m]);
  Real mains = s.Number(col::MainsTemp[m]);
  if (water == 0) {
    s.Write(col::FlowTemp[m], "");
    return;
  }
  // One kcal warms one litre by one degree: energy / water is the rise.
  s.WriteNumber(col::FlowTemp[m], RoundHalfEven(Add(Div(energy, water), mains)));
}

namespace {
void UpdateTotal(Sheet& s, Column column, CellId total) {
  for (int m = 1; m <= kMonths; ++m)
    if (s.IsEmpty(column[m])) return;
  Real sum = s.Number(column[1]);
  for (int m = 2; m <= kMonths; ++m) sum = Add(sum, s.Number(column[m]));
  s.WriteNumber(total, sum);
}
}  // namespace

void UpdateTotals(Sheet& s) {
  UpdateTotal(s, col::SystemEnergy, cell::SystemEnergyTotal);
  UpdateTotal(s, col::SystemWater, cell::SystemWaterTotal);
}

}  // namespace gh
