#pragma once
// The event classes of the bus, the enumeration that names them for authoring, and the component
// that authors a list of them.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace host {

// Sent when the Lua game may start.
struct StartPlay {};
// Neither sent nor received by the host.
struct NullEvent {};

enum class EventType : std::int32_t { NullEvent = 0, StartPlay = 1 };

class HaveEvents : public engine::Behaviour {
  ENGINE_TYPE_NAME(HaveEvents)
 public:
  std::vector<EventType> EventTypes;

  void ReadFields(engine::FieldReader& fields) override;
};

}  // namespace host
