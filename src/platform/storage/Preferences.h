#pragma once
// The preference store: text values under text keys, kept in one JSON file in the writable data
// folder. Every change is written through at once, through a temporary file renamed into place,
// so a crash leaves either the old file or the new one. Without a writable folder the values live
// in memory only.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace storage {

class Preferences {
 public:
  using Warn = std::function<void(const std::string& text)>;

  // The file is read on first use. One whose text is no store of text values (broken, cut short,
  // written by something else) is renamed aside, to "<name>.broken" or the first free
  // "<name>.broken.N", and the store starts empty after one warning through warn: the player gets
  // a fresh game and loses nothing. A file that cannot be read at all raises an error naming it.
  Preferences(std::filesystem::path file, Warn warn);

  std::optional<std::string> GetString(std::string_view key);
  void SetString(std::string_view key, std::string value);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);

 private:
  void Load();
  void Save() const;
  void SetAside(const std::string& fault);

  std::filesystem::path _file;
  Warn _warn;
  std::map<std::string, std::string, std::less<>> _values;
  bool _loaded = false;
};

}  // namespace storage
