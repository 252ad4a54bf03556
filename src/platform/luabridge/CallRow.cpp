#include "CallRow.h"

#include <string_view>

#include "StackGuard.h"

namespace luabridge {
namespace {

// What the row's body reads through its one argument.
struct Row {
  LuaHandleHost* Host;
  SelfCall Call;
  CallRowSource* Rest;
};

// The protected body of every row.
int RunRow(lua_State* state) {
  // Nothing here has a destructor: a Lua error leaves this frame by a long jump.
  auto& row = *static_cast<Row*>(lua_touserdata(state, 1));
  do {
    StartTopLevelCall(*row.Host);
    row.Call.Function.Push(state);
    row.Call.Self.Push(state);
    lua_call(state, 1, 0);
  } while (row.Rest->Next(row.Call));
  return 0;
}

bool RowAtBottom(lua_State* state) {
  lua_Debug level;
  int bottom = 0;
  while (lua_getstack(state, bottom + 1, &level)) ++bottom;
  if (bottom == 0 || !lua_getstack(state, bottom, &level)) return false;
  lua_getinfo(state, "f", &level);
  const bool row = lua_tocfunction(state, -1) == &RunRow;
  lua_pop(state, 1);
  return row;
}

}  // namespace

void CallRow(LuaHandleHost& host, SelfCall first, CallRowSource& rest) {
  lua_State* state = host.State();
  const StackGuard guard(state);
  Row row{&host, first, &rest};
  lua_pushcfunction(state, &RunRow);
  lua_pushlightuserdata(state, &row);
  // From top level, so under the environment's handler.
  FinishCall(state, CallHandler{1, false}, 1, 0);
}

void PushTraceback(lua_State* state, const char* message) {
  const bool row = RowAtBottom(state);
  luaL_traceback(state, state, message, 1);
  if (!row) return;
  // The row's level is the traceback's last line.
  std::size_t length = 0;
  const char* traceback = lua_tolstring(state, -1, &length);
  lua_pushlstring(state, traceback, std::string_view(traceback, length).rfind("\n\t"));
}

}  // namespace luabridge
