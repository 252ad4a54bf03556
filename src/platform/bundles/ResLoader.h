#pragma once
// A loader handle of the content-bundle loader kit: loads assets by name.
// Not done here yet: reading content bundles. Until the kit has its bundle reader, a loader finds
// a name as a path in the built-in resource store, which is where the kit falls back to anyway.
#include <memory>
#include <string_view>

#include "platform/engine/Resources.h"

namespace bundles {

class ResLoader {
 public:
  static std::unique_ptr<ResLoader> Create();

  // Any kind of asset, or none.
  std::shared_ptr<engine::Asset> LoadSync(std::string_view name);
  std::shared_ptr<engine::Sprite> LoadSprite(std::string_view name);
};

}  // namespace bundles
