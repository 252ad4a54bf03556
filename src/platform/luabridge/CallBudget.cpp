/*
 * Stops an overdue call from inside the interpreter. Arm, run by a signal handler, only sets a
 * count hook; OnInstruction then runs at the next Lua instruction and either raises the error
 * through Spend or, if the overdue call has already ended, takes the hook away. Hooks belong to
 * single Lua threads, so the coroutine functions here record which coroutine is running, for Arm
 * to reach it as well.
 */
#include "CallBudget.h"

#include "LuaCall.h"

namespace luabridge {
namespace {

void OnInstruction(lua_State* state, lua_Debug*) {
  const CallBudget& budget = HostOf(state).Budget;
  if (budget.Overdue()) {
    budget.Spend(state);
    return;
  }
  // Armed for a call that has ended since: this thread runs a later call, within its budget.
  if (state == HostOf(state).State())
    budget.Disarm(state);
  else
    lua_sethook(state, nullptr, 0, 0);
}

// Resumes coroutine with count arguments from the top of state's stack; leaves its results there
// and returns their count, or leaves the error message and returns -1.
int Resume(lua_State* state, lua_State* coroutine, int count) {
  if (!lua_checkstack(coroutine, count)) {
    lua_pushliteral(state, "too many arguments to resume");
    return -1;
  }
  lua_xmove(state, coroutine, count);
  const CallBudget& budget = HostOf(state).Budget;
  // Nesting works like a stack: if A resumes B, outer is A while B runs, and A is recorded again
  // afterwards.
  lua_State* const outer = budget.EnterCoroutine(coroutine);
  int results = 0;
  // Errors in the coroutine come back as a status instead of a long jump, so LeaveCoroutine is
  // reached either way.
  const int status = lua_resume(coroutine, state, count, &results);
  budget.LeaveCoroutine(outer);
  if (status != LUA_OK && status != LUA_YIELD) {
    lua_xmove(coroutine, state, 1);
    return -1;
  }
  // The extra slot is for the boolean that CoroutineResume adds.
  if (!lua_checkstack(state, results + 1)) {
    lua_pop(coroutine, results);
    lua_pushliteral(state, "too many results to resume");
    return -1;
  }
  lua_xmove(coroutine, state, results);
  return results;
}

int CoroutineResume(lua_State* state) {
  lua_State* coroutine = lua_tothread(state, 1);
  luaL_argexpected(state, coroutine, 1, "coroutine");
  const int results = Resume(state, coroutine, lua_gettop(state) - 1);
  if (results < 0) {
    lua_pushboolean(state, 0);
    lua_insert(state, -2);
    return 2;
  }
  lua_pushboolean(state, 1);
  // With two results, true goes to index -3, beneath both.
  lua_insert(state, -(results + 1));
  return results + 1;
}

int ResumeWrapped(lua_State* state) {
  lua_State* coroutine = lua_tothread(state, lua_upvalueindex(1));
  const int results = Resume(state, coroutine, lua_gettop(state));
  if (results >= 0) return results;
  int status = lua_status(coroutine);
  if (status != LUA_OK && status != LUA_YIELD) {  // the coroutine failed: its to-be-closed variables close
    status = lua_resetthread(coroutine);
    lua_xmove(coroutine, state, 1);
  }
  // String messages get the caller's position in front; other error values pass unchanged, and
  // after a memory error nothing more is built.
  if (status != LUA_ERRMEM && lua_type(state, -1) == LUA_TSTRING) {
    luaL_where(state, 1);
    lua_insert(state, -2);
    lua_concat(state, 2);
  }
  return lua_error(state);
}

int CoroutineWrap(lua_State* state) {
  luaL_checktype(state, 1, LUA_TFUNCTION);
  lua_State* coroutine = lua_newthread(state);
  lua_pushvalue(state, 1);
  lua_xmove(state, coroutine, 1);
  // As the closure's upvalue, the coroutine stays alive as long as the wrapper does.
  lua_pushcclosure(state, &ResumeWrapped, 1);
  return 1;
}

}  // namespace

void CallBudget::Disarm(lua_State* main) const {
  _armed.store(false, std::memory_order_relaxed);
  _spent.store(false, std::memory_order_relaxed);
  // Without a saved hook this passes null, which turns hooks off.
  lua_sethook(main, _savedHook, _savedMask, _savedCount);
  _savedHook = nullptr;
}

// Leaves the hook set on purpose. If an outer coroutine catches the error, the watchdog sees
// Spent, signals again, and Arm hooks that coroutine.
int CallBudget::Spend(lua_State* state) const {
  _spent.store(true, std::memory_order_relaxed);
  lua_sethook(state, &OnInstruction, LUA_MASKCOUNT, 1);
  lua_sethook(HostOf(state).State(), &OnInstruction, LUA_MASKCOUNT, 1);
  return luaL_error(state, "script ran too long");
}

void CallBudget::Arm(lua_State* main) const {
  if (!Armed()) {
    const lua_Hook current = lua_gethook(main);
    // Saving the budget's own hook here would make Disarm put it back as if it were the script's.
    if (current != &OnInstruction) {
      _savedHook = current;
      _savedMask = lua_gethookmask(main);
      _savedCount = lua_gethookcount(main);
    }
    _armed.store(true, std::memory_order_relaxed);
  }
  lua_sethook(main, &OnInstruction, LUA_MASKCOUNT, 1);
  if (lua_State* coroutine = _running.load()) lua_sethook(coroutine, &OnInstruction, LUA_MASKCOUNT, 1);
}

void TrackCoroutines(lua_State* state) {
  lua_getglobal(state, "coroutine");
  lua_pushcfunction(state, &CoroutineResume);
  lua_setfield(state, -2, "resume");
  lua_pushcfunction(state, &CoroutineWrap);
  lua_setfield(state, -2, "wrap");
  lua_pop(state, 1);
}

}  // namespace luabridge
