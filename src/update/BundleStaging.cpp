/*
 * Finds which files of a bundle list are already on disk, gathers the list's files in a hidden
 * folder beside the installed one, and switches that folder in. FindAll tells the caller whether
 * an entry can be linked, kept, resumed or must be fetched. Prepare has to run before
 * TakeInstalled, which links into the folder that Prepare creates. The paths are fixed at
 * construction and the methods are const, so the state they share is the folders on disk.
 */
#include "BundleStaging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "platform/bundles/Digest.h"
#include "platform/engine/JsonFile.h"
#include "platform/storage/FolderSwitch.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t CheckingThreads = 8;
constexpr std::uint64_t CheckedBlockBytes = std::uint64_t{1} << 20;

// "AssetBundles/" on a platform without a folder of its own names the folder by its last part too.
fs::path WithoutTrailingSeparator(fs::path folder) {
  // "a/AssetBundles/" has an empty last part, from which Beside would build a name inside the
  // folder instead of beside it; its parent path is "a/AssetBundles".
  folder = folder.lexically_normal();
  return folder.has_filename() ? folder : folder.parent_path();
}

// Read in blocks, so that checking large files on several threads at once holds little of them.
bool Holds(const fs::path& file, const bundles::FileRecord& record) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat info {};
  // The size is compared first, so a file of another length is turned down without reading a byte.
  bool whole = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
               static_cast<std::uint64_t>(info.st_size) == record.Size;
  bundles::Sha256Stream digest;
  std::string block(whole ? std::min<std::uint64_t>(record.Size, CheckedBlockBytes) : 0, '\0');
  for (std::uint64_t done = 0; whole && done < record.Size;) {
    const ssize_t read = ::read(descriptor, block.data(), block.size());
    if (read < 0 && errno == EINTR) continue;
    // Zero bytes before the recorded size means that the file shrank since fstat, so it does not
    // hold the record.
    whole = read > 0;
    if (!whole) break;
    digest.Update(std::string_view(block.data(), static_cast<std::size_t>(read)));
    done += static_cast<std::uint64_t>(read);
  }
  ::close(descriptor);
  return whole && digest.Final() == record.Sha256;
}

}  // namespace

fs::path BundleStaging::Beside(const fs::path& installed, const std::string& purpose) {
  const fs::path folder = WithoutTrailingSeparator(installed);
  return folder.parent_path() / ("." + folder.filename().string() + "." + purpose);
}

BundleStaging::BundleStaging(fs::path installed)
    : _installed(WithoutTrailingSeparator(std::move(installed))),
      _staging(Beside(_installed, "staging")),
      _partials(Beside(_installed, "partial")) {}

BundleStaging::Found BundleStaging::Find(const std::string& entry, const bundles::FileRecord& record) const {
  if (Holds(_installed / entry, record)) return {Source::Installed};
  if (Holds(_staging / entry, record)) return {Source::Staged};
  std::error_code error;
  const std::uintmax_t partial = fs::file_size(_partials / entry, error);
  // Only a true beginning can be resumed: for a record of 100 bytes, 40 kept bytes give Partial
  // with 40, while 0 or 100 give Nowhere. The digest cannot be checked until the rest is there.
  if (!error && partial > 0 && partial < record.Size) return {Source::Partial, partial};
  return {};
}

std::vector<BundleStaging::Found> BundleStaging::FindAll(const std::vector<std::string>& entries,
                                                         const std::vector<bundles::FileRecord>& records) const {
  std::vector<Found> found(entries.size());
  // An installation that is up to date is read and hashed whole at every update: on several
  // threads, so that a thousand small files take no longer than a few.
  const std::size_t threadCount = std::min<std::size_t>(CheckingThreads, (entries.size() + 15) / 16);
  std::vector<std::exception_ptr> errors(threadCount);
  std::vector<std::thread> threads;
  for (std::size_t first = 0; first < threadCount; ++first)
    threads.emplace_back([&, first] {
      // An exception that left the thread's function would end the process, so it is kept in the
      // thread's own slot and rethrown after the joins.
      try {
        // Threads take entries in strides, with three of them the second takes 1, 4, 7; no two
        // write the same element, so no lock is needed. Both vectors must run in the same order.
        for (std::size_t i = first; i < entries.size(); i += threadCount) found[i] = Find(entries[i], records[i]);
      } catch (...) {
        errors[first] = std::current_exception();
      }
    });
  for (auto& thread : threads) thread.join();
  for (const auto& error : errors)
    if (error) std::rethrow_exception(error);
  return found;
}

void BundleStaging::Prepare(const std::vector<std::string>& entries) const {
  fs::create_directories(_staging);
  const std::unordered_set<std::string> listed(entries.begin(), entries.end());
  // Collected first and removed afterwards, since removing during the iteration may or may not
  // show in the iterator.
  std::vector<fs::path> unlisted;
  for (const auto& item : fs::directory_iterator(_staging))
    if (!listed.contains(item.path().filename().string())) unlisted.push_back(item.path());
  for (const auto& path : unlisted) fs::remove_all(path);
}

void BundleStaging::TakeInstalled(const std::string& entry, storage::AtomicFileBatch& batch) const {
  const fs::path staged = _staging / entry;
  // A hard link cannot be made over an existing name. The link shares its bytes with the installed
  // file, so a staged entry must be replaced, not written in place.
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

void BundleStaging::SwitchIn(const std::optional<fs::path>& keepOldAs) const {
  if (keepOldAs) RemoveVersion(*keepOldAs);
  storage::SwitchFolder(_staging, _installed);
  // After the first switch the staging path holds the old installed folder, if there was one;
  // without keepOldAs, Discard removes it.
  if (keepOldAs && fs::exists(_staging)) storage::SwitchFolder(_staging, *keepOldAs);
  Discard();
}

void BundleStaging::RemoveVersion(const fs::path& folder) const {
  storage::RemoveFolder(folder, Beside(_installed, "trash"));
}

void BundleStaging::Discard() const {
  fs::remove_all(_staging);
  fs::remove_all(_partials);
}

}  // namespace host
