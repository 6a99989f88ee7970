// The collector catalogue: the 18 models of the CollectorType list, in the
// list's stored order, with the figures the sizing needs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace gh::data {

enum class PipeClass : char { S = 'S', L = 'L' };

struct CollectorModel {
  std::string_view item;        // the list item text, also the model's name
  std::string_view efficiency;  // value texts written as they stand ("0,60")
  std::string_view netArea;     // m² per collector
  std::string_view grossArea;   // m² per collector
  std::uint16_t storageFactor;  // m³ of storage per m² of net collector area, in thousandths
  PipeClass pipeClass;
};

inline constexpr std::array<CollectorModel, 18> kCatalogue{{
    {"ARVEN QT1", "0,53", "1,6", "1,8", 50, PipeClass::S},
    {"ARVEN QT2", "0,58", "1,6", "1,8", 50, PipeClass::S},
    {"ARVEN QR3", "0,63", "1,6", "1,8", 55, PipeClass::S},
    {"ARVEN NV4", "0,53", "1,6", "1,8", 50, PipeClass::S},
    {"ARVEN NV5", "0,53", "1,6", "1,8", 50, PipeClass::S},
    {"TORVANA S QT1", "0,55", "1,6", "1,8", 50, PipeClass::S},
    {"TORVANA S QT2", "0,60", "1,6", "1,8", 50, PipeClass::S},
    {"TORVANA S QR3", "0,65", "1,6", "1,8", 55, PipeClass::S},
    {"TORVANA S NV4", "0,55", "1,6", "1,8", 50, PipeClass::S},
    {"TORVANA S NV5", "0,55", "1,6", "1,8", 50, PipeClass::S},
    {"TORVANA S ZK6", "0,74", "1,6", "1,8", 60, PipeClass::S},
    {"TORVANA L QT8", "0,55", "2,1", "2,3", 50, PipeClass::L},
    {"TORVANA L QT9", "0,60", "2,1", "2,3", 50, PipeClass::L},
    {"TORVANA L QW3", "0,65", "2,1", "2,3", 55, PipeClass::L},
    {"TORVANA L ZK6", "0,74", "2,1", "2,3", 60, PipeClass::L},
    {"CERTA NV4", "0,53", "1,6", "1,8", 50, PipeClass::S},
    {"CERTA NV5", "0,53", "1,6", "1,8", 50, PipeClass::S},
    {"CERTA QR3", "0,63", "1,6", "1,8", 55, PipeClass::S},
}};

inline constexpr auto kCollectorItems = [] {
  std::array<std::string_view, kCatalogue.size()> items{};
  for (std::size_t i = 0; i < kCatalogue.size(); ++i) items[i] = kCatalogue[i].item;
  return items;
}();

// The model whose name equals `text` exactly, or nullptr.
constexpr const CollectorModel* FindModel(std::string_view text) {
  for (const auto& model : kCatalogue)
    if (model.item == text) return &model;
  return nullptr;
}

}  // namespace gh::data
