#pragma once
// The active factory: caches the kinds that are loaded again and again (effects, audio clips,
// sprites, text assets) and passes everything else to the resource-store factory. A cache entry,
// once made, is kept for the process, a failed load included.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ResourceAssetFactory.h"
#include "platform/engine/Resources.h"

namespace host {

class ResourceAssetProxyFactory : public IAssetFactory {
 public:
  std::shared_ptr<engine::Template> LoadEffect(std::string_view name) override;
  std::shared_ptr<engine::AudioClip> LoadAudioClip(std::string_view name) override;  // name trimmed
  std::shared_ptr<engine::Sprite> LoadSprite(std::string_view name) override;        // name trimmed
  std::shared_ptr<engine::Material> LoadMaterial(std::string_view name) override;
  std::shared_ptr<engine::Font> LoadFont(std::string_view name) override;
  std::shared_ptr<engine::TextAsset> LoadTextAsset(std::string_view name) override;
  std::shared_ptr<engine::Asset> LoadSpriteAtlas(std::string_view name) override;
  std::shared_ptr<engine::Template> LoadPanel(std::string_view name) override;
  std::shared_ptr<engine::Template> LoadPool(std::string_view name) override;
  std::shared_ptr<engine::Template> loadSceneObject(std::string_view name) override;
  std::shared_ptr<engine::DataAsset> LoadDataAsset(std::string_view typeName) override;
  using IAssetFactory::LoadDataAsset;

  // The text of the level's data, "Text/Lv<lv>/datas"; raises an error when it is missing.
  std::string LoadLuaDatas(int lv);
  // Every sprite of the folder "Sprite/Level<lv>", read afresh on each call.
  std::vector<std::shared_ptr<engine::Sprite>> LoadSprites(int lv);

 private:
  template <class T>
  using Cache = std::map<std::string, std::shared_ptr<T>, std::less<>>;

  ResourceAssetFactory m_ResFactory;
  Cache<engine::Template> m_Effects;
  Cache<engine::AudioClip> m_Audios;
  Cache<engine::Sprite> m_Sprites;
  Cache<engine::TextAsset> m_TextAsset;
};

}  // namespace host
