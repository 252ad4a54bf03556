/*
 * Turns authored event names into enum values, keeping their order and repeats.
 */
#include "Events.h"

#include <string>

#include "platform/engine/Fields.h"

namespace host {

void HaveEvents::ReadFields(engine::FieldReader& fields) {
  std::vector<std::string> names;
  fields.Read("EventTypes", names);
  // Cleared first, so that reading again replaces the list instead of adding to it.
  EventTypes.clear();
  for (const auto& name : names) {
    if (name == "NullEvent")
      EventTypes.push_back(EventType::NullEvent);
    else if (name == "StartPlay")
      EventTypes.push_back(EventType::StartPlay);
    else
      fields.Fail("EventTypes", "unknown event type \"" + name + "\"");
  }
}

}  // namespace host
