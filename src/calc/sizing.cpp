// Installation sizing: total collector areas, storage volume, pump flow and
// the main flow-and-return pipe size from DesignCount and the chosen model.
#include <array>

#include "calc/steps.hpp"
#include "data/catalogue.hpp"

namespace gh {

namespace {

constexpr Real kPumpFlowPerArea = Decimal(75, 3);  // 0,075 m³/h per m² of net area

struct Rung {
  std::int32_t classS;  // largest DesignCount of the rung, pipe class S
  std::int32_t classL;  // the same for class L
  std::string_view size;
};

// Pipe ladder; the last rung has no upper bound.
constexpr std::int32_t kNoBound = INT32_MAX;
constexpr std::array<Rung, 10> kPipeLadder{{
    {4, 3, "3/4\""},
    {10, 8, "1\""},
    {20, 15, "1 1/4\""},
    {30, 24, "1 1/2\""},
    {50, 40, "2\""},
    {75, 60, "2 1/2\""},
    {110, 90, "3\""},
    {200, 150, "4\""},
    {300, 230, "5\""},
    {kNoBound, kNoBound, "6\""},
}};

}  // namespace

void TotalAreaSteps(Sheet& s) {
  if (s.Text(cell::DesignCount) != "0") {
    Real count = s.Number(cell::DesignCount);
    s.WriteNumber(cell::TotalNetArea, Mul(count, s.Number(cell::NetArea)));
  }
  if (s.Text(cell::DesignCount) != "0") {
    Real count = s.Number(cell::DesignCount);
    s.WriteNumber(cell::TotalGrossArea, Mul(count, s.Number(cell::GrossArea)));
  }
}

void StorageVolumeStep(Sheet& s) {
  const data::CollectorModel* model = data::FindModel(s.Text(cell::CollectorType));
  if (model == nullptr) return;
  Real volume = Mul(s.Number(cell::DesignCount), Decimal(model->storageFactor, 3));
  volume = Mul(volume, s.Number(cell::NetArea));
  s.WriteNumber(cell::StorageVolume, volume);
}

void PumpFlowStep(Sheet& s) {
  s.WriteNumber(cell::PumpFlow, Mul(s.Number(cell::TotalNetArea), kPumpFlowPerArea));
}

void PipeSizeStep(Sheet& s) {
  const data::CollectorModel* model = data::FindModel(s.Text(cell::CollectorType));
  if (model == nullptr) return;
  std::int32_t count = ReadWholeNumber(s.Text(cell::DesignCount));
  if (count < 1) return;
  for (const Rung& rung : kPipeLadder) {
    std::int32_t upper = model->pipeClass == data::PipeClass::L ? rung.classL : rung.classS;
    if (count <= upper) {
      s.Write(cell::PipeSize, rung.size);
      return;
    }
  }
}

}  // namespace gh
