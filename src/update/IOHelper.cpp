/*
 * Creates, copies, renames, matches and measures files and folders for the host, reporting
 * failures as exceptions. Content is written in two ways: through OutputFile, straight into the
 * target with stdio, or through the storage functions, which replace the target atomically. The
 * folder operations share List, which reads one level of a folder, and the tree walks call
 * themselves for each subfolder it returns. Nothing is remembered between calls, and a walk that
 * throws midway leaves the files it has already handled as they are by then.
 */
#include "IOHelper.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "TextDecoding.h"
#include "log/Log.h"
#include "platform/storage/AtomicFile.h"

namespace host {
namespace fs = std::filesystem;
namespace {

constexpr const char* CreatedLine = "create success";

// The default argument reads errno at the moment of the call, so call this directly after the
// failed operation or pass a value saved earlier.
[[noreturn]] void FailOn(const char* what, const fs::path& path, int error = errno) {
  throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// A file opened for writing; every failure, the final flush included, is an error naming it.
class OutputFile {
 public:
  // CreateNew opens with "x", which makes fopen fail on an existing path where Replace would
  // truncate it.
  enum class Mode { Replace, CreateNew };

  OutputFile(const fs::path& path, Mode mode)
      : _path(path), _file(std::fopen(path.c_str(), mode == Mode::CreateNew ? "wbx" : "wb")) {
    if (!_file) FailOn("cannot create file", _path);
  }
  // Closes the file only when Close was not reached, for example after Write threw. An error here
  // goes unreported, so a successful write must end with Close.
  ~OutputFile() {
    if (_file) std::fclose(_file);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size()) FailOn("cannot write file", _path);
  }
  void Close() {
    // Buffered bytes may reach the disk only now, so a full disk can first show here. The member
    // is cleared before the result is checked, which keeps the destructor from closing the file a
    // second time when this throws.
    if (std::fclose(std::exchange(_file, nullptr)) != 0) FailOn("cannot write file", _path);
  }

 private:
  fs::path _path;
  std::FILE* _file;
};

void WriteFile(const fs::path& path, std::string_view bytes, OutputFile::Mode mode) {
  OutputFile file(path, mode);
  file.Write(bytes);
  file.Close();
}

std::string ReadFile(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) FailOn("cannot open file", path);
  std::string bytes;
  char buffer[1 << 16];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
  const bool failed = std::ferror(file);
  // Saved before fclose, which may overwrite errno.
  const int error = errno;
  std::fclose(file);
  if (failed) FailOn("cannot read file", path, error);
  return bytes;
}

// A file in the sense of "not a folder", as the callers of the deleting operations mean it.
bool FileExists(const fs::path& path) {
  // Links are followed: a link to a folder counts as a folder, and a dangling link as no file.
  const fs::file_status status = fs::status(path);
  return fs::exists(status) && !fs::is_directory(status);
}

bool IsMetaFile(const fs::path& path) { return path.string().ends_with(".meta"); }

// From the last "." of a file name to its end; none when the name has no "." or ends in one.
std::string_view Extension(std::string_view name) {
  // "a.tar.gz" gives ".gz", ".profile" gives the whole name and "a." gives nothing. The result is
  // a view into the name, which must outlive it.
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return {};
  return name.substr(dot);
}

struct Listing {
  std::vector<fs::path> Files;
  std::vector<fs::path> Folders;
};

// Taken whole before a walk changes anything, so what the walk writes is not walked again.
Listing List(const fs::path& folder) {
  Listing listing;
  // The order of entries is unspecified. Links count as what they point to, and an entry that is
  // neither folder nor regular file is left out.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_directory())
      listing.Folders.push_back(entry.path());
    else if (entry.is_regular_file())
      listing.Files.push_back(entry.path());
  }
  return listing;
}

