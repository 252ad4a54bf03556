#pragma once
// Loads assets by kind and short name; each kind has its own folder in the store. Every load
// returns a shared asset of the store, or none when nothing suitable is found.
#include <memory>
#include <string_view>

#include "platform/engine/Resources.h"

namespace host {

class IAssetFactory {
 public:
  IAssetFactory() = default;
  virtual ~IAssetFactory() = default;
  IAssetFactory(const IAssetFactory&) = delete;
  IAssetFactory& operator=(const IAssetFactory&) = delete;

  virtual std::shared_ptr<engine::Template> LoadEffect(std::string_view name) = 0;
  virtual std::shared_ptr<engine::AudioClip> LoadAudioClip(std::string_view name) = 0;
  virtual std::shared_ptr<engine::Sprite> LoadSprite(std::string_view name) = 0;
  virtual std::shared_ptr<engine::Material> LoadMaterial(std::string_view name) = 0;
  virtual std::shared_ptr<engine::Font> LoadFont(std::string_view name) = 0;
  virtual std::shared_ptr<engine::TextAsset> LoadTextAsset(std::string_view name) = 0;
  // The engine has no sprite atlases: the resource-store factories give none.
  virtual std::shared_ptr<engine::Asset> LoadSpriteAtlas(std::string_view name) = 0;
  virtual std::shared_ptr<engine::Template> LoadPanel(std::string_view name) = 0;
  virtual std::shared_ptr<engine::Template> LoadPool(std::string_view name) = 0;
  virtual std::shared_ptr<engine::Template> loadSceneObject(std::string_view name) = 0;
  // The data asset stored under its type's simple name.
  virtual std::shared_ptr<engine::DataAsset> LoadDataAsset(std::string_view typeName) = 0;

  template <class T>
  std::shared_ptr<T> LoadDataAsset() {
    return std::dynamic_pointer_cast<T>(LoadDataAsset(T::ClassName));
  }
};

}  // namespace host
