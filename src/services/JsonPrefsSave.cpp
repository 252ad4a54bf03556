/*
 * Turns the held record into JSON text under one preference key and back, an absent key reading as
 * empty text.
 */
#include "JsonPrefsSave.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/storage/Preferences.h"

namespace host {

std::string JsonPrefsSave::GetSaveMapString() { return engine::Engine::Get().Prefs.GetString(SaveKey).value_or(""); }

void JsonPrefsSave::Load() {
  const std::string stored = GetSaveMapString();
  // If parsing throws, the assignment never happens and the record held before stays.
  _saveMap = stored.empty() ? std::make_unique<SaveMap>() : SaveMap::FromJson(stored);
}

void JsonPrefsSave::Save() {
  if (!_saveMap) throw std::logic_error("There is no save record to store: load one or set one first");
  engine::Engine::Get().Prefs.SetString(SaveKey, _saveMap->ToJson());
}

}  // namespace host
