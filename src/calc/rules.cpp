// The trigger table: which steps each on-change rule runs, in order.
//
// A write that changes a cell runs that cell's rule here, nested inside the
// writer, before the writer's next step (Sheet::Write). Every step re-reads
// the cells it needs, so each sees what the nested cascades left behind.
#include "calc/engine.hpp"
#include "calc/steps.hpp"

namespace gh {

namespace {

template <typename Step>
void ForEachMonth(Step step) {
  for (int m = 1; m <= kMonths; ++m) step(m);
}

// ComboBox1Change: the user chooses or types a collector model.
void CollectorTypeRule(Sheet& s) {
  CatalogueLookup(s);
  ForEachMonth([&](int m) { CollectorEnergyStep(s, m, EnergyGuard::SolarAndCollector); });
  ForEachMonth([&](int m) { CollectorWaterStep(s, m); });
  UpdateDesignCount(s);
  ForEachMonth([&](int m) { SystemWaterStep(s, m); });
}

// COMBOBOX2Change: the user chooses or types a province.
void CityRule(Sheet& s) {
  ClimateLookup(s);  // each changed MainsTemp[m] runs its required-energy rule
  ForEachMonth([&](int m) { CollectorEnergyStep(s, m, EnergyGuard::CollectorOnly); });
  ForEachMonth([&](int m) {
    CollectorWaterStep(s, m);
    SystemWaterStep(s, m);
  });
  UpdateDesignCount(s);
}

// Edit3Change, Edit4Change: Persons or UnitConsumption changes.
void DemandRule(Sheet& s) {
  DailyWaterPass(s);
  UpdateDesignCount(s);
}

// Edit5Change: DesiredTemp changes.
void TemperatureRule(Sheet& s) {
  ForEachMonth([&](int m) { RequiredEnergyStep(s, m); });
  ForEachMonth([&](int m) {
    CollectorWaterStep(s, m);
    SystemWaterStep(s, m);
  });
  UpdateDesignCount(s);
}

// Edit54Change … Edit65Change: RequiredEnergy[m] changes.
void RequiredEnergyChanged(Sheet& s, int m) {
  CountStep(s, m);
  CoverageStep(s, m);
}

// ComboBox3Change: the user chooses or types the design month.
void DesignMonthRule(Sheet& s) {
  UpdateDesignCount(s);
  ForEachMonth([&](int m) { SystemWaterStep(s, m); });
}

// Edit168Change: DesignCount changes (the design-count rule).
void DesignCountRule(Sheet& s) {
  TotalAreaSteps(s);
  ForEachMonth([&](int m) {
    CollectorEnergyStep(s, m, EnergyGuard::None);
    SystemEnergyStep(s, m);
  });
  StorageVolumeStep(s);
}

// Edit165Change: TotalNetArea changes (the total-area rule).
void TotalNetAreaRule(Sheet& s) {
  PumpFlowStep(s);
  PipeSizeStep(s);
}

// Edit148Change … Edit159Change: SystemEnergy[m] changes.
void SystemEnergyChanged(Sheet& s, int m) {
  CoverageStep(s, m);
  FlowTempStep(s, m);
  UpdateTotals(s);
}

}  // namespace

void RunCellRule(Sheet& s, CellId changed) {
  const CellInfo& info = Info(changed);
  const int m = info.month;
  switch (info.rule) {
    case Rule::None: return;
    case Rule::ComboBox1Change: return CollectorTypeRule(s);
    case Rule::COMBOBOX2Change: return CityRule(s);
    case Rule::Demand: return DemandRule(s);
    case Rule::Edit5Change: return TemperatureRule(s);
    case Rule::OccupancyChange: return OccupancyRule(s, m);
    case Rule::RequiredEnergyRule: return RequiredEnergyStep(s, m);  // MainsTemp[m], DailyWater[m]
    case Rule::RequiredEnergyChange: return RequiredEnergyChanged(s, m);
    case Rule::CollectorEnergyChange: return CountStep(s, m);
    case Rule::CollectorCountChange: return UpdateDesignCount(s);
    case Rule::ComboBox3Change: return DesignMonthRule(s);
    case Rule::Edit168Change: return DesignCountRule(s);
    case Rule::Edit165Change: return TotalNetAreaRule(s);
    case Rule::SystemEnergyChange: return SystemEnergyChanged(s, m);
    case Rule::SystemWaterChange: return UpdateTotals(s);
    case Rule::ComboBox5Change: return DistrictLookup(s);
  }
}

}  // namespace gh
