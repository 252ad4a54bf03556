#pragma once
// Both directions of a call across the border. Host to Lua: every call runs under a traceback
// handler; at top level the environment keeps one at stack index 1, so a call pushes none. Lua to
// host: a bound function's body runs inside a catch, and the Lua error is raised only after
// every C++ object of the body has died. A call from Lua keeps no books: whether the host is at
// top level is read from the interpreter when the host calls Lua, which is far rarer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "CallBudget.h"
#include "Lua.h"
#include "LuaException.h"
#include "StackGuard.h"

namespace luabridge {

// Whether no function runs on the main thread, so that the host's own code is the caller: the
// environment's traceback handler then sits at stack index 1. Host code called from Lua, from a
// coroutine (which the main thread resumed) or from a finalizer always has a function below it.
inline bool AtTopLevel(lua_State* mainState) {
  lua_Debug frame;
  return lua_getstack(mainState, 0, &frame) == 0;
}

// What a call needs of its environment; the environment's base, kept in the state's extra space.
class LuaHandleHost {
 public:
  lua_State* State() const { return _state; }
  void QueueRelease(int reference) { _queuedReleases.push_back(reference); }
  std::size_t QueuedReleases() const { return _queuedReleases.size(); }

  // What the time budget of the calls from the host keeps (CallBudget.h).
  CallBudget Budget;

 protected:
  lua_State* _state = nullptr;
  std::vector<int> _queuedReleases;  // released by the environment's tick
};

inline LuaHandleHost& HostOf(lua_State* state) { return **static_cast<LuaHandleHost**>(lua_getextraspace(state)); }

// Appends the traceback to an error message, as the stand-alone interpreter does.
int MessageHandler(lua_State* state);

// Where the traceback handler of a call sits: at top level the environment's own at stack index
// 1, otherwise one the call pushes and removes again. A pushed one can sit at index 1 as well:
// host code run by a coroutine of coroutine.wrap pushes onto the wrapper's frame on the main
// thread, which is empty.
struct CallHandler {
  int Index;
  bool Pushed;
};

// A call from top level takes the environment's handler and starts the budget afresh: it is a
// new call to the watchdog, and a hook the budget left armed for the call before is taken away.
inline CallHandler StartTopLevelCall(const LuaHandleHost& host) {
  host.Budget.StartCall();
  if (host.Budget.Armed()) [[unlikely]]
    host.Budget.Disarm(host.State());
  return {1, false};
}

// A call from anywhere else runs under a handler of its own, inside the budget of the call that
// the host made from top level.
inline CallHandler PushHandler(lua_State* state) {
  lua_pushcfunction(state, &MessageHandler);
  return {lua_gettop(state), true};
}

inline CallHandler PrepareCall(const LuaHandleHost& host) {
  return AtTopLevel(host.State()) ? StartTopLevelCall(host) : PushHandler(host.State());
}

// Pops the error message (and a handler that PrepareCall pushed) and throws it.
[[noreturn]] void ThrowCallError(lua_State* state, CallHandler handler);

inline void DropHandler(lua_State* state, CallHandler handler) {
  if (handler.Pushed) lua_remove(state, handler.Index);
}

// Calls the function below the arguments; the results stay on the stack above the handler.
inline void FinishCall(lua_State* state, CallHandler handler, int argumentCount, int resultCount) {
  if (lua_pcall(state, argumentCount, resultCount, handler.Index) != LUA_OK) ThrowCallError(state, handler);
}

// A bad argument found while converting: reported in the interpreter's own wording.
struct ArgError {
  int Index;
  const char* Text;  // the expected type name, or the complaint when TypeMismatch is false
  bool TypeMismatch = true;
};

// The prefix of the Lua error raised for a host error inside a bound function.
inline constexpr const char* HostErrorPrefix = "host error: ";

// The error of the exception being handled, called from inside the catch block: an argument
// error comes back for RaiseCaught, any other leaves its message on the stack.
ArgError CaughtError(lua_State* state);
// Raises what CaughtError found, once the catch block has ended.
int RaiseCaught(lua_State* state, const ArgError& error);

// Runs the body of a bound function; returns its result count or raises the Lua error. The body
// leaves its results, and nothing else, above the arguments. Inlined into every entry, whose
// only extra cost is then the catch; the errors are handled out of line.
template <class Body>
[[gnu::always_inline]] inline int Guarded(lua_State* state, Body&& body) {
  ArgError error;  // set only by the catch
  try {
    StackGuard guard(state);
    return guard.Leaves(body());
  } catch (...) {
    error = CaughtError(state);
  }
  // Nothing with a destructor is alive from here on.
  return RaiseCaught(state, error);
}

}  // namespace luabridge
