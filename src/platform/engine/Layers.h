#pragma once
// The layer table: the names of the layers an object can be put on. Only the engine's built-in
// layers are defined; there are no project layers and nothing uses layers for rendering or hits.
#include <string_view>

namespace engine {

class LayerTable {
 public:
  static constexpr int Count = 32;  // objects take layer numbers 0 to Count - 1

  // The number of the named layer, or -1 for a name that is not defined.
  int NameToLayer(std::string_view name) const;
};

}  // namespace engine
