#pragma once
// Loads through the content-bundle loader kit. It serves text assets, sprites and scene-object
// templates; every other kind raises a not-implemented error. Names reach the kit unprefixed.
#include <memory>

#include "IAssetFactory.h"
#include "platform/bundles/ResLoader.h"
#include "platform/engine/Resources.h"

namespace host {

class BundleAssetFactory : public IAssetFactory {
 public:
  BundleAssetFactory();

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

 private:
  std::unique_ptr<bundles::ResLoader> _resLoaderTextAsset;
  std::unique_ptr<bundles::ResLoader> _resLoaderSprite;
  std::unique_ptr<bundles::ResLoader> _resLoaderSceneObject;
};

}  // namespace host
