#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <random>
#include <thread>
#include <utility>

namespace storage {
namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path, std::error_code error) {
  throw std::filesystem::filesystem_error(what, path, error);
}

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A temporary file of file is named ".<name>.<16 hexadecimal digits>" beside it.
constexpr std::size_t SuffixDigits = 16;

std::string TemporaryPrefix(const std::filesystem::path& file) { return "." + file.filename().string() + "."; }

bool IsTemporaryOf(const std::string& prefix, const std::string& name) {
  return name.size() == prefix.size() + SuffixDigits && name.starts_with(prefix) &&
         name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

// Created with O_EXCL under a random name, so it is new; unlike mkstemp's, its permissions are
// those the process gives any new file.
int CreateTemporary(const std::filesystem::path& file, std::string& temporary) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[SuffixDigits + 1];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    temporary = (file.parent_path() / (TemporaryPrefix(file) + suffix)).string();
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  errno = EEXIST;
  return -1;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : ".";
}

// Whether the temporary file is left behind; if so, it is locked through descriptor.
bool LeftBehind(const std::filesystem::path& temporary, int descriptor) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(temporary, error);
  if (error || std::filesystem::file_time_type::clock::now() - written < StaleTemporaryAge) return false;
  return ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

}  // namespace

void SyncFolder(const std::filesystem::path& folder) {
  if (const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

void RemoveStaleTemporaries(const std::filesystem::path& file) {
  const std::string prefix = TemporaryPrefix(file);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(file), error)) {
    if (!IsTemporaryOf(prefix, entry.path().filename().string())) continue;
    const int descriptor = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0) continue;
    // Removed while locked, so no writer can take it up in between.
    if (LeftBehind(entry.path(), descriptor)) ::unlink(entry.path().c_str());
    ::close(descriptor);
  }
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
  StagedFile(file, bytes, StagedFile::Durability::Alone).Commit();
}

void SyncFile(const std::filesystem::path& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) Fail("cannot write file", file, LastError());
  const bool synced = ::fsync(descriptor) == 0;
  const std::error_code syncError = LastError();
  ::close(descriptor);
  if (!synced) Fail("cannot write file", file, syncError);
}

StagedFile::StagedFile(std::filesystem::path file, std::string_view bytes, Durability durability)
    : _file(std::move(file)), _durability(durability) {
  std::error_code absent;
  if (std::filesystem::exists(_file, absent) && !std::filesystem::is_regular_file(_file, absent)) {
    _notRegular = true;
    _writeError = std::make_error_code(std::errc::file_exists);
    return;
  }
  const int descriptor = CreateTemporary(_file, _temporary);
  if (descriptor < 0) {
    _writeError = LastError();
    _temporary.clear();
    return;
  }
  // A lock of its own open file, so that it outlasts the writing descriptor and ends only when the
  // temporary file is gone, or with the process.
  _lock = ::open(_temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (_lock >= 0) ::flock(_lock, LOCK_EX);
  bool written = WriteAll(descriptor, bytes);
  if (written && durability == Durability::Alone) {
    // On disk before the rename, or a crash of the machine could leave the new name on a file
    // whose bytes never arrived.
    written = ::fsync(descriptor) == 0;
  } else if (written) {
    // Only a head start, so that the disk works while the caller goes on: the batch's fsync waits
    // for what is left and reports what went wrong.
    ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  if (!written) _writeError = LastError();
  if (::close(descriptor) != 0 && !_writeError) _writeError = LastError();
}

StagedFile::~StagedFile() { Remove(); }

void StagedFile::Remove() {
  if (!_temporary.empty()) ::unlink(_temporary.c_str());
  _temporary.clear();
  Unlock();
}

void StagedFile::Unlock() {
  if (_lock >= 0) ::close(_lock);
  _lock = -1;
}

void StagedFile::Commit() {
  if (_notRegular) Fail("cannot replace what is not a regular file", _file, _writeError);
  if (_temporary.empty()) Fail("cannot create file", _file, _writeError);
  if (!_writeError && ::rename(_temporary.c_str(), _file.c_str()) != 0) _writeError = LastError();
  if (_writeError) {
    Remove();
    Fail("cannot write file", _file, _writeError);
  }
  _temporary.clear();
  Unlock();
  if (_durability == Durability::Alone) SyncFolder(FolderOf(_file));
}

AtomicFileBatch::AtomicFileBatch(Sync sync) : _sync(std::move(sync)) {}

void AtomicFileBatch::SyncAll(const std::vector<std::filesystem::path>& files) const {
  if (files.size() < ManyFiles) {
    for (const auto& file : files) _sync(file);
    return;
  }
  // Waited for side by side, the files share the file system's commits: one after another, each
  // small file waits for a commit of its own, and a thousand of them take a tenth of a second.
  std::vector<std::exception_ptr> errors(SyncingThreads);
  std::vector<std::thread> threads;
  for (std::size_t first = 0; first < SyncingThreads; ++first)
    threads.emplace_back([&, first] {
      try {
        for (std::size_t i = first; i < files.size(); i += SyncingThreads) _sync(files[i]);
      } catch (...) {
        errors[first] = std::current_exception();
      }
    });
  for (auto& thread : threads) thread.join();
  for (const auto& error : errors)
    if (error) std::rethrow_exception(error);
}

void AtomicFileBatch::Commit(StagedFile& staged) {
  if (staged.GetDurability() == StagedFile::Durability::Alone) MakeDurable();
  staged.Commit();
  if (staged.GetDurability() == StagedFile::Durability::Batched) _unsynced.push_back(staged.File());
}

void AtomicFileBatch::MakeDurable() {
  const std::vector<std::filesystem::path> files = std::exchange(_unsynced, {});
  SyncAll(files);
  std::vector<std::filesystem::path> folders;
  for (const auto& file : files) folders.push_back(FolderOf(file));
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const auto& folder : folders) SyncFolder(folder);
}

}  // namespace storage
