/*
 * Builds the path afresh on each call, so a change of the packaged-folder flag shows in the next
 * one; it neither creates the folder nor checks that it exists.
 */
#include "BundleFolder.h"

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

}  // namespace bundles
