#pragma once
// Makes the Lua system and the Lua behaviour component known to the engine by their type names.

namespace host {

void RegisterLuaTypes();

}  // namespace host
