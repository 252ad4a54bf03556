#pragma once
// The UI classes that Lua reaches: the spotlight masks that the tutorial points at its targets.
#include "platform/luabridge/LuaEnv.h"

namespace host {

void BindUi(luabridge::LuaEnv& env);

}  // namespace host
