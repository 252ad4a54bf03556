#pragma once
// The standard library functions whose time grows with their arguments while they run in C, where
// the budget's count hook never runs, replaced by equals that a call past its budget stops:
// string.rep, the pattern functions (LuaPatterns.h), table.concat, table.insert, table.remove and
// table.move. Functions that call Lua code (a comparator of table.sort, a replacement function of
// gsub, a metamethod written in Lua) are stopped by the hook in that code.
#include "Lua.h"

namespace luabridge {

void InstallBudgetedLibrary(lua_State* state);

}  // namespace luabridge
