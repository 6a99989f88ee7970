// Heating energy demand: RequiredEnergy from DailyWater and the rise from
// MainsTemp to DesiredTemp, and the range check of DesiredTemp.
#include "calc/steps.hpp"

namespace gh {

namespace {
constexpr std::string_view kTemperatureMessage = "Lütfen 35 ile 100 arası bir değer giriniz";
}

void RequiredEnergyStep(Sheet& s, int m) {
  if (s.IsEmpty(cell::DesiredTemp) || s.IsEmpty(col::MainsTemp[m]) || s.IsEmpty(col::DailyWater[m]))
    return;
  Real desired = s.Number(cell::DesiredTemp);
  Real mains = s.Number(col::MainsTemp[m]);
  Real rise = Sub(desired, mains);
  Real water = s.Number(col::DailyWater[m]);
  s.WriteNumber(col::RequiredEnergy[m], RoundHalfEven(Mul(water, rise)));
}

void TemperatureCheck(Sheet& s) {
  Real desired = s.Number(cell::DesiredTemp);  // no empty test
  if (desired < 35 || desired > 100) {
    s.ShowMessage(MessageKind::Temperature, kTemperatureMessage);
    s.ReturnFocus(cell::DesiredTemp);
  }
}

}  // namespace gh
