/*
 * Keeps text preferences in memory and mirrors them to a file holding one JSON object. The
 * accessors call Load first, which goes to the file only once, and a change rewrites the whole
 * file through Save before the call returns. With an empty path the values live in memory alone.
 */
#include "Preferences.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "JsonFile.h"

namespace engine {

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) {}

std::optional<std::string> Preferences::GetString(std::string_view key) {
  Load();
  const auto found = _values.find(key);
  if (found == _values.end()) return std::nullopt;
  return found->second;
}

void Preferences::SetString(std::string_view key, std::string value) {
  Load();
  _values.insert_or_assign(std::string(key), std::move(value));
  Save();
}

bool Preferences::HasKey(std::string_view key) {
  Load();
  return _values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
  Load();
  const auto found = _values.find(key);
  // Deleting a key that is not stored leaves the file unwritten.
  if (found == _values.end()) return;
  _values.erase(found);
  Save();
}

void Preferences::Load() {
  if (_loaded) return;
  _loaded = true;
  std::error_code error;
  if (_file.empty() || !std::filesystem::exists(_file, error)) return;
  const nlohmann::json stored = ReadJsonFile(_file);
  if (!stored.is_object()) throw std::runtime_error(_file.string() + ": the preference store is not a JSON object");
  for (const auto& [key, value] : stored.items()) {
    if (!value.is_string()) throw std::runtime_error(_file.string() + ": the preference '" + key + "' is not text");
    _values.emplace(key, value.get<std::string>());
  }
}

void Preferences::Save() const {
  if (_file.empty()) return;
  const nlohmann::json stored(_values);
  // The text goes to a neighbouring file first: a failed write throws before the rename, and the
  // previous store stays as it was.
  const std::filesystem::path temporary = _file.string() + ".saving";
  std::filesystem::create_directories(_file.parent_path());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << stored.dump(2) << '\n';
    // Closing flushes what is still buffered, so the test below also catches a write that fails
    // only at that point.
    out.close();
    if (!out) throw std::runtime_error(temporary.string() + ": cannot write the preference store");
  }
  std::filesystem::rename(temporary, _file);
}

}  // namespace engine
