#include "BundleFolder.h"

#include <memory>
#include <string>

#include "BundleList.h"
#include "InstalledBundles.h"
#include "PackagedFolderFlag.h"
#include "PlatformFolder.h"
#include "platform/engine/EngineLog.h"

namespace bundles {

std::filesystem::path ActiveBundleFolder() {
  const engine::ApplicationInfo& application = engine::Engine::Get().Application;
  const std::filesystem::path bundles =
      (PackagedFolderFlag::Get() ? application.StreamingAssetsPath : application.PersistentDataPath) / "AssetBundles";
  const std::string platform = RunningPlatformFolder();
  return platform.empty() ? bundles : bundles / platform;
}

void OverlayActiveBundles(engine::ResourceStore& store) {
  std::shared_ptr<InstalledBundles> installed;
  try {
    installed = std::make_shared<InstalledBundles>(ActiveBundleFolder());
  } catch (const BundleListError& malformed) {
    // A list spoilt on the disk would otherwise stop every start: the game that came with the
    // installation still plays, and the next download replaces the list.
    engine::EngineLog::Warning(std::string("The installed content cannot be read, the game plays its own: ") +
                               malformed.what());
    return;
  }
  store.SetOverlay([installed](std::string_view path, engine::AssetKind kind) { return installed->Load(path, kind); });
}

}  // namespace bundles
