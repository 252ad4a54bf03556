#include "CallRow.h"

#include <string_view>

namespace luabridge {
namespace {

// The one upvalue of every row's body.
constexpr char RowMark = 0;

// The row that the innermost CallRow offers and its body has not taken yet.
thread_local const void* OfferedRow = nullptr;

// The deepest level of the stack (the first call made from the host), 0 for none.
int BottomLevel(lua_State* state) {
  lua_Debug level;
  int bottom = 0;
  while (lua_getstack(state, bottom + 1, &level)) ++bottom;
  return bottom;
}

bool IsRowBody(lua_State* state, int levelNumber) {
  lua_Debug level;
  if (levelNumber == 0 || !lua_getstack(state, levelNumber, &level)) return false;
  lua_getinfo(state, "f", &level);
  bool row = false;
  if (lua_iscfunction(state, -1) && lua_getupvalue(state, -1, 1)) {
    row = lua_touserdata(state, -1) == &RowMark;
    lua_pop(state, 1);
  }
  lua_pop(state, 1);
  return row;
}

// In the table on top, a path of at most depth keys to the value at index function: pushes it as
// "a.b" above the table, or leaves the stack as it was. Tables are searched in the order the
// interpreter's own traceback searches them, so that both give a function the same name.
bool PushPathTo(lua_State* state, int function, int depth) {
  if (depth == 0 || !lua_istable(state, -1)) return false;
  lua_pushnil(state);
  while (lua_next(state, -2)) {
    if (lua_type(state, -2) == LUA_TSTRING) {
      if (lua_rawequal(state, function, -1)) {
        lua_pop(state, 1);
        return true;
      }
      if (PushPathTo(state, function, depth - 1)) {
        // key, inner path: joined as key.path in the key's place
        lua_pushliteral(state, ".");
        lua_replace(state, -3);
        lua_concat(state, 3);
        return true;
      }
    }
    lua_pop(state, 1);
  }
  return false;
}

// The name a loaded module gives the level's function ("string.format", "print"), or nothing.
bool PushLoadedName(lua_State* state, lua_Debug& level) {
  const int top = lua_gettop(state);
  lua_getinfo(state, "f", &level);
  lua_getfield(state, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  luaL_checkstack(state, 6, "not enough stack");
  if (!PushPathTo(state, top + 1, 2)) {
    lua_settop(state, top);
    return false;
  }
  const std::string_view name = lua_tostring(state, -1);
  if (name.starts_with(LUA_GNAME ".")) lua_pushstring(state, name.substr(3).data());
  lua_copy(state, -1, top + 1);
  lua_settop(state, top + 1);
  return true;
}

void PushFunctionName(lua_State* state, lua_Debug& level) {
  if (PushLoadedName(state, level)) {
    lua_pushfstring(state, "function '%s'", lua_tostring(state, -1));
    lua_remove(state, -2);
  } else if (*level.namewhat != '\0') {
    lua_pushfstring(state, "%s '%s'", level.namewhat, level.name);
  } else if (*level.what == 'm') {
    lua_pushliteral(state, "main chunk");
  } else if (*level.what != 'C') {
    lua_pushfstring(state, "function <%s:%d>", level.short_src, level.linedefined);
  } else {
    lua_pushliteral(state, "?");
  }
}

// The interpreter keeps this many levels of a long stack's top and of its bottom.
constexpr int TopLevelsShown = 10;
constexpr int BottomLevelsShown = 11;

// The traceback from level 1 down to last, message first, in the stand-alone interpreter's words.
void PushTracebackTo(lua_State* state, const char* message, int last) {
  luaL_Buffer text;
  luaL_buffinit(state, &text);
  if (message) {
    luaL_addstring(&text, message);
    luaL_addchar(&text, '\n');
  }
  luaL_addstring(&text, "stack traceback:");
  int untilSkip = last - 1 > TopLevelsShown + BottomLevelsShown ? TopLevelsShown : -1;
  lua_Debug level;
  for (int number = 1; number <= last && lua_getstack(state, number, &level); ++number) {
    if (untilSkip-- == 0) {
      const int skipped = last - number - BottomLevelsShown;
      lua_pushfstring(state, "\n\t...\t(skipping %d levels)", skipped);
      luaL_addvalue(&text);
      number += skipped;
      continue;
    }
    lua_getinfo(state, "Slnt", &level);
    if (level.currentline <= 0)
      lua_pushfstring(state, "\n\t%s: in ", level.short_src);
    else
      lua_pushfstring(state, "\n\t%s:%d: in ", level.short_src, level.currentline);
    luaL_addvalue(&text);
    PushFunctionName(state, level);
    luaL_addvalue(&text);
    if (level.istailcall) luaL_addstring(&text, "\n\t(...tail calls...)");
  }
  luaL_pushresult(&text);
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
  const int bottom = BottomLevel(state);
  PushTracebackTo(state, message, IsRowBody(state, bottom) ? bottom - 1 : bottom);
}

}  // namespace luabridge
