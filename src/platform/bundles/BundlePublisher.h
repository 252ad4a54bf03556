#pragma once
// The kit's build tool: makes the server bundle folder of one platform from groups of assets of a
// resource store. The folder gets one bundle per group with its manifest, the index bundle
// "Android" (named so whatever the platform) with its manifest, the extra files given (the version
// file), and last the signed bundle list recording every other file's size and SHA-256.
#include <filesystem>
#include <string>
#include <vector>

#include "ResourceTable.h"
#include "Signing.h"

namespace bundles {

struct GroupSource {
  std::string Key;
  std::vector<std::string> Assets;  // asset paths in the resource store: "Text/LuaFiles/main.lua"
};

struct ExtraFile {
  std::string Name;
  std::string Bytes;
};

class BundlePublisher {
 public:
  static constexpr const char* IndexBundleName = "Android";

  // Creates the folder when missing and replaces files of the same names in it. A group key that
  // is not a plain file name, or an asset that is not in the store, raises an error naming it.
  static ResourceTable Publish(const std::filesystem::path& resourceStore, const std::vector<GroupSource>& groups,
                               const std::vector<ExtraFile>& extras, const PrivateKey& key,
                               const std::filesystem::path& folder);
};

}  // namespace bundles
