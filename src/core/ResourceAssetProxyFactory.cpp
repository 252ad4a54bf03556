/*
 * Answers asset requests by name, with four kinds going through a find-or-load helper and the
 * others passed on to m_ResFactory. Each cached kind has its own map, so the same name may stand
 * for an effect and a sprite at once. The level helpers sit on top: LoadLuaDatas reads through the
 * text cache, while LoadSprites asks the engine's store directly.
 */
#include "ResourceAssetProxyFactory.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/base/Text.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"

namespace host {
namespace {

// Runs load only on a miss and stores its result, null included, so a name that failed once is not
// tried again. If load throws, nothing is stored and the next call loads anew.
template <class T, class Load>
std::shared_ptr<T> Cached(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache, std::string_view key,
                          Load load) {
  auto found = cache.find(key);
  if (found == cache.end()) found = cache.emplace(std::string(key), load(key)).first;
  return found->second;
}

}  // namespace

std::shared_ptr<engine::Template> ResourceAssetProxyFactory::LoadEffect(std::string_view name) {
  return Cached(m_Effects, name, [this](std::string_view key) { return m_ResFactory.LoadEffect(key); });
}

std::shared_ptr<engine::AudioClip> ResourceAssetProxyFactory::LoadAudioClip(std::string_view name) {
  // Trimming comes before the lookup, so " click " and "click" share one entry and one load.
  return Cached(m_Audios, base::Trim(name), [this](std::string_view key) { return m_ResFactory.LoadAudioClip(key); });
}

std::shared_ptr<engine::Sprite> ResourceAssetProxyFactory::LoadSprite(std::string_view name) {
  return Cached(m_Sprites, base::Trim(name), [this](std::string_view key) { return m_ResFactory.LoadSprite(key); });
}

std::shared_ptr<engine::TextAsset> ResourceAssetProxyFactory::LoadTextAsset(std::string_view name) {
  // The name is the key as given: "a" and "a " are two entries here.
  return Cached(m_TextAsset, name, [this](std::string_view key) { return m_ResFactory.LoadTextAsset(key); });
}

std::shared_ptr<engine::Material> ResourceAssetProxyFactory::LoadMaterial(std::string_view name) {
  return m_ResFactory.LoadMaterial(name);
}

std::shared_ptr<engine::Font> ResourceAssetProxyFactory::LoadFont(std::string_view name) {
  return m_ResFactory.LoadFont(name);
}

std::shared_ptr<engine::Asset> ResourceAssetProxyFactory::LoadSpriteAtlas(std::string_view) { return nullptr; }

std::shared_ptr<engine::Template> ResourceAssetProxyFactory::LoadPanel(std::string_view name) {
  return m_ResFactory.LoadPanel(name);
}

std::shared_ptr<engine::Template> ResourceAssetProxyFactory::LoadPool(std::string_view name) {
  return m_ResFactory.LoadPool(name);
}

std::shared_ptr<engine::Template> ResourceAssetProxyFactory::loadSceneObject(std::string_view name) {
  return m_ResFactory.loadSceneObject(name);
}

std::shared_ptr<engine::DataAsset> ResourceAssetProxyFactory::LoadDataAsset(std::string_view typeName) {
  return m_ResFactory.LoadDataAsset(typeName);
}

std::string ResourceAssetProxyFactory::LoadLuaDatas(int lv) {
  // Level 3 gives "Lv3/datas". A missing text stays cached as null, so later calls for that level
  // throw too.
  const std::string name = "Lv" + std::to_string(lv) + "/datas";
  const auto datas = LoadTextAsset(name);
  if (!datas) throw std::runtime_error("Level data missing: no text asset Text/" + name);
  return datas->Text();
}

std::vector<std::shared_ptr<engine::Sprite>> ResourceAssetProxyFactory::LoadSprites(int lv) {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  // Level 2 reads "Sprite/Level2". The sprites do not enter m_Sprites, and the cast below has no
  // run-time check: it relies on the kind asked for here.
  for (const auto& asset :
       engine::Engine::Get().Resources.LoadAll("Sprite/Level" + std::to_string(lv), engine::AssetKind::Sprite))
    sprites.push_back(std::static_pointer_cast<engine::Sprite>(asset));
  return sprites;
}

}  // namespace host
