#include "BundleFolder.h"

#include <memory>

#include "InstalledBundles.h"
#include "PackagedFolderFlag.h"
#include "PlatformFolder.h"

namespace bundles {

std::filesystem::path ActiveBundleFolder() {
  const engine::ApplicationInfo& application = engine::Engine::Get().Application;
  const std::filesystem::path bundles =
      (PackagedFolderFlag::Get() ? application.StreamingAssetsPath : application.PersistentDataPath) / "AssetBundles";
  const std::string platform = RunningPlatformFolder();
  return platform.empty() ? bundles : bundles / platform;
}

void OverlayActiveBundles(engine::ResourceStore& store) {
  auto installed = std::make_shared<InstalledBundles>(ActiveBundleFolder());
  store.SetOverlay([installed](std::string_view path, engine::AssetKind kind) { return installed->Load(path, kind); });
}

}  // namespace bundles
