#include "CallRow.h"

#include <string_view>

namespace luabridge {
namespace {

// The one upvalue of every row's body.
constexpr char RowMark = 0;

// The row that the innermost CallRow offers and its body has not taken yet.
thread_local const void* OfferedRow = nullptr;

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

// A body takes its row at once, so a row made inside one finds nothing offered.
RowOffer::RowOffer(const void* row) { OfferedRow = row; }

RowOffer::~RowOffer() { OfferedRow = nullptr; }

const void* TakeOfferedRow(lua_State* state) {
  const void* row = OfferedRow;
  if (!row || !lua_islightuserdata(state, 1) || lua_touserdata(state, 1) != row)
    luaL_error(state, "a row of calls is made by the host only");
  OfferedRow = nullptr;
  return row;
}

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
