#pragma once
// Both directions of a call across the border. Host to Lua: every call runs under a traceback
// handler; at top level the environment keeps one at stack index 1, so a call pushes none. Lua to
// host: a bound function's body runs inside a catch, and the Lua error is raised only after
// every C++ object of the body has died.
#include <exception>
#include <string>

#include "Lua.h"
#include "LuaException.h"

namespace luabridge {

class LuaEnv;

// Appends the traceback to an error message, as the stand-alone interpreter does.
int MessageHandler(lua_State* state);

// The state that host-to-Lua calls of this environment run on.
lua_State* CallState(const LuaEnv& env);

// The stack index of a traceback handler, pushing one when the call is not made at top level.
inline int PrepareCall(lua_State* state) {
  if (lua_tocfunction(state, 1) == &MessageHandler) return 1;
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

// Runs the body of a bound function; returns its result count or raises the Lua error.
template <class Body>
int Guarded(lua_State* state, Body&& body) {
  ArgError argumentError{0, nullptr};
  try {
    return body();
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