// A name's characters as UTF-8 sequences, so "?" stands for one character, not one byte.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t at = 0; at < text.size();) {
    // Continuation bytes have the form 10xxxxxx, so "é" (C3 A9) becomes one piece. At least one
    // byte is taken each time, so malformed text still ends the loop.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    characters.push_back(text.substr(at, end - at));
    at = end;
  }
  return characters;
}

// The whole name must match, case included. With "*.txt" and "a.b.txt", the star first takes
// nothing, then "a"; "." matches but "b" is not "t", so the star grows to "a." and then "a.b",
// after which ".txt" fits.
bool MatchesPattern(std::string_view name, std::string_view pattern) {
  const auto text = Characters(name);
  const auto wanted = Characters(pattern);
  constexpr std::size_t None = static_cast<std::size_t>(-1);
  // On a mismatch, the last "*" takes one more character and matching resumes after it.
  std::size_t at = 0, next = 0, star = None, starEnd = 0;
  while (at < text.size()) {
    if (next < wanted.size() && wanted[next] == "*") {
      // Remembering the last star is enough: an earlier one never needs to take more once the part
      // after it has matched.
      star = next++;
      starEnd = at;
    } else if (next < wanted.size() && (wanted[next] == "?" || wanted[next] == text[at])) {
      ++at;
      ++next;
    } else if (star != None) {
      next = star + 1;
      at = ++starEnd;
    } else {
      return false;
    }
  }
  while (next < wanted.size() && wanted[next] == "*") ++next;
  // Pattern characters left over mean the name was too short: "ab" does not match "abc".
  return next == wanted.size();
}

void RemoveMarksInTree(const fs::path& folder) {
  const Listing listing = List(folder);
  for (const fs::path& file : listing.Files)
    if (!IsMetaFile(file)) IOHelper::RemoveBoomFileOne(file.string());
  for (const fs::path& subFolder : listing.Folders) RemoveMarksInTree(subFolder);
}

// The suffix follows the full file name, so "a.lua" with ".txt" becomes "a.lua.txt". Folders keep
// their names.
void CopyTreeWithSuffix(const fs::path& source, const fs::path& target, const std::string& suffix) {
  fs::create_directories(target);
  const Listing listing = List(source);
  for (const fs::path& file : listing.Files)
    if (!IsMetaFile(file))
      fs::copy_file(file, target / (file.filename().string() + suffix), fs::copy_options::overwrite_existing);
  for (const fs::path& folder : listing.Folders) CopyTreeWithSuffix(folder, target / folder.filename(), suffix);
}

void CopyFolder(const fs::path& source, const fs::path& target, bool copySubDirs, bool isOverwrite) {
  if (!fs::is_directory(source))
    throw DirectoryNotFoundError("Source directory does not exist or could not be found: " + source.string(), source);
  // Listed before the target exists, so a target inside the source is not copied into itself.
  const Listing listing = List(source);
  fs::create_directories(target);
  // Without overwriting, copy_file throws on the first file that already exists in the target, and
  // the copy stops there.
  const auto options = isOverwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  for (const fs::path& file : listing.Files) fs::copy_file(file, target / file.filename(), options);
  if (!copySubDirs) return;
  for (const fs::path& folder : listing.Folders) CopyFolder(folder, target / folder.filename(), true, isOverwrite);
}

std::int64_t TreeSize(const fs::path& folder) {
  if (!fs::is_directory(folder)) return 0;
  const Listing listing = List(folder);
  std::int64_t size = 0;
  for (const fs::path& file : listing.Files) size += static_cast<std::int64_t>(fs::file_size(file));
  for (const fs::path& subFolder : listing.Folders) size += TreeSize(subFolder);
  return size;
}

}  // namespace

DirectoryNotFoundError::DirectoryNotFoundError(const std::string& message, const fs::path& directory)
    : fs::filesystem_error(message, directory, std::make_error_code(std::errc::no_such_file_or_directory)),
      _message(message) {}

