#pragma once
// Both directions of a call across the border. Host to Lua: every call runs under a traceback
// handler; at top level the environment keeps one at stack index 1, so a call pushes none. Lua to
// host: a bound function's body runs inside a catch, and the Lua error is raised only after
// every C++ object of the body has died.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "Lua.h"
#include "LuaException.h"
#include "StackGuard.h"

namespace luabridge {

// What a call needs of its environment; the environment's base, kept in the state's extra space.
class LuaHandleHost {
 public:
  lua_State* State() const { return _state; }
  void QueueRelease(int reference) { _queuedReleases.push_back(reference); }
  std::size_t QueuedReleases() const { return _queuedReleases.size(); }

  // How many calls from Lua into host code are running. At zero the host is at top level, where
  // the environment's own traceback handler sits at stack index 1.
  int HostDepth = 0;

  // The instruction budget of a call from the host, counted down in steps by the environment's
  // count hook; a call made at top level starts it afresh. Once it has run out, the hook fails
  // every instruction until then.
  std::uint64_t BudgetSteps = 0;
  mutable std::uint64_t BudgetStepsLeft = 0;
  lua_Hook BudgetHook = nullptr;
  int BudgetStep = 0;  // instructions per step
  mutable bool BudgetSpent = false;

 protected:
  lua_State* _state = nullptr;
  std::vector<int> _queuedReleases;  // released by the environment's tick
};

inline LuaHandleHost& HostOf(lua_State* state) { return **static_cast<LuaHandleHost**>(lua_getextraspace(state)); }

// Counts host code running inside a call from Lua, for as long as it runs.
class HostScope {
 public:
  explicit HostScope(lua_State* state) : _depth(HostOf(state).HostDepth) { ++_depth; }
  ~HostScope() { --_depth; }
  HostScope(const HostScope&) = delete;
  HostScope& operator=(const HostScope&) = delete;

 private:
  int& _depth;
};

// Appends the traceback to an error message, as the stand-alone interpreter does.
int MessageHandler(lua_State* state);

// The stack index of a traceback handler, pushing one when the call is not made at top level.
inline int PrepareCall(const LuaHandleHost& host) {
  lua_State* state = host.State();
  if (host.HostDepth == 0) {
    host.BudgetStepsLeft = host.BudgetSteps;
    if (host.BudgetSpent) {
      host.BudgetSpent = false;
      lua_sethook(state, host.BudgetHook, LUA_MASKCOUNT, host.BudgetStep);
    }
    return 1;
  }
  lua_pushcfunction(state, &MessageHandler);
  return lua_gettop(state);
}

// Pops the error message (and a handler that PrepareCall pushed) and throws it.
[[noreturn]] void ThrowCallError(lua_State* state, int handler);

inline void DropHandler(lua_State* state, int handler) {
  if (handler != 1) lua_remove(state, handler);
}

// Calls the function below the arguments; the results stay on the stack above the handler.
inline void FinishCall(lua_State* state, int handler, int argumentCount, int resultCount) {
  if (lua_pcall(state, argumentCount, resultCount, handler) != LUA_OK) ThrowCallError(state, handler);
}

// A bad argument found while converting: reported in the interpreter's own wording.
struct ArgError {
  int Index;
  const char* Text;  // the expected type name, or the complaint when TypeMismatch is false
  bool TypeMismatch = true;
};

// The prefix of the Lua error raised for a host error inside a bound function.
inline constexpr const char* HostErrorPrefix = "host error: ";

// Runs the body of a bound function; returns its result count or raises the Lua error. The body
// leaves its results, and nothing else, above the arguments.
template <class Body>
int Guarded(lua_State* state, Body&& body) {
  ArgError argumentError{0, nullptr};
  try {
    const HostScope scope(state);
    StackGuard guard(state);
    return guard.Leaves(body());
  } catch (const ArgError& error) {
    argumentError = error;
  } catch (const std::exception& error) {
    lua_pushstring(state, (std::string(HostErrorPrefix) + error.what()).c_str());
  } catch (...) {
    lua_pushstring(state, (std::string(HostErrorPrefix) + "unknown error").c_str());
  }
  // Nothing with a destructor is alive from here on.
  if (argumentError.Index == 0) return lua_error(state);
  if (argumentError.TypeMismatch) return luaL_typeerror(state, argumentError.Index, argumentError.Text);
  return luaL_argerror(state, argumentError.Index, argumentError.Text);
}

}  // namespace luabridge
