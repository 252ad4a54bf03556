#pragma once
// The kit's resource table: what the bundle list file "asset_bindle_config.bin" holds. Assets are
// grouped; each group is one bundle file named by the group's key, beside it the manifest of the
// same name with ".manifest" appended. Units are the bundles with the bundles they depend on.
// Files records the size and SHA-256 of every other file published beside the list, so a host can
// check each download against the signed list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Digest.h"

namespace bundles {

struct AssetGroup {
  std::string Key;
  std::vector<std::string> Assets;  // asset names, as loaders ask for them
  friend bool operator==(const AssetGroup&, const AssetGroup&) = default;
};

struct BundleUnit {
  std::string Name;
  std::vector<std::string> Dependencies;
  friend bool operator==(const BundleUnit&, const BundleUnit&) = default;
};

struct FileRecord {
  std::string Name;
  std::uint64_t Size = 0;
  Sha256Digest Sha256{};
  friend bool operator==(const FileRecord&, const FileRecord&) = default;
};

struct ResourceTable {
  std::vector<AssetGroup> Groups;
  std::vector<BundleUnit> Units;
  std::vector<FileRecord> Files;

  const FileRecord* FindFile(std::string_view name) const;
  // The group holding the asset, or none.
  const AssetGroup* GroupOf(std::string_view asset) const;
  friend bool operator==(const ResourceTable&, const ResourceTable&) = default;
};

}  // namespace bundles
