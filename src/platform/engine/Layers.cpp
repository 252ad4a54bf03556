/*
 * Finds object layers in a fixed table and sorting layers in a replaceable list, both by exact,
 * case-sensitive name.
 */
#include "Layers.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {

// The numbers are not positions: 3 is skipped, so "Water" is 4.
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

void LayerTable::SetSortingLayers(std::vector<std::string> names) {
  // {"Back", "Front"} becomes {"Default", "Back", "Front"}, which puts "Back" at 1; {"Back",
  // "Default"} keeps its order.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  _sortingLayers = std::move(names);
}

int LayerTable::SortingLayerIndex(std::string_view name) const {
  // Of duplicate names, the first gives the place.
  const auto found = std::find(_sortingLayers.begin(), _sortingLayers.end(), name);
  return found == _sortingLayers.end() ? -1 : static_cast<int>(found - _sortingLayers.begin());
}

}  // namespace engine
