#pragma once
// Loads from the built-in resource store, by kind folder; no state and no cache.
#include <memory>

#include "IAssetFactory.h"
#include "platform/engine/Resources.h"

namespace host {

class ResourceAssetFactory : public IAssetFactory {
 public:
  std::shared_ptr<engine::Template> LoadEffect(std::string_view name) override;
  std::shared_ptr<engine::AudioClip> LoadAudioClip(std::string_view name) override;
  std::shared_ptr<engine::Sprite> LoadSprite(std::string_view name) override;
  std::shared_ptr<engine::Material> LoadMaterial(std::string_view name) override;
  std::shared_ptr<engine::Font> LoadFont(std::string_view name) override;
  std::shared_ptr<engine::TextAsset> LoadTextAsset(std::string_view name) override;
  std::shared_ptr<engine::Asset> LoadSpriteAtlas(std::string_view name) override;
  std::shared_ptr<engine::Template> LoadPanel(std::string_view name) override;
  std::shared_ptr<engine::Template> LoadPool(std::string_view name) override;
  std::shared_ptr<engine::Template> loadSceneObject(std::string_view name) override;
  std::shared_ptr<engine::DataAsset> LoadDataAsset(std::string_view typeName) override;
  using IAssetFactory::LoadDataAsset;

  // Whatever kind lies at path; warns when there is none.
  std::shared_ptr<engine::Asset> LoadSceneObjectFromResourcePath(std::string_view path);
};

}  // namespace host
