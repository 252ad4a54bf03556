/*
 * Walks a resource table's groups, units and files in turn and throws at the first broken rule.
 * The form of a name is checked before its uniqueness, so a malformed name that is also repeated
 * is reported as malformed.
 */
#include "TableRules.h"

#include <set>
#include <string>
#include <string_view>

#include "BundleList.h"
#include "Names.h"

namespace bundles {
namespace {

void CheckFileName(std::string_view role, std::string_view name) {
  if (!IsPlainFileName(name))
    throw BundleListError("The " + std::string(role) + " " + Quoted(name) + " is not a plain file name");
}

// Tells apart the names of one kind as they are checked.
class Distinct {
 public:
  explicit Distinct(std::string_view role) : _role(role) {}
  void Add(std::string_view name) {
    if (!_seen.insert(name).second) throw BundleListError("The " + _role + " " + Quoted(name) + " comes twice");
  }

 private:
  std::string _role;
  // Views into the checked table, which must outlive this set and stay unchanged.
  std::set<std::string_view> _seen;
};

}  // namespace

void CheckTable(const ResourceTable& table) {
  // One set for each kind, so a group and a unit may share a name while two groups may not.
  Distinct keys("group key"), assets("asset"), units("unit"), files("file name");
  for (const AssetGroup& group : table.Groups) {
    CheckFileName("group key", group.Key);
    keys.Add(group.Key);
    for (const std::string& asset : group.Assets) {
      if (!IsCleanText(asset))
        throw BundleListError("The asset name " + Quoted(asset) + " of the group " + Quoted(group.Key) +
                              " is empty, not UTF-8 or holds a control character");
      // The set spans all groups, so an asset belongs to at most one and GroupOf has a single
      // answer.
      assets.Add(asset);
    }
  }
  for (const BundleUnit& unit : table.Units) {
    CheckFileName("unit name", unit.Name);
    units.Add(unit.Name);
    for (const std::string& dependency : unit.Dependencies) CheckFileName("dependency", dependency);
  }
  for (const FileRecord& file : table.Files) {
    CheckFileName("file name", file.Name);
    if (file.Name == BundleList::FileName)
      throw BundleListError("The file name " + Quoted(file.Name) + " is the bundle list's own");
    files.Add(file.Name);
  }
}

}  // namespace bundles
