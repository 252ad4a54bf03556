#pragma once
// The save record as JSON text in the engine's preference store, under "SaveKey". The store
// writes every change through to its file at once and atomically.
#include <memory>
#include <string>

#include "ISave.h"

namespace host {

class JsonPrefsSave : public ISave {
 public:
  static constexpr const char* SaveKey = "SaveKey";

  SaveMap* GetSaveMap() const override { return _saveMap.get(); }
  void SetSaveMap(std::unique_ptr<SaveMap> record) override { _saveMap = std::move(record); }
  // No stored text: a new record, both switches on, and storage is not touched.
  void Load() override;
  // Raises an error while no record is held: storing a made-up one would overwrite the player's.
  void Save() override;
  std::string GetSaveMapString() override;  // empty when nothing is stored

 private:
  std::unique_ptr<SaveMap> _saveMap;
};

}  // namespace host
