#include "BundleStaging.h"

#include <algorithm>
#include <system_error>

#include "platform/bundles/Digest.h"
#include "platform/engine/JsonFile.h"
#include "platform/storage/FolderSwitch.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// "AssetBundles/" on a platform without a folder of its own names the folder by its last part too.
fs::path WithoutTrailingSeparator(fs::path folder) {
  folder = folder.lexically_normal();
  return folder.has_filename() ? folder : folder.parent_path();
}

fs::path Beside(const fs::path& folder, const std::string& purpose) {
  return folder.parent_path() / ("." + folder.filename().string() + "." + purpose);
}

bool Holds(const fs::path& file, const bundles::FileRecord& record) {
  std::error_code error;
  if (!fs::is_regular_file(file, error) || fs::file_size(file, error) != record.Size || error) return false;
  return bundles::Sha256(engine::ReadBinaryFile(file)) == record.Sha256;
}

}  // namespace

BundleStaging::BundleStaging(fs::path installed)
    : _installed(WithoutTrailingSeparator(std::move(installed))),
      _staging(Beside(_installed, "staging")),
      _partials(Beside(_installed, "partial")) {}

BundleStaging::Found BundleStaging::Find(const std::string& entry, const bundles::FileRecord& record) const {
  if (Holds(_installed / entry, record)) return {Source::Installed};
  if (Holds(_staging / entry, record)) return {Source::Staged};
  std::error_code error;
  const std::uintmax_t partial = fs::file_size(_partials / entry, error);
  if (!error && partial > 0 && partial < record.Size) return {Source::Partial, partial};
  return {};
}

void BundleStaging::Prepare(const std::vector<std::string>& entries) const {
  fs::create_directories(_staging);
  std::vector<fs::path> unlisted;
  for (const auto& item : fs::directory_iterator(_staging))
    if (std::find(entries.begin(), entries.end(), item.path().filename().string()) == entries.end())
      unlisted.push_back(item.path());
  for (const auto& path : unlisted) fs::remove_all(path);
}

void BundleStaging::TakeInstalled(const std::string& entry, storage::AtomicFileBatch& batch) const {
  const fs::path staged = _staging / entry;
  fs::remove(staged);
  std::error_code error;
  fs::create_hard_link(_installed / entry, staged, error);
  if (!error) return;
  storage::StagedFile copy(staged, engine::ReadBinaryFile(_installed / entry),
                           storage::StagedFile::Durability::Batched);
  batch.Commit(copy);
}

std::string BundleStaging::Partial(const std::string& entry) const { return engine::ReadBinaryFile(_partials / entry); }

void BundleStaging::KeepPartial(const std::string& entry, const std::string& bytes) const {
  fs::create_directories(_partials);
  storage::WriteFileAtomically(_partials / entry, bytes);
}

void BundleStaging::DropPartial(const std::string& entry) const {
  std::error_code missing;
  fs::remove(_partials / entry, missing);
}

void BundleStaging::SwitchIn() const {
  storage::SwitchFolder(_staging, _installed);
  Discard();
}

void BundleStaging::Discard() const {
  fs::remove_all(_staging);
  fs::remove_all(_partials);
}

}  // namespace host
