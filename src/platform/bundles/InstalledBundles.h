#pragma once
// The bundles of one local bundle folder, found through the bundle list installed beside them.
// The list is read when the folder is opened; a bundle the first time one of its assets is asked
// for, and it stays open after.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BundleFile.h"
#include "ResourceTable.h"

namespace bundles {

class InstalledBundles {
 public:
  // A malformed list raises its BundleListError, naming the file.
  explicit InstalledBundles(std::filesystem::path folder);

  // None when the folder has no list or its list does not name the asset. A named asset of another
  // kind is a null asset. An asset loaded again is the same asset, as the resource store's are. A malformed bundle, or
  // one without the asset its list gives it, raises a BundleFormatError naming the file.
  std::optional<std::shared_ptr<engine::Asset>> Load(std::string_view name, engine::AssetKind kind);

 private:
  const std::vector<BundleEntry>& Open(const std::filesystem::path& file);

  std::filesystem::path _folder;
  std::optional<ResourceTable> _table;
  std::map<std::filesystem::path, std::vector<BundleEntry>> _opened;
  std::map<std::string, std::shared_ptr<engine::Asset>, std::less<>> _made;
};

}  // namespace bundles
