// The trigger table: what runs when each cell changes, and the steps of every
// rule in their order.
//
// A write that changes a cell runs that cell's rule here, nested inside the
// writer, before the writer's next step (Sheet::Write). Every step re-reads
// the cells it needs, so each sees what the nested cascades left behind.
// A rule is named after the control and event that run it; a family bound
// to a column of the monthly table is one procedure for the month m of the
// cell that changed.
#include "calc/rules.hpp"

#include "calc/steps.hpp"

namespace gh {

namespace {

template <typename Step>
void ForEachMonth(Step step) {
  for (int m = 1; m <= kMonths; ++m) step(m);
}

// CollectorType: the user chooses or types a collector model.
void ComboBox1Change(Sheet& s, int) {
  CatalogueLookup(s);
  ForEachMonth([&](int m) { CollectorEnergyStep(s, m, EnergyGuard::SolarAndCollector); });
  ForEachMonth([&](int m) { CollectorWaterStep(s, m); });
  UpdateDesignCount(s);
  ForEachMonth([&](int m) { SystemWaterStep(s, m); });
}

// City: the user chooses or types a province.
void COMBOBOX2Change(Sheet& s, int) {
  ClimateLookup(s);  // each changed MainsTemp[m] runs its required-energy rule
  ForEachMonth([&](int m) { CollectorEnergyStep(s, m, EnergyGuard::CollectorOnly); });
  ForEachMonth([&](int m) {
    CollectorWaterStep(s, m);
    SystemWaterStep(s, m);
  });
  UpdateDesignCount(s);
}

// Persons or UnitConsumption changes: the demand rule.
void Edit3Change(Sheet& s, int) {
  DailyWaterPass(s);
  UpdateDesignCount(s);
}

// DesiredTemp changes: the temperature rule.
void Edit5Change(Sheet& s, int) {
  ForEachMonth([&](int m) { RequiredEnergyStep(s, m); });
  ForEachMonth([&](int m) {
    CollectorWaterStep(s, m);
    SystemWaterStep(s, m);
  });
  UpdateDesignCount(s);
}

// Occupancy[m] changes: the range check and DailyWater[m] (October checks
// after computing).
void Edit30Change(Sheet& s, int m) { OccupancyRule(s, m); }

// MainsTemp[m] or DailyWater[m] changes: the required-energy rule.
void Edit6Change(Sheet& s, int m) { RequiredEnergyStep(s, m); }

// RequiredEnergy[m] changes.
void Edit54Change(Sheet& s, int m) {
  CountStep(s, m);
  CoverageStep(s, m);
}

// CollectorEnergy[m] changes.
void Edit66Change(Sheet& s, int m) { CountStep(s, m); }

// CollectorCount[m] changes.
void Edit90Change(Sheet& s, int) { UpdateDesignCount(s); }

// DesignMonth: the user chooses or types the design month.
void ComboBox3Change(Sheet& s, int) {
  UpdateDesignCount(s);
  ForEachMonth([&](int m) { SystemWaterStep(s, m); });
}

// DesignCount changes: the design-count rule.
void Edit168Change(Sheet& s, int) {
  TotalAreaSteps(s);
  ForEachMonth([&](int m) {
    CollectorEnergyStep(s, m, EnergyGuard::None);
    SystemEnergyStep(s, m);
  });
  StorageVolumeStep(s);
}

// TotalNetArea changes: the total-area rule.
void Edit165Change(Sheet& s, int) {
  PumpFlowStep(s);
  PipeSizeStep(s);
}

// SystemEnergy[m] changes.
void Edit148Change(Sheet& s, int m) {
  CoverageStep(s, m);
  FlowTempStep(s, m);
  UpdateTotals(s);
}

// SystemWater[m] changes.
void Edit136Change(Sheet& s, int) { UpdateTotals(s); }

// District: the user chooses or types a place.
void ComboBox5Change(Sheet& s, int) { DistrictLookup(s); }

// One row of the trigger table: a cell, or a column of twelve cells (then
// `cell` is 0), and the rule's procedure.
struct Trigger {
  CellId cell;
  Column column;
  void (*run)(Sheet&, int);
};

// Every cell with an on-change rule; a write to any other cell runs nothing.
constexpr Trigger kTriggers[] = {
    {cell::CollectorType, {}, ComboBox1Change},
    {cell::City, {}, COMBOBOX2Change},
    {cell::Persons, {}, Edit3Change},
    {cell::UnitConsumption, {}, Edit3Change},  // the demand rule too
    {cell::DesiredTemp, {}, Edit5Change},
    {0, col::Occupancy, Edit30Change},
    {0, col::MainsTemp, Edit6Change},
    {0, col::DailyWater, Edit6Change},  // as MainsTemp[m]
    {0, col::RequiredEnergy, Edit54Change},
    {0, col::CollectorEnergy, Edit66Change},
    {0, col::CollectorCount, Edit90Change},
    {cell::DesignMonth, {}, ComboBox3Change},
    {cell::DesignCount, {}, Edit168Change},
    {cell::TotalNetArea, {}, Edit165Change},
    {0, col::SystemEnergy, Edit148Change},
    {0, col::SystemWater, Edit136Change},
    {cell::District, {}, ComboBox5Change},
};

constexpr Bindings MakeBindings() {
  Bindings bindings{};
  for (const Trigger& t : kTriggers) {
    if (t.cell != 0) {
      bindings[t.cell] = {t.run, 0};
    } else {
      for (int m = 1; m <= kMonths; ++m) bindings[t.column[m]] = {t.run, m};
    }
  }
  return bindings;
}

constexpr Bindings kBindings = MakeBindings();

}  // namespace

const Bindings& RuleBindings() { return kBindings; }

}  // namespace gh
