#include "AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace engine {
namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, int error) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Created with O_EXCL under a random name, so it is new; unlike mkstemp's, its permissions are
// those the process gives any new file.
int CreateTemporary(const std::filesystem::path& file, std::string& temporary) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    temporary = (file.parent_path() / ("." + file.filename().string() + "." + suffix)).string();
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  errno = EEXIST;
  return -1;
}

enum class BeforeRename { WaitForDisk, StartWriteBack };

void ReplaceThroughTemporary(const std::filesystem::path& file, std::string_view bytes, BeforeRename beforeRename) {
  std::string temporary;
  const int descriptor = CreateTemporary(file, temporary);
  if (descriptor < 0) Fail("cannot create file", file, errno);
  bool written = WriteAll(descriptor, bytes);
  if (written && beforeRename == BeforeRename::WaitForDisk) {
    // On disk before the rename, or a crash of the machine could leave the new name on a file
    // whose bytes never arrived.
    written = ::fsync(descriptor) == 0;
  } else if (written) {
    // Only a head start, so that the disk works while the caller goes on: the later fsync waits
    // for what is left and reports what went wrong.
    ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  const int writeError = errno;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    Fail("cannot write file", file, written ? errno : writeError);
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    Fail("cannot write file", file, renameError);
  }
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : ".";
}

// A rename lasts once its folder is on disk. The file is whole either way, so a folder that cannot
// be synced costs no more than the rename.
void SyncFolder(const std::filesystem::path& folder) {
  if (const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  ReplaceThroughTemporary(file, bytes, BeforeRename::WaitForDisk);
  SyncFolder(FolderOf(file));
}

void SyncFile(const std::filesystem::path& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) Fail("cannot write file", file, errno);
  const bool synced = ::fsync(descriptor) == 0;
  const int syncError = errno;
  ::close(descriptor);
  if (!synced) Fail("cannot write file", file, syncError);
}

AtomicFileBatch::AtomicFileBatch(Sync sync) : _sync(std::move(sync)) {}

void AtomicFileBatch::Write(const std::filesystem::path& file, std::string_view bytes) {
  ReplaceThroughTemporary(file, bytes, BeforeRename::StartWriteBack);
  _unsynced.push_back(file);
}

void AtomicFileBatch::MakeDurable() {
  const std::vector<std::filesystem::path> files = std::exchange(_unsynced, {});
  std::vector<std::filesystem::path> folders;
  for (const auto& file : files) {
    _sync(file);
    folders.push_back(FolderOf(file));
  }
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const auto& folder : folders) SyncFolder(folder);
}

}  // namespace engine
