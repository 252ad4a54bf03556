#pragma once
// Where and how the save record is stored, behind one interface, so that the save system never
// changes when the storage does.
#include <string>

#include "SaveMap.h"

namespace host {

class ISave {
 public:
  virtual ~ISave() = default;

  // The held record: none until loaded or set.
  virtual SaveMap* GetSaveMap() const = 0;
  virtual void SetSaveMap(std::unique_ptr<SaveMap> record) = 0;
  // Reads the stored record into the backend; a failure keeps the held record.
  virtual void Load() = 0;
  // Stores the held record.
  virtual void Save() = 0;
  // The stored text, unparsed.
  virtual std::string GetSaveMapString() = 0;
};

}  // namespace host
