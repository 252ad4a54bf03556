#pragma once
// string.find, string.match, string.gmatch and string.gsub as the interpreter has them, on a
// matcher of the host's own that a call past its budget stops: a backtracking pattern can take
// time that grows exponentially with a short subject, all of it inside one C function, where the
// budget's count hook never runs.
#include "Lua.h"

namespace luabridge {

// Sets the four functions in the table at the index.
void SetPatternFunctions(lua_State* state, int stringTable);

}  // namespace luabridge
