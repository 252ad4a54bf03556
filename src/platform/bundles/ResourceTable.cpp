/*
 * Answers lookups in a resource table by scanning its lists in order, where the first match wins
 * and null means none. The returned pointers point into the table's vectors, so changing those
 * invalidates them.
 */
#include "ResourceTable.h"

#include <algorithm>

namespace bundles {

const FileRecord* ResourceTable::FindFile(std::string_view name) const {
  const auto found =
      std::find_if(Files.begin(), Files.end(), [&](const FileRecord& file) { return file.Name == name; });
  return found == Files.end() ? nullptr : &*found;
}

const AssetGroup* ResourceTable::GroupOf(std::string_view asset) const {
  const auto found = std::find_if(Groups.begin(), Groups.end(), [&](const AssetGroup& group) {
    return std::find(group.Assets.begin(), group.Assets.end(), asset) != group.Assets.end();
  });
  return found == Groups.end() ? nullptr : &*found;
}

}  // namespace bundles
