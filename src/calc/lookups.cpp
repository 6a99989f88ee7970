// The reference lookups: each reads the row of its table at the selected
// position of its list cell; position -1 reads no row.
#include <charconv>

#include "calc/steps.hpp"
#include "data/catalogue.hpp"
#include "data/climate.hpp"
#include "data/districts.hpp"

namespace gh {

void CatalogueLookup(Sheet& s) {
  s.Write(cell::Efficiency, "");
  s.Write(cell::NetArea, "");
  int i = s.Selected(cell::CollectorType);
  if (i < 0 || i >= static_cast<int>(data::kCatalogue.size())) return;
  const data::CollectorModel& model = data::kCatalogue[static_cast<std::size_t>(i)];
  s.Write(cell::Efficiency, model.efficiency);
  s.Write(cell::NetArea, model.netArea);
  s.Write(cell::GrossArea, model.grossArea);
}

void ClimateLookup(Sheet& s) {
  int i = s.Selected(cell::City);
  if (i < 0 || i >= data::kProvinceCount) return;
  for (int m = 1; m <= kMonths; ++m) {
    s.WriteNumber(col::MainsTemp[m], static_cast<Real>(data::MainsTemp(i, m - 1)));
    s.WriteNumber(col::SolarEnergy[m], static_cast<Real>(data::SolarEnergy(i, m - 1)));
  }
}

void DistrictLookup(Sheet& s) {
  int i = s.Selected(cell::District);
  if (i < 0 || i >= data::kDistrictCount) return;
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, data::kDistrictPercents[static_cast<std::size_t>(i)]);
  s.Write(cell::AntifreezeRatio, std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

void ActivationReset(Sheet& s) {
  // The climate and catalogue tables are compiled in; activation only
  // empties the collector selection.
  s.Write(cell::CollectorType, "");
  s.Write(cell::Efficiency, "");
  s.Write(cell::NetArea, "");
}

}  // namespace gh
