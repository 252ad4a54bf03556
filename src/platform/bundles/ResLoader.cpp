/*
 * Turns a name into an asset by asking the installed bundles first and the built-in resource store
 * second, with both public loads going through one private step.
 */
#include "ResLoader.h"

#include "BundleFolder.h"
#include "platform/engine/Engine.h"

namespace bundles {

std::unique_ptr<ResLoader> ResLoader::Create() { return std::make_unique<ResLoader>(); }

std::shared_ptr<engine::Asset> ResLoader::LoadSync(std::string_view name) { return Load(name, engine::AssetKind::Any); }

std::shared_ptr<engine::Sprite> ResLoader::LoadSprite(std::string_view name) {
  // An asset of another type comes back as null.
  return std::dynamic_pointer_cast<engine::Sprite>(Load(name, engine::AssetKind::Sprite));
}

std::shared_ptr<engine::Asset> ResLoader::Load(std::string_view name, engine::AssetKind kind) {
  if (!_bundles) _bundles.emplace(ActiveBundleFolder());
  if (auto bundled = _bundles->Load(name, kind)) return *bundled;
  return engine::Engine::Get().Resources.Load(name, kind);
}

}  // namespace bundles
