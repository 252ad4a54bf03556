#pragma once
// Static file and folder operations on the local file system, for the content update and for Lua.
// Paths are text in the platform's form; relative ones start from the current folder. Text goes
// out as UTF-8 without a byte-order mark. Nothing is caught: the file system's errors reach the
// caller as std::filesystem::filesystem_error.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace storage {
class AtomicFileBatch;
class StagedFile;
}  // namespace storage

namespace host {

// A missing source folder, under a message of our own rather than the library's wording.
class DirectoryNotFoundError : public std::filesystem::filesystem_error {
 public:
  DirectoryNotFoundError(const std::string& message, const std::filesystem::path& directory);
  const char* what() const noexcept override { return _message.c_str(); }

 private:
  std::string _message;
};

namespace deep_copy {

template <class T>
struct Owner : std::false_type {};
template <class T>
struct Owner<std::shared_ptr<T>> : std::true_type {
  static std::shared_ptr<T> Own(std::remove_const_t<T> value) { return std::make_shared<T>(std::move(value)); }
};
template <class T>
struct Owner<std::unique_ptr<T>> : std::true_type {
  static std::unique_ptr<T> Own(std::remove_const_t<T> value) { return std::make_unique<T>(std::move(value)); }
};

template <class T>
T ThroughMessagePack(const T& value) {
  const std::vector<std::uint8_t> buffer = nlohmann::json::to_msgpack(nlohmann::json(value));
  return nlohmann::json::from_msgpack(buffer).template get<T>();
}

}  // namespace deep_copy

class IOHelper {
 public:
  // Creates the file or truncates it in place; its folder must exist.
  static void CreateText(const std::string& path, const std::string& content);
  // The file's name with every occurrence of its extension removed: "a/notes.txt.txt" is "notes".
  static std::string GetFileName(const std::string& filePath);
  // Absolute paths of the files directly in dirPath whose names match mode, where "*" stands for
  // any run of characters and "?" for one; in the order the file system lists them.
  static std::vector<std::string> GetAllFilePaths(const std::string& dirPath, const std::string& mode);
  // Unlike CreateText, always a new file: an existing one is deleted first.
  static void CreateFileByStream(const std::string& path, const std::string& content);
  // An existing folder is left as it is, with a warning.
  static void CreateDir(const std::string& path);
  // Renames within the file's folder and keeps its extension. A missing file is no error; a file
  // already under the new name is.
  static void FileChangeName(const std::string& sourceFile, const std::string& newName);
  // Replaces any file there through a temporary file beside it renamed into place, so a crash
  // never leaves a half-written file under the name.
  static void CreateFileByStream2(const std::string& filePath, std::string_view bytes);
  // CreateFileByStream2 for bytes written beforehand and made durable with the batch's files: puts
  // them in place through the batch and logs the same success.
  static void CommitFile(storage::AtomicFileBatch& batch, storage::StagedFile& staged);
  // Rewrites a text file as UTF-8 without a byte-order mark; UTF-16 and UTF-32 files need a mark.
  // Text that is not valid in its encoding is an error and leaves the file as it was.
  static void RemoveBoomFileOne(const std::string& path);
  // RemoveBoomFileOne over a folder tree, except files whose path ends in ".meta".
  static void RemoveBoomFiles(const std::string& sourceDirPath);
  // Copies a folder tree, except ".meta" files, with suffix appended to every file name.
  static void DirectoryCopy(const std::string& sourceDirPath, const std::string& saveDirPath,
                            const std::string& suffix);
  // Copies every file of a folder, and with copySubDirs its whole tree. Without isOverwrite, the
  // first file already present at the target ends the copy with an error, in sub-folders too.
  static void DirectoryCopy2(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs,
                             bool isOverwrite);
  // Bytes of all files in the tree; 0 for a missing folder.
  static std::int64_t GetDirectorySize(const std::string& dirPath);

  // An independent copy through nlohmann::json's MessagePack form, so T and everything it holds
  // need to_json and from_json. A std::shared_ptr or std::unique_ptr gives a new owner of a copy
  // of its object, and an empty one is an error.
  template <class T>
  static T DeepCopy(const T& originObj) {
    static_assert(!std::is_pointer_v<T>, "a copy needs an owner: pass a std::shared_ptr or std::unique_ptr");
    if constexpr (deep_copy::Owner<T>::value) {
      if (!originObj) throw std::invalid_argument("DeepCopy: there is no object to copy");
      return deep_copy::Owner<T>::Own(deep_copy::ThroughMessagePack(*originObj));
    } else {
      return deep_copy::ThroughMessagePack(originObj);
    }
  }
};

}  // namespace host
