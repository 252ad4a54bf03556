/*
 * Builds a bundle folder in memory first and writes it to disk second. Publish reads each group's
 * assets from the store, packs them into a bundle with its manifest, and gathers these with the
 * index bundle and the extra files in one list. That list feeds both the table's size and hash
 * records and the later writes, so the two cannot disagree on a file's bytes.
 */
#include "BundlePublisher.h"

#include <stdexcept>

#include "BundleFile.h"
#include "BundleList.h"
#include "Names.h"
#include "TableRules.h"
#include "platform/engine/JsonFile.h"
#include "platform/engine/Resources.h"
#include "platform/storage/AtomicFile.h"

namespace bundles {
namespace {

constexpr const char* IndexEntryName = "BundleIndex";

BundleEntry ReadEntry(const engine::ResourceStore& store, const GroupSource& group, const std::string& asset) {
  const std::optional<engine::AssetFile> found = store.FindAssetFile(asset, engine::AssetKind::Any);
  if (!found)
    throw std::runtime_error("The asset " + Quoted(asset) + " of the group " + Quoted(group.Key) +
                             " is not in the resource store " + store.Root().string());
  return {asset, found->Kind, engine::ReadBinaryFile(found->File)};
}

// One line per bundle: its name, then a tab before each of its dependencies.
std::string IndexText(const std::vector<BundleUnit>& units) {
  // A unit "a" that depends on "b" and "c" gives "a\tb\tc\n"; one without dependencies gives its
  // name alone on the line.
  std::string text;
  for (const BundleUnit& unit : units) {
    text += unit.Name;
    for (const std::string& dependency : unit.Dependencies) text += "\t" + dependency;
    text += "\n";
  }
  return text;
}

}  // namespace

ResourceTable BundlePublisher::Publish(const std::filesystem::path& resourceStore,
                                       const std::vector<GroupSource>& groups, const std::vector<ExtraFile>& extras,
                                       const PrivateKey& key, const std::filesystem::path& folder) {
  const engine::ResourceStore store(resourceStore);
  ResourceTable table;
  // Every file is made before any is written, so that a table that breaks a rule writes nothing:
  // a bad name could place a file outside the folder.
  std::vector<ExtraFile> files;
  const auto addBundle = [&files](const std::string& name, const std::vector<BundleEntry>& entries) {
    std::string bundle = BundleFile::Write(entries);
    // The manifest is made from the bundle's bytes, so this must come before they are moved into
    // files.
    std::string manifest = BundleFile::Manifest(bundle, entries, {});
    files.push_back({name, std::move(bundle)});
    files.push_back({name + ".manifest", std::move(manifest)});
  };
  for (const GroupSource& group : groups) {
    std::vector<BundleEntry> entries;
    for (const std::string& asset : group.Assets) entries.push_back(ReadEntry(store, group, asset));
    addBundle(group.Key, entries);
    table.Groups.push_back({group.Key, group.Assets});
    table.Units.push_back({group.Key, {}});
  }
  // Comes after the loop so that the index names every group. The index bundle itself joins
  // neither Groups nor Units, only Files.
  addBundle(IndexBundleName, {{IndexEntryName, engine::AssetKind::Text, IndexText(table.Units)}});
  files.insert(files.end(), extras.begin(), extras.end());
  // Runs once files is complete: two groups and one extra file give 2 * 2 + 2 + 1 = 7 records. The
  // list has no record of itself.
  for (const ExtraFile& file : files) table.Files.push_back({file.Name, file.Bytes.size(), Sha256(file.Bytes)});
  CheckTable(table);

  // Signed before the folder is touched, so an error raised here leaves the disk as it was.
  const std::string list = BundleList::Write(table, key);
  std::filesystem::create_directories(folder);
  for (const ExtraFile& file : files) storage::WriteFileAtomically(folder / file.Name, file.Bytes);
  // Last: a list names only files already in place.
  storage::WriteFileAtomically(folder / BundleList::FileName, list);
  return table;
}

}  // namespace bundles
