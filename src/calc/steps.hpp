// The steps the on-change rules are made of, one group per calculation
// area. calc/rules.cpp strings them together in the order of each rule.
// Every step reads its cells when it runs and writes through the sheet's
// write procedure; a failure throws RuleFailure and ends the rule run.
#pragma once

#include "sheet/sheet.hpp"

namespace gh {

// Reference lookups (calc/lookups.cpp).
void CatalogueLookup(Sheet& s);   // Efficiency, NetArea emptied, then the chosen model's figures
void ClimateLookup(Sheet& s);     // MainsTemp[m], SolarEnergy[m] of the chosen province, alternating
void DistrictLookup(Sheet& s);    // AntifreezeRatio of the chosen place
void ActivationReset(Sheet& s);   // CollectorType, Efficiency, NetArea emptied

// Hot-water demand (calc/demand.cpp).
void DailyWaterPass(Sheet& s);             // DailyWater[1..12] from Persons × UnitConsumption × Occupancy[m]
void OccupancyRule(Sheet& s, int month);   // range check and DailyWater[m]

// Heating energy demand (calc/heating.cpp).
void RequiredEnergyStep(Sheet& s, int month);
void TemperatureCheck(Sheet& s);           // Edit5Exit

// Collector yield (calc/collector_yield.cpp).
enum class EnergyGuard {
  SolarAndCollector,  // SolarEnergy[m], Efficiency, NetArea all non-empty
  CollectorOnly,      // Efficiency, NetArea non-empty; SolarEnergy[m] untested
  None,               // no test: the three cells are always converted
};
void CollectorEnergyStep(Sheet& s, int month, EnergyGuard guard);
void CollectorWaterStep(Sheet& s, int month);

// Collector count and design month (calc/collector_count.cpp).
void CountStep(Sheet& s, int month);
void UpdateDesignCount(Sheet& s);

// System yield and coverage (calc/system_yield.cpp).
void SystemEnergyStep(Sheet& s, int month);
void SystemWaterStep(Sheet& s, int month);
void CoverageStep(Sheet& s, int month);
void FlowTempStep(Sheet& s, int month);
void UpdateTotals(Sheet& s);

// Installation sizing (calc/sizing.cpp).
void TotalAreaSteps(Sheet& s);      // TotalNetArea, TotalGrossArea (skipped for "0")
void StorageVolumeStep(Sheet& s);
void PumpFlowStep(Sheet& s);
void PipeSizeStep(Sheet& s);

}  // namespace gh
