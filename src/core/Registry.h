#pragma once
// A registry of components by exact class name, walked in the order of registration. Entries are
// references: each component belongs to its scene object. Nothing is ever removed.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace host {

template <class T>
class Registry {
 public:
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  // A key that is present already is an error; the first entry stays.
  void Add(std::string_view key, T& value) {
    if (Contains(key))
      throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(key));
    _entries.emplace_back(std::string(key), engine::Ref<T>(&value));
    ++_version;
  }

  T* Get(std::string_view key) const {
    const auto* entry = Find(key);
    return entry ? entry->second.Get() : nullptr;
  }

  // Calls each live entry in order. Adding an entry from inside the walk makes it fail.
  template <class Call>
  void Walk(Call call) const {
    const std::size_t version = _version;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
      if (T* value = _entries[i].second.Get()) call(*value);
      if (_version != version)
        throw std::logic_error("Collection was modified; enumeration operation may not execute.");
    }
  }

  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : _entries) keys.push_back(key);
    return keys;
  }

 private:
  const std::pair<std::string, engine::Ref<T>>* Find(std::string_view key) const {
    for (const auto& entry : _entries)
      if (entry.first == key) return &entry;
    return nullptr;
  }

  std::vector<std::pair<std::string, engine::Ref<T>>> _entries;
  std::size_t _version = 0;
};

}  // namespace host
