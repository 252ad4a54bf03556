/*
 * Puts C versions of string and table functions into a Lua state's library tables, each working in
 * small steps and telling a WorkMeter how much it has done as it goes. The table functions first
 * have CheckTable accept their argument, which may be an object with the right metamethods instead
 * of a table, and then move elements through calls that honour those metamethods.
 * InstallBudgetedLibrary is the entry point and needs the standard string and table libraries to
 * be open already.
 */
#include "BudgetedLibrary.h"

#include <climits>
#include <cstring>
#include <initializer_list>

#include "LuaPatterns.h"
#include "WorkMeter.h"

namespace luabridge {
namespace {

// Nothing here has a destructor: errors leave by a long jump.

// The longest string the interpreter's string.rep makes.
constexpr std::size_t LongestRepetition = INT_MAX;

int Repeat(lua_State* state) {
  std::size_t length = 0;
  std::size_t separatorLength = 0;
  const char* text = luaL_checklstring(state, 1, &length);
  lua_Integer count = luaL_checkinteger(state, 2);
  const char* separator = luaL_optlstring(state, 3, "", &separatorLength);
  // A count of zero or less must leave here, since the size check below divides by count and casts
  // it to unsigned.
  if (count <= 0 || length + separatorLength == 0) {
    lua_pushliteral(state, "");
    return 1;
  }
  // The first test catches a sum of lengths that wraps around; the second divides instead of
  // multiplying, so that it cannot overflow itself. It counts a separator after every copy, one
  // more than the result has.
  if (length + separatorLength < length ||
      length + separatorLength > LongestRepetition / static_cast<std::size_t>(count))
    return luaL_error(state, "resulting string too large");
  // Three copies of "ab" with "," between them take 3 * 2 + 2 * 1 = 8 bytes.
  const std::size_t total =
      static_cast<std::size_t>(count) * length + static_cast<std::size_t>(count - 1) * separatorLength;
  luaL_Buffer buffer;
  // The whole size is reserved at once, so the buffer never moves while out points into it.
  char* out = luaL_buffinitsize(state, &buffer, total);
  WorkMeter meter(state);
  for (; count > 1; --count) {
    std::memcpy(out, text, length);
    out += length;
    std::memcpy(out, separator, separatorLength);
    out += separatorLength;
    meter.Add(length + separatorLength + 1);
  }
  // The last copy stands outside the loop because no separator follows it.
  std::memcpy(out, text, length);
  luaL_pushresultsize(&buffer, total);
  return 1;
}

// What a table function needs of its argument that is no table: the metamethods it would use.
enum TableUse { Reads = 1, Writes = 2, Length = 4 };

// Lets a value that is no table pass if its metatable has every metamethod that uses asks for;
// otherwise luaL_checktype raises the usual type error.
void CheckTable(lua_State* state, int argument, int uses) {
  if (lua_type(state, argument) == LUA_TTABLE) return;
  int pushed = 1;  // the metatable, then each field looked up in it
  const auto has = [&](const char* field) {
    // The metatable sinks by one with each lookup: it is at -2 under the first field name and at
    // -3 under the second, which is what the incremented count gives.
    lua_pushstring(state, field);
    return lua_rawget(state, -++pushed) != LUA_TNIL;
  };
  if (lua_getmetatable(state, argument) && (!(uses & Reads) || has("__index")) &&
      (!(uses & Writes) || has("__newindex")) && (!(uses & Length) || has("__len"))) {
    lua_pop(state, pushed);
    return;
  }
  luaL_checktype(state, argument, LUA_TTABLE);
}

lua_Integer LengthOf(lua_State* state, int uses) {
  CheckTable(state, 1, uses | Length);
  return luaL_len(state, 1);
}

// Sets t[to] = t[from] in the table at index 1 (or at index into).
void MoveElement(lua_State* state, lua_Integer from, int into, lua_Integer to) {
  // The value read lies on top while it is stored, so into has to be an absolute index.
  lua_geti(state, 1, from);
  lua_seti(state, into, to);
}

int Insert(lua_State* state) {
  // The addition is done unsigned and wraps, as a __len metamethod may report the largest integer.
  const lua_Integer end = luaL_intop(+, LengthOf(state, Reads | Writes), 1);
  lua_Integer position = end;
  switch (lua_gettop(state)) {
    case 2: break;
    case 3: {
      position = luaL_checkinteger(state, 2);
      // Subtracting 1 unsigned turns 0 into a huge number, so one comparison checks both ends:
      // with three elements, end is 4 and positions 1 to 4 pass.
      luaL_argcheck(state, static_cast<lua_Unsigned>(position) - 1u < static_cast<lua_Unsigned>(end), 2,
                    "position out of bounds");
      WorkMeter meter(state);
      // Going down from the end reads each element before it is overwritten: inserting at 2 of 3
      // sets t[4] = t[3], then t[3] = t[2].
      for (lua_Integer index = end; index > position; --index) {
        MoveElement(state, index - 1, 1, index);
        meter.Add(1);
      }
      break;
    }
    default: return luaL_error(state, "wrong number of arguments to 'insert'");
  }
  // In both forms of the call the new value is the last argument, and so on top of the stack here.
  lua_seti(state, 1, position);
  return 0;
}

int Remove(lua_State* state) {
  const lua_Integer size = LengthOf(state, Reads | Writes);
  lua_Integer position = luaL_optinteger(state, 2, size);
  // A position equal to the size is not checked, which lets an empty table through with position
  // 0. Otherwise 1 to size + 1 pass.
  if (position != size)
    luaL_argcheck(state, static_cast<lua_Unsigned>(position) - 1u <= static_cast<lua_Unsigned>(size), 1,
                  "position out of bounds");  // argument 1, as the interpreter has it
  // The removed element stays on the stack beneath the moves, which leave the stack balanced, and
  // becomes the result.
  lua_geti(state, 1, position);
  WorkMeter meter(state);
  for (; position < size; ++position) {
    MoveElement(state, position + 1, 1, position);
    meter.Add(1);
  }
  lua_pushnil(state);
  lua_seti(state, 1, position);
  return 1;
}

int Move(lua_State* state) {
  const lua_Integer first = luaL_checkinteger(state, 2);
  const lua_Integer last = luaL_checkinteger(state, 3);
  const lua_Integer to = luaL_checkinteger(state, 4);
  const int into = lua_isnoneornil(state, 5) ? 1 : 5;
  CheckTable(state, 1, Reads);
  CheckTable(state, into, Writes);
  if (last >= first) {
    // Keeps count within range: first = 0 with last = LUA_MAXINTEGER would make it one too large.
    // With a positive first it cannot overflow.
    luaL_argcheck(state, first > 0 || last < LUA_MAXINTEGER + first, 3, "too many elements to move");
    const lua_Integer count = last - first + 1;
    luaL_argcheck(state, to <= LUA_MAXINTEGER - count + 1, 4, "destination wrap around");
    WorkMeter meter(state);
    // Overlapping in the same table, from the last element down, so that none is overwritten unread.
    const bool upwards = to > last || to <= first || (into != 1 && !lua_compare(state, 1, into, LUA_OPEQ));
    for (lua_Integer step = 0; step < count; ++step) {
      // Moving 1 to 3 onto 2 in the same table takes offsets 2, 1, 0: t[4] = t[3], t[3] = t[2],
      // t[2] = t[1].
      const lua_Integer offset = upwards ? step : count - 1 - step;
      MoveElement(state, first + offset, into, to + offset);
      meter.Add(1);
    }
  }
  lua_pushvalue(state, into);
  return 1;
}

void AddElement(lua_State* state, luaL_Buffer& buffer, lua_Integer index) {
  lua_geti(state, 1, index);
  // Numbers pass too, as lua_isstring accepts whatever converts to a string.
  if (!lua_isstring(state, -1))
    luaL_error(state, "invalid value (%s) at index %I in table for 'concat'", luaL_typename(state, -1),
               static_cast<LUAI_UACINT>(index));
  luaL_addvalue(&buffer);
}

int Concat(lua_State* state) {
  lua_Integer last = LengthOf(state, Reads);
  std::size_t separatorLength = 0;
  const char* separator = luaL_optlstring(state, 2, "", &separatorLength);
  lua_Integer index = luaL_optinteger(state, 3, 1);
  last = luaL_optinteger(state, 4, last);
  luaL_Buffer buffer;
  luaL_buffinit(state, &buffer);
  WorkMeter meter(state);
  // Stopping before last keeps a separator from following it, and keeps index from overflowing
  // when last is LUA_MAXINTEGER.
  for (; index < last; ++index) {
    AddElement(state, buffer, index);
    luaL_addlstring(&buffer, separator, separatorLength);
    meter.Add(separatorLength + 1);
  }
  // False only for an empty range, which gives an empty string.
  if (index == last) AddElement(state, buffer, index);
  luaL_pushresult(&buffer);
  return 1;
}

// Changes the library's existing table, so its other functions stay and s:rep(n), which looks in
// that table, finds the replacement.
void SetFunctions(lua_State* state, const char* library, std::initializer_list<luaL_Reg> functions) {
  lua_getglobal(state, library);
  for (const luaL_Reg& function : functions) {
    lua_pushcfunction(state, function.func);
    lua_setfield(state, -2, function.name);
  }
  lua_pop(state, 1);
}

}  // namespace

// A function value that a script took from these tables earlier stays the old one, so this belongs
// before scripts run.
void InstallBudgetedLibrary(lua_State* state) {
  SetFunctions(state, "string", {{"rep", &Repeat}});
  lua_getglobal(state, "string");
  SetPatternFunctions(state, -1);
  lua_pop(state, 1);
  SetFunctions(state, "table", {{"concat", &Concat}, {"insert", &Insert}, {"remove", &Remove}, {"move", &Move}});
}

}  // namespace luabridge
