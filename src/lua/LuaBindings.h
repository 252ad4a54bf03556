#pragma once
// The host classes that Lua reaches through the namespace table "host".
#include <memory>

#include "platform/luabridge/LuaEnv.h"

namespace host {

// A new environment with every host class bound.
std::shared_ptr<luabridge::LuaEnv> CreateBoundEnvironment();

// The game services: audio, pools, the save record, the language.
void BindServices(luabridge::LuaEnv& env);

}  // namespace host
