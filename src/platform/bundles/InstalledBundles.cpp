/*
 * Serves assets by name from a folder's bundles, in steps that each keep their result. The
 * constructor reads the list, Load finds the name's group in it, Open parses that group's file
 * once, and the asset made from the entry is kept for later calls. The caches are filled without a
 * lock, so concurrent calls to Load need one outside.
 */
#include "InstalledBundles.h"

#include <algorithm>

#include "BundleList.h"
#include "Names.h"
#include "platform/engine/JsonFile.h"

namespace bundles {

InstalledBundles::InstalledBundles(std::filesystem::path folder) : _folder(std::move(folder)) {
  const std::filesystem::path list = _folder / BundleList::FileName;
  std::error_code error;
  // Leaves _table empty, so every Load returns nullopt. A failed check of the path counts as no
  // list too, as the error code is not read.
  if (!std::filesystem::exists(list, error)) return;
  try {
    // A downloaded list was verified before it was installed here, and a packaged one shipped with
    // the build: checking the signature again on every start would guard against nothing new.
    _table = BundleList::ReadInstalled(engine::ReadBinaryFile(list));
  } catch (const BundleListError& malformed) {
    throw BundleListError(list.string() + ": " + malformed.what());
  }
}

std::optional<std::shared_ptr<engine::Asset>> InstalledBundles::Load(std::string_view name, engine::AssetKind kind) {
  const AssetGroup* group = _table ? _table->GroupOf(name) : nullptr;
  if (!group) return std::nullopt;
  const std::filesystem::path file = _folder / group->Key;
  const std::vector<BundleEntry>& entries = Open(file);
  const auto entry = std::find_if(entries.begin(), entries.end(), [&](const BundleEntry& e) { return e.Name == name; });
  if (entry == entries.end())
    throw BundleFormatError(file.string() + ": the bundle lacks the asset " + Quoted(name) + " that its list gives it");
  // This null is wrapped in a filled optional, which tells the caller that the list names the
  // asset but its kind differs; nullopt above means the list does not name it. The test precedes
  // the cache lookup, so an asset already made is not returned for the wrong kind.
  if (kind != engine::AssetKind::Any && entry->Kind != kind) return nullptr;
  if (const auto made = _made.find(name); made != _made.end()) return made->second;
  auto asset =
      engine::ResourceStore::MakeAsset(entry->Kind, entry->Name, entry->Bytes, file.string() + ": " + entry->Name);
  return _made.emplace(entry->Name, std::move(asset)).first->second;
}

const std::vector<BundleEntry>& InstalledBundles::Open(const std::filesystem::path& file) {
  // The returned reference stays valid while other bundles are opened, because inserting into a
  // std::map moves no existing element.
  if (const auto opened = _opened.find(file); opened != _opened.end()) return opened->second;
  std::vector<BundleEntry> entries;
  try {
    entries = BundleFile::Read(engine::ReadBinaryFile(file));
  } catch (const BundleFormatError& malformed) {
    throw BundleFormatError(file.string() + ": " + malformed.what());
  }
  // Reached only after a successful read, so a file that failed is not remembered and the next
  // Load reads it again.
  return _opened.emplace(file, std::move(entries)).first->second;
}

}  // namespace bundles
