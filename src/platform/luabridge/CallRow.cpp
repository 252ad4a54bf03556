#include "CallRow.h"

#include <string_view>

namespace luabridge {
namespace {

// The one upvalue of every row's body.
constexpr char RowMark = 0;

bool RowAtBottom(lua_State* state) {
  lua_Debug level;
  int bottom = 0;
  while (lua_getstack(state, bottom + 1, &level)) ++bottom;
  if (bottom == 0 || !lua_getstack(state, bottom, &level)) return false;
  lua_getinfo(state, "f", &level);
  bool row = false;
  if (lua_iscfunction(state, -1) && lua_getupvalue(state, -1, 1)) {
    row = lua_touserdata(state, -1) == &RowMark;
    lua_pop(state, 1);
  }
  lua_pop(state, 1);
  return row;
}

}  // namespace

void PushRowBody(lua_State* state, lua_CFunction body) {
  lua_pushlightuserdata(state, const_cast<char*>(&RowMark));
  lua_pushcclosure(state, body, 1);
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
