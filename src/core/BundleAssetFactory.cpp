/*
 * Forwards text, sprite and scene-object loads to three separate bundle loaders, which the
 * constructor creates and the factory owns. Text assets and templates are loaded synchronously as
 * general assets and then narrowed by a dynamic cast, while sprites use the loader's own typed
 * call. The remaining kinds end in one shared helper that throws.
 */
#include "BundleAssetFactory.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"

namespace host {
namespace {

// Being noreturn, it lets the functions below end without a return statement. The operation goes
// into the message, as in "BundleAssetFactory.LoadFont is not implemented".
[[noreturn]] void NotImplemented(std::string_view operation) {
  throw std::logic_error("BundleAssetFactory." + std::string(operation) + " is not implemented");
}

}  // namespace

BundleAssetFactory::BundleAssetFactory()
    : _resLoaderTextAsset(bundles::ResLoader::Create()),
      _resLoaderSprite(bundles::ResLoader::Create()),
      _resLoaderSceneObject(bundles::ResLoader::Create()) {}

// An asset of another type under this name gives null, as the cast fails without throwing.
std::shared_ptr<engine::TextAsset> BundleAssetFactory::LoadTextAsset(std::string_view name) {
  return std::dynamic_pointer_cast<engine::TextAsset>(_resLoaderTextAsset->LoadSync(name));
}

std::shared_ptr<engine::Sprite> BundleAssetFactory::LoadSprite(std::string_view name) {
  return _resLoaderSprite->LoadSprite(name);
}

std::shared_ptr<engine::Template> BundleAssetFactory::loadSceneObject(std::string_view name) {
  return std::dynamic_pointer_cast<engine::Template>(_resLoaderSceneObject->LoadSync(name));
}

std::shared_ptr<engine::Template> BundleAssetFactory::LoadEffect(std::string_view) { NotImplemented("LoadEffect"); }
std::shared_ptr<engine::AudioClip> BundleAssetFactory::LoadAudioClip(std::string_view) {
  NotImplemented("LoadAudioClip");
}
std::shared_ptr<engine::Material> BundleAssetFactory::LoadMaterial(std::string_view) { NotImplemented("LoadMaterial"); }
std::shared_ptr<engine::Font> BundleAssetFactory::LoadFont(std::string_view) { NotImplemented("LoadFont"); }
std::shared_ptr<engine::Asset> BundleAssetFactory::LoadSpriteAtlas(std::string_view) {
  NotImplemented("LoadSpriteAtlas");
}
std::shared_ptr<engine::Template> BundleAssetFactory::LoadPanel(std::string_view) { NotImplemented("LoadPanel"); }
std::shared_ptr<engine::Template> BundleAssetFactory::LoadPool(std::string_view) { NotImplemented("LoadPool"); }
// The typed LoadDataAsset<T> of the base calls this overload, so it throws here too instead of
// returning null.
std::shared_ptr<engine::DataAsset> BundleAssetFactory::LoadDataAsset(std::string_view) {
  NotImplemented("LoadDataAsset");
}

}  // namespace host
