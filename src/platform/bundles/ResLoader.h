#pragma once
// A loader handle of the content-bundle loader kit: loads assets by name from the bundles of the
// active bundle folder (see BundleFolder.h), through the bundle list installed there. A name the
// folder's list does not give, or a folder without a list, is looked up as a path in the built-in
// resource store instead. A malformed list or bundle raises its error.
#include <memory>
#include <optional>
#include <string_view>

#include "InstalledBundles.h"
#include "platform/engine/Resources.h"

namespace bundles {

class ResLoader {
 public:
  static std::unique_ptr<ResLoader> Create();

  // Any kind of asset, or none.
  std::shared_ptr<engine::Asset> LoadSync(std::string_view name);
  std::shared_ptr<engine::Sprite> LoadSprite(std::string_view name);

 private:
  std::shared_ptr<engine::Asset> Load(std::string_view name, engine::AssetKind kind);

  // Opened at the first load rather than at creation: loaders are made before the engine runs.
  std::optional<InstalledBundles> _bundles;
};

}  // namespace bundles
