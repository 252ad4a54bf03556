#include "ResLoader.h"

#include "platform/engine/Engine.h"

namespace bundles {

std::unique_ptr<ResLoader> ResLoader::Create() { return std::make_unique<ResLoader>(); }

std::shared_ptr<engine::Asset> ResLoader::LoadSync(std::string_view name) {
  return engine::Engine::Get().Resources.Load(name, engine::AssetKind::Any);
}

std::shared_ptr<engine::Sprite> ResLoader::LoadSprite(std::string_view name) {
  return engine::Engine::Get().Resources.Load<engine::Sprite>(name);
}

}  // namespace bundles
