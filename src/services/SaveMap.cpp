/*
 * Converts the save record to and from JSON by walking two parallel arrays, one of key names and
 * one of pointers to the matching switches.
 */
#include "SaveMap.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace host {
namespace {

// Entry i here belongs to entry i of Switches, and both loops take their length from this array,
// so the two must change together.
constexpr const char* Members[] = {"musicEnable", "soundEnable"};

engine::ObservableBool SaveMap::*const Switches[] = {&SaveMap::musicEnable, &SaveMap::soundEnable};

}  // namespace

std::string SaveMap::ToJson() const {
  nlohmann::ordered_json stored = nlohmann::ordered_json::object();
  // A braced list of pairs that start with a string becomes an object, here {"value":true} for a
  // switch that is on.
  for (std::size_t i = 0; i < std::size(Members); ++i) stored[Members[i]] = {{"value", (this->*Switches[i]).Value()}};
  return stored.dump();
}

std::unique_ptr<SaveMap> SaveMap::FromJson(const std::string& text) {
  const nlohmann::json stored = nlohmann::json::parse(text);
  if (!stored.is_object())
    throw std::runtime_error("The save record is a JSON object, not " + std::string(stored.type_name()));
  auto record = std::make_unique<SaveMap>();
  for (std::size_t i = 0; i < std::size(Members); ++i) {
    const auto member = stored.find(Members[i]);
    if (member == stored.end()) continue;
    if (!member->is_object())
      throw std::runtime_error("The save record's " + std::string(Members[i]) + " is a JSON object, not " +
                               member->type_name());
    const auto value = member->find("value");
    // get<bool> raises a type error for a number, a string or null instead of converting it.
    if (value != member->end()) (record.get()->*Switches[i]).SetValue(value->get<bool>());
  }
  return record;
}

}  // namespace host
