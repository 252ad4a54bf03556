#pragma once
// The layer table: the names of the layers an object can be put on, and the sorting layers that
// order what world renderers draw. Only the engine's built-in object layers are defined; there
// are no project object layers. The sorting layers are the project's, "Default" among them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerTable {
 public:
  static constexpr int Count = 32;  // objects take layer numbers 0 to Count - 1

  // The number of the named layer, or -1 for a name that is not defined.
  int NameToLayer(std::string_view name) const;

  // Drawn first to last; "Default" is the first unless the project places it.
  void SetSortingLayers(std::vector<std::string> names);
  const std::vector<std::string>& SortingLayers() const { return _sortingLayers; }
  // The place of the named sorting layer in the drawing order, or -1 for a name not defined.
  int SortingLayerIndex(std::string_view name) const;

 private:
  std::vector<std::string> _sortingLayers{"Default"};
};

}  // namespace engine
