#pragma once
// Replaces a file's content as one step: the bytes go to a new temporary file beside it, which is
// then renamed over it, so a reader or a crash sees the old file or the new one, never a part.
// The temporary file gets a name no other file has, so it can never stand in for one that a
// folder is meant to hold.
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

// Raises std::filesystem::filesystem_error naming the file on failure; the temporary file is gone
// then, and the file as it was.
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Waits until the file's bytes are on disk; raises std::filesystem::filesystem_error naming it when
// they cannot be put there.
void SyncFile(const std::filesystem::path& file);

// Files replaced as WriteFileAtomically replaces one, made durable together instead of one by
// one. It serves a folder being filled afresh, whose files nothing uses before the fill is done:
// a crash loses the fill either way, so one wait for the disk at its end does for every file.
// Each write puts its file under its name at once and sends its bytes on their way to the disk;
// until MakeDurable returns, a crash of the machine may leave any of them empty. Whatever tells
// that the files are complete is written after MakeDurable, by WriteFileAtomically.
class AtomicFileBatch {
 public:
  // Puts one written file on disk: SyncFile, unless a test watches the order of events.
  using Sync = std::function<void(const std::filesystem::path&)>;

  explicit AtomicFileBatch(Sync sync = SyncFile);

  // Raises as WriteFileAtomically does.
  void Write(const std::filesystem::path& file, std::string_view bytes);
  // Every file written since the last call, and the folders naming them, on disk. A file that
  // cannot be synced raises its error; the others are not waited for again.
  void MakeDurable();

 private:
  Sync _sync;
  std::vector<std::filesystem::path> _unsynced;
};

}  // namespace engine
