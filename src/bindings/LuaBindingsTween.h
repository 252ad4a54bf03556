#pragma once
// The tweening library as Lua reaches it: the entry point, tweens, sequences, parameter sets,
// eases, the enumerations, and the shortcut methods on the bound engine types.
#include "platform/luabridge/LuaEnv.h"

namespace host {

// After the engine's types, whose classes it extends with the shortcuts.
void BindTween(luabridge::LuaEnv& env);

}  // namespace host