void IOHelper::CreateText(const std::string& path, const std::string& content) {
  WriteFile(path, content, OutputFile::Mode::Replace);
}

// Every occurrence of the extension is cut, not just the last: "a.txt.b.txt" becomes "a.b".
std::string IOHelper::GetFileName(const std::string& filePath) {
  const std::string name = fs::path(filePath).filename().string();
  const std::string_view extension = Extension(name);
  // An empty extension would be found at the same place forever, so the loop below must not see
  // one.
  if (extension.empty()) return name;
  std::string stripped;
  std::size_t at = 0;
  for (auto found = name.find(extension); found != std::string::npos; found = name.find(extension, at)) {
    stripped.append(name, at, found - at);
    at = found + extension.size();
  }
  return stripped.append(name, at);
}

std::vector<std::string> IOHelper::GetAllFilePaths(const std::string& dirPath, const std::string& mode) {
  std::vector<std::string> paths;
  for (const fs::path& file : List(dirPath).Files)
    if (MatchesPattern(file.filename().string(), mode)) paths.push_back(fs::absolute(file).lexically_normal().string());
  return paths;
}

void IOHelper::CreateFileByStream(const std::string& path, const std::string& content) {
  // Removing a link leaves its target untouched. A folder at this path is not removed, and the
  // exclusive open then fails.
  if (FileExists(path)) fs::remove(path);
  WriteFile(path, content, OutputFile::Mode::CreateNew);
}

void IOHelper::CreateDir(const std::string& path) {
  if (fs::is_directory(path)) {
    Log::LogWarning(" have the dir");
    return;
  }
  fs::create_directories(path);
}

void IOHelper::FileChangeName(const std::string& sourceFile, const std::string& newName) {
  const fs::path source(sourceFile);
  if (!FileExists(source)) return;
  // The old extension is kept: "a.txt" renamed to "b" becomes "b.txt". The check below looks at
  // the link itself, so even a dangling link blocks the name.
  const fs::path target = source.parent_path() / (newName + std::string(Extension(source.filename().string())));
  // A rename replaces its target without a word; the move must fail instead.
  if (fs::exists(fs::symlink_status(target)))
    throw fs::filesystem_error("cannot rename file", source, target, std::make_error_code(std::errc::file_exists));
  fs::rename(source, target);
}

void IOHelper::CreateFileByStream2(const std::string& filePath, std::string_view bytes) {
  storage::WriteFileAtomically(filePath, bytes);
  Log::LogParas({CreatedLine});
}

// The line is logged once the batch has taken the file; making it durable remains the caller's
// step, through the batch.
void IOHelper::CommitFile(storage::AtomicFileBatch& batch, storage::StagedFile& staged) {
  batch.Commit(staged);
  Log::LogParas({CreatedLine});
}

// The text is decoded completely before anything is written, so malformed input leaves the file as
// it was.
void IOHelper::RemoveBoomFileOne(const std::string& path) {
  const std::string bytes = ReadFile(path);
  std::string text;
  try {
    text = DecodeText(bytes);
  } catch (const MalformedTextError& error) {
    // The decoder sees only bytes, so the path is added here to tell which file of a tree was
    // malformed.
    throw MalformedTextError(path + ": " + error.what());
  }
  storage::WriteFileAtomically(path, text);
}

void IOHelper::RemoveBoomFiles(const std::string& sourceDirPath) { RemoveMarksInTree(sourceDirPath); }

void IOHelper::DirectoryCopy(const std::string& sourceDirPath, const std::string& saveDirPath,
                             const std::string& suffix) {
  CopyTreeWithSuffix(sourceDirPath, saveDirPath, suffix);
}

void IOHelper::DirectoryCopy2(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs,
                              bool isOverwrite) {
  CopyFolder(sourceDirName, destDirName, copySubDirs, isOverwrite);
}

std::int64_t IOHelper::GetDirectorySize(const std::string& dirPath) { return TreeSize(dirPath); }

}  // namespace host
