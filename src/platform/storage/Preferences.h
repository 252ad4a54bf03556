#pragma once
// The preference store: text values under text keys, kept in one JSON file in the writable data
// folder. Every change is written through at once, through a temporary file renamed into place,
// so a crash leaves either the old file or the new one. Without a writable folder the values live
// in memory only.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace storage {

class Preferences {
 public:
  // The file is read on first use; an unreadable file raises an error naming it.
  explicit Preferences(std::filesystem::path file);

  std::optional<std::string> GetString(std::string_view key);
  void SetString(std::string_view key, std::string value);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);

 private:
  void Load();
  void Save() const;

  std::filesystem::path _file;
  std::map<std::string, std::string, std::less<>> _values;
  bool _loaded = false;
};

}  // namespace storage
