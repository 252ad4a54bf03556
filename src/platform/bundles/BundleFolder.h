#pragma once
// Where the running platform's bundles are loaded from.
#include <filesystem>

namespace bundles {

// "AssetBundles/<platform folder>" in the packaged data folder while the packaged-folder flag is
// set, else in the writable data folder; "AssetBundles" itself for a platform without a folder name.
std::filesystem::path ActiveBundleFolder();

}  // namespace bundles
