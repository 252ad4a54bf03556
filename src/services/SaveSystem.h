#pragma once
// Keeps the player's save record through a storage backend, a JsonPrefsSave. Storage changes only
// when Save runs.
#include <memory>
#include <string>

#include "ISave.h"
#include "core/GameSystem.h"

namespace host {

class SaveSystem : public GameSystem {
  ENGINE_TYPE_NAME(SaveSystem)
 public:
  SaveSystem();

  // None until the backend has loaded or been given a record.
  SaveMap* GetSaveMap() const { return CurSave->GetSaveMap(); }

  // Public, since the Lua game is what loads and saves the record.
  void Load() { CurSave->Load(); }
  void Save() { CurSave->Save(); }
  std::string GetSaveMapString() { return CurSave->GetSaveMapString(); }
  // A new record, both switches on, for a game whose stored one cannot be read; the stored text
  // stays until the next Save replaces it.
  void NewRecord() { CurSave->SetSaveMap(std::make_unique<SaveMap>()); }

 private:
  const std::unique_ptr<ISave> CurSave;
};

}  // namespace host
