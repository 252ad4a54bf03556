#pragma once
// The system that owns the Lua game. Registered last by the root.
#include "core/GameSystem.h"

namespace host {

class LuaSystem : public GameSystem {
  ENGINE_TYPE_NAME(LuaSystem)
};

}  // namespace host
