#include "Preferences.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "AtomicFile.h"

namespace storage {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;

std::string ReadText(const std::filesystem::path& file) {
  std::error_code error;
  // A folder or a pipe at the name is no broken store to set aside: someone put it there.
  if (!std::filesystem::is_regular_file(file, error)) throw std::runtime_error(file.string() + ": is not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  return {std::istreambuf_iterator<char>(in), {}};
}

// Raises std::invalid_argument saying what keeps the text from being a store.
Values ParseStore(const std::string& text) {
  nlohmann::json stored;
  try {
    stored = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    throw std::invalid_argument(std::string("not valid JSON: ") + error.what());
  }
  if (!stored.is_object()) throw std::invalid_argument("not a JSON object");
  Values values;
  for (const auto& [key, value] : stored.items()) {
    if (!value.is_string()) throw std::invalid_argument("the preference '" + key + "' is not text");
    values.emplace(key, value.get<std::string>());
  }
  return values;
}

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
  std::filesystem::path aside = file.string() + ".broken";
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside)); ++n)
    aside = file.string() + ".broken." + std::to_string(n);
  return aside;
}

bool HoldsExactly(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) != text.size())
    return false;
  std::ifstream in(file, std::ios::binary);
  return in && std::equal(text.begin(), text.end(), std::istreambuf_iterator<char>(in));
}

}  // namespace

Preferences::Preferences(std::filesystem::path file, Warn warn) : _file(std::move(file)), _warn(std::move(warn)) {}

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
// the values that were read before the fault; so does a broken one that cannot be set aside.
void Preferences::Load() {
  if (_loaded) return;
  if (!_file.empty()) RemoveStaleTemporaries(_file);
  std::error_code error;
  if (!_file.empty() && std::filesystem::exists(_file, error)) {
    try {
      _values = ParseStore(ReadText(_file));
    } catch (const std::invalid_argument& fault) {
      SetAside(fault.what());
    }
  }
  _loaded = true;
}

void Preferences::SetAside(const std::string& fault) {
  const std::filesystem::path aside = FreeAsideName(_file);
  std::filesystem::rename(_file, aside);
  _warn("The preferences in " + _file.string() + " are broken (" + fault + "); they are kept as " + aside.string() +
        ", and the game starts without them");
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
