#pragma once
// A scene-object template: the authored object tree, instantiated by the scene manager. Apart
// from the other assets, since only the files that build or read templates need the JSON library.
#include <nlohmann/json.hpp>

#include "Resources.h"

namespace engine {

class Template : public Asset {
  ENGINE_TYPE_NAME(Template)
  ENGINE_ASSET_KIND(Template)
 public:
  nlohmann::json Tree;
};

}  // namespace engine
