#pragma once
// Where the running platform's bundles are loaded from.
#include <filesystem>

namespace engine {
class ResourceStore;
}

namespace bundles {

// "AssetBundles/<platform folder>" in the packaged data folder while the packaged-folder flag is
// set, else in the writable data folder; "AssetBundles" itself for a platform without a folder name.
std::filesystem::path ActiveBundleFolder();

// Puts the bundles of the active folder in front of the store's own assets, as its list names
// them, for the rest of the engine's life. The list is read now: a malformed one leaves the store
// as it is, after one warning.
void OverlayActiveBundles(engine::ResourceStore& store);

}  // namespace bundles
