/*
 * Turns an asset name into a path in the engine's resource store and loads it as the wanted kind.
 * LoadIn puts a fixed folder in front of the name, while LoadAnyAs, used for materials and fonts,
 * takes the name as the whole path. A request that finds nothing is passed on as the store's
 * answer, and only LoadSceneObjectFromResourcePath adds a warning.
 */
#include "ResourceAssetFactory.h"

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"

namespace host {
namespace {

engine::ResourceStore& Store() { return engine::Engine::Get().Resources; }

template <class T>
std::shared_ptr<T> LoadIn(std::string_view folder, std::string_view name) {
  // The two parts are joined without a separator, so the folder must bring its own slash:
  // "Effect/" and "Boom" give "Effect/Boom".
  return Store().Load<T>(std::string(folder) + std::string(name));
}

// Asks the store for any kind and keeps the asset only when it is of the wanted one.
template <class T>
std::shared_ptr<T> LoadAnyAs(std::string_view path) {
  // The cast yields null both for an absent asset and for one of another kind, so the caller
  // cannot tell the two apart.
  return std::dynamic_pointer_cast<T>(Store().Load(path, engine::AssetKind::Any));
}

}  // namespace

std::shared_ptr<engine::Template> ResourceAssetFactory::LoadEffect(std::string_view name) {
  return LoadIn<engine::Template>("Effect/", name);
}

std::shared_ptr<engine::AudioClip> ResourceAssetFactory::LoadAudioClip(std::string_view name) {
  return LoadIn<engine::AudioClip>("Audio/", name);
}

std::shared_ptr<engine::Sprite> ResourceAssetFactory::LoadSprite(std::string_view name) {
  return LoadIn<engine::Sprite>("Sprite/", name);
}

std::shared_ptr<engine::Material> ResourceAssetFactory::LoadMaterial(std::string_view name) {
  return LoadAnyAs<engine::Material>(name);
}

std::shared_ptr<engine::Font> ResourceAssetFactory::LoadFont(std::string_view name) {
  return LoadAnyAs<engine::Font>(name);
}

std::shared_ptr<engine::TextAsset> ResourceAssetFactory::LoadTextAsset(std::string_view name) {
  return LoadIn<engine::TextAsset>("Text/", name);
}

// The store is not asked: the result is null for every name.
std::shared_ptr<engine::Asset> ResourceAssetFactory::LoadSpriteAtlas(std::string_view) { return nullptr; }

std::shared_ptr<engine::Template> ResourceAssetFactory::LoadPanel(std::string_view name) {
  return LoadIn<engine::Template>("UI/", name);
}

std::shared_ptr<engine::Template> ResourceAssetFactory::LoadPool(std::string_view name) {
  return LoadIn<engine::Template>("", name);
}

std::shared_ptr<engine::Template> ResourceAssetFactory::loadSceneObject(std::string_view name) {
  return LoadIn<engine::Template>("", name);
}

std::shared_ptr<engine::DataAsset> ResourceAssetFactory::LoadDataAsset(std::string_view typeName) {
  // The type name itself serves as the store path.
  return Store().Load<engine::DataAsset>(typeName);
}

std::shared_ptr<engine::Asset> ResourceAssetFactory::LoadSceneObjectFromResourcePath(std::string_view path) {
  auto asset = Store().Load(path, engine::AssetKind::Any);
  // This goes to the engine log directly, so the switch in Log does not silence it. The null is
  // still returned to the caller.
  if (!asset) engine::EngineLog::Warning("無法載入路徑[" + std::string(path) + "]上的Asset");
  return asset;
}

}  // namespace host
