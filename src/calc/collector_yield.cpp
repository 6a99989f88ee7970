// Collector yield: CollectorEnergy of one collector from Efficiency, NetArea
// and SolarEnergy, and the CollectorWater that energy heats to DesiredTemp.
#include "calc/steps.hpp"

namespace gh {

namespace {
// Applied last, after efficiency × area × SolarEnergy[m], just before the single rounding.
constexpr Real kYieldFactor = Decimal(95, 2);  // 0,95
}

void CollectorEnergyStep(Sheet& s, int m, EnergyGuard guard) {
  // The guard picks which empty cells end the step early; with None all three cells are read as
  // numbers even when empty.
  switch (guard) {
    case EnergyGuard::SolarAndCollector:
      if (s.IsEmpty(col::SolarEnergy[m]) || s.IsEmpty(cell::Efficiency) || s.IsEmpty(cell::NetArea)) return;
      break;
    case EnergyGuard::CollectorOnly:
      if (s.IsEmpty(cell::Efficiency) || s.IsEmpty(cell::NetArea)) return;
      break;
    case EnergyGuard::None:
      break;
  }
  Real efficiency = s.Number(cell::Efficiency);
  Real area = s.Number(cell::NetArea);
  // For example 0,5 × 2 = 1, × 100 = 100, × 0,95 = 95, written as 95.
  Real energy = Mul(efficiency, area);
  energy = Mul(energy, s.Number(col::SolarEnergy[m]));
  energy = Mul(energy, kYieldFactor);
  s.WriteNumber(col::CollectorEnergy[m], RoundHalfEven(energy));
}

void CollectorWaterStep(Sheet& s, int m) {
  if (s.IsEmpty(cell::DesiredTemp) || s.IsEmpty(col::MainsTemp[m]) || s.IsEmpty(col::CollectorEnergy[m]))
    return;
  Real energy = s.Number(col::CollectorEnergy[m]);
  Real desired = s.Number(cell::DesiredTemp);
  Real mains = s.Number(col::MainsTemp[m]);
  // Water one collector heats per day is its energy over the rise: 95 / (45 − 15) ≈ 3,17 is
  // written as 3.
  s.WriteNumber(col::CollectorWater[m], RoundHalfEven(Div(energy, Sub(desired, mains))));
}

}  // namespace gh
