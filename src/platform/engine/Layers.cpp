/*
 * Resolves layer names by an exact, case-sensitive scan of a fixed table, whose numbers are
 * written out because 3 has no name.
 */
#include "Layers.h"

#include <array>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 5> BuiltInLayers{{
    {"Default", 0},
    {"TransparentFX", 1},
    {"Ignore Raycast", 2},
    {"Water", 4},
    {"UI", 5},
}};

}  // namespace

int LayerTable::NameToLayer(std::string_view name) const {
  for (const auto& [layerName, layer] : BuiltInLayers)
    if (layerName == name) return layer;
  return -1;
}

}  // namespace engine
