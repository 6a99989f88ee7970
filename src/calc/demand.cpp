// Hot-water demand: DailyWater from Persons, UnitConsumption and the
// monthly Occupancy ratio, and the range check of the occupancy cells.
#include "calc/steps.hpp"

namespace gh {

namespace {

constexpr std::string_view kOccupancyMessage = "Lütfen 0-1 arası bir değer giriniz";

// (Persons × UnitConsumption) × Occupancy[m], or nothing when one is empty.
bool DailyWaterOf(Sheet& s, int m, Real& out) {
  if (s.IsEmpty(cell::Persons) || s.IsEmpty(cell::UnitConsumption) || s.IsEmpty(col::Occupancy[m]))
    return false;
  Real persons = s.Number(cell::Persons);
  Real unit = s.Number(cell::UnitConsumption);
  Real ratio = s.Number(col::Occupancy[m]);
  out = Mul(Mul(persons, unit), ratio);
  return true;
}

void OccupancyRangeCheck(Sheet& s, int m) {
  if (s.IsEmpty(col::Occupancy[m])) return;
  Real ratio = s.Number(col::Occupancy[m]);
  if (ratio < 0 || ratio > 1) {
    s.ShowMessage(MessageKind::Occupancy, kOccupancyMessage);
    s.Write(col::Occupancy[m], "1");  // runs this rule again, nested
  }
}

void OccupancyDemand(Sheet& s, int m) {
  Real water;
  if (!DailyWaterOf(s, m, water)) return;
  // December's own rule writes a whole number.
  if (m == 12) water = RoundHalfEven(water);
  s.WriteNumber(col::DailyWater[m], water);
}

}  // namespace

void DailyWaterPass(Sheet& s) {
  for (int m = 1; m <= kMonths; ++m) {
    Real water;
    if (DailyWaterOf(s, m, water)) s.WriteNumber(col::DailyWater[m], water);
  }
}

void OccupancyRule(Sheet& s, int m) {
  if (m == 10) {  // October computes with the entered ratio before checking it
    OccupancyDemand(s, m);
    OccupancyRangeCheck(s, m);
  } else {
    OccupancyRangeCheck(s, m);
    OccupancyDemand(s, m);
  }
}

}  // namespace gh
