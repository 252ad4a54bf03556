#include "Preferences.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "AtomicFile.h"

namespace storage {
namespace {

nlohmann::json ReadStore(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  try {
    return nlohmann::json::parse(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(file.string() + ": not valid JSON: " + error.what());
  }
}

bool HoldsExactly(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) != text.size())
    return false;
  std::ifstream in(file, std::ios::binary);
  return in && std::equal(text.begin(), text.end(), std::istreambuf_iterator<char>(in));
}

}  // namespace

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
  if (found == _values.end()) return;
  _values.erase(found);
  Save();
}

// A file that cannot be read leaves the store unloaded, so no later save can replace it with
// the values that were read before the fault.
void Preferences::Load() {
  if (_loaded) return;
  if (!_file.empty()) RemoveStaleTemporaries(_file);
  std::error_code error;
  if (_file.empty() || !std::filesystem::exists(_file, error)) {
    _loaded = true;
    return;
  }
  const nlohmann::json stored = ReadStore(_file);
  if (!stored.is_object()) throw std::runtime_error(_file.string() + ": the preference store is not a JSON object");
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [key, value] : stored.items()) {
    if (!value.is_string()) throw std::runtime_error(_file.string() + ": the preference '" + key + "' is not text");
    values.emplace(key, value.get<std::string>());
  }
  _values = std::move(values);
  _loaded = true;
}

// A game saves at start and after each change, often what the store holds already: a file that
// holds these very bytes is left alone, which spares the wait for the disk.
void Preferences::Save() const {
  if (_file.empty()) return;
  const std::string text = nlohmann::json(_values).dump(2) + "\n";
  if (HoldsExactly(_file, text)) return;
  std::filesystem::create_directories(_file.parent_path());
  WriteFileAtomically(_file, text);
}

}  // namespace storage
