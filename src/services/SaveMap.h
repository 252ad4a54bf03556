#pragma once
// The player's save record: the music and sound switches, both on in a new record. Its stored
// form is one JSON object, {"musicEnable":{"value":b},"soundEnable":{"value":b}}.
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/ObservableBool.h"

namespace host {

class SaveMap : public engine::Object {
 public:
  engine::ObservableBool musicEnable{true};
  engine::ObservableBool soundEnable{true};

  std::string ToJson() const;
  // A member that the text lacks keeps its value of a new record, and members the record does not
  // know are ignored. Text that is not JSON, or not of the record's shape, raises the JSON
  // reader's error.
  static std::unique_ptr<SaveMap> FromJson(const std::string& text);
};

}  // namespace host
