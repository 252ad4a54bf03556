#pragma once
// What the Lua game makes and the host calls, for the editor definitions: the global tables the
// host calls into, and the base class of the Lua classes bound to scene objects, with the fields
// the host writes into an instance and the callbacks it forwards.
#include <vector>

#include "platform/luabridge/Definitions.h"

namespace host {

std::vector<luabridge::ScriptTable> ScriptTables(const luabridge::ClassRegistry& classes);

}  // namespace host
