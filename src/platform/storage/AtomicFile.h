#pragma once
// Replaces a file's content as one step: the bytes go to a new temporary file beside it, which is
// then renamed over it, so a reader or a crash sees the old file or the new one, never a part.
// The temporary file gets a name no other file has, so it can never stand in for one that a
// folder is meant to hold.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace storage {

// Raises std::filesystem::filesystem_error naming the file on failure; the temporary file is gone
// then, and the file as it was. What stands at the file's name must be a regular file, or a link
// to one, or nothing: a device, a pipe or a folder there is refused, never replaced.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// How long an unlocked temporary file stays untouched before it is taken as left behind: its
// writer locks it just after making it, so only one being made this instant is unlocked and new.
inline constexpr std::chrono::seconds StaleTemporaryAge{10};

// Removes the temporary files that writes of file left behind when their process ended before
// renaming or removing them (a kill during a save). A write in progress, of this process or any
// other, holds a lock on its temporary file until it is renamed or removed, and the lock ends with
// its process: a file is taken as left behind when it is unlocked and older than StaleTemporaryAge.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// Waits until the file's bytes are on disk; raises std::filesystem::filesystem_error naming it when
// they cannot be put there.
void SyncFile(const std::filesystem::path& file);

// A rename or a new name in the folder lasts once the folder is on disk. What the names point to is
// whole either way, so a folder that cannot be synced costs no more than the rename: nothing is
// raised.
void SyncFolder(const std::filesystem::path& folder);

// The two steps of WriteFileAtomically kept apart, so that a caller can write the bytes while it
// still decides whether they may replace the file. Dropped uncommitted, the temporary file is
// removed and the file stays as it was; an error in writing it is raised by Commit, so bytes that
// are never committed never raise one.
class StagedFile {
 public:
  enum class Durability {
    Alone,    // on disk before the rename, as WriteFileAtomically's bytes are
    Batched,  // only sent on their way to the disk, for an AtomicFileBatch to wait for
  };

  StagedFile(std::filesystem::path file, std::string_view bytes, Durability durability);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::filesystem::path& File() const { return _file; }
  Durability GetDurability() const { return _durability; }
  // Renames the bytes over the file, and with Alone makes the rename last too. Raises
  // std::filesystem::filesystem_error naming the file, and removes the temporary file then.
  void Commit();

 private:
  void Remove();
  void Unlock();

  std::filesystem::path _file;
  Durability _durability;
  std::string _temporary;  // empty once it is gone, committed or not
  int _lock = -1;          // a descriptor of the temporary file holding its lock until it is gone
  std::error_code _writeError;
  bool _notRegular = false;  // what stands at the file's name is no regular file
};

// Files replaced atomically that are made durable together instead of one by one. It serves a
// folder being filled afresh, whose files nothing uses before the fill is done: a crash loses the
// fill either way, so one wait for the disk at its end does for every file. Until then a crash of
// the machine may leave any of the batched files empty under its name; what tells that they are
// complete is staged Alone and committed through the batch, which puts them on disk first.
class AtomicFileBatch {
 public:
  // Puts one committed file on disk: SyncFile, unless a test watches the order of events. A
  // batch of many files calls it from several threads at once.
  using Sync = std::function<void(const std::filesystem::path&)>;

  explicit AtomicFileBatch(Sync sync = SyncFile);

  // Puts the staged file in place. A Batched one is on disk after the next MakeDurable; before an
  // Alone one is, every file committed before it is made durable.
  void Commit(StagedFile& staged);
  // Every file committed since the last call, and the folders naming them, on disk. A file that
  // cannot be synced raises its error; the batch holds no file afterwards either way.
  void MakeDurable();

 private:
  static constexpr std::size_t ManyFiles = 16;
  static constexpr std::size_t SyncingThreads = 8;

  void SyncAll(const std::vector<std::filesystem::path>& files) const;

  Sync _sync;
  std::vector<std::filesystem::path> _unsynced;
};

}  // namespace storage
