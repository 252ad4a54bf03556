#pragma once
// Lua functions as host callables of fixed shapes. The callable holds the function by handle, so
// it may be kept and called later, from a task or a completion; a Lua error in it reaches the
// host caller as LuaException. nil converts to an empty callable, which callers test.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "Lua.h"
#include "LuaCall.h"
#include "LuaException.h"
#include "LuaValue.h"  // and through it LuaStack.h, which must come after it

namespace luabridge {

template <class R, class... A>
struct LuaStack<std::function<R(A...)>> {
  static std::function<R(A...)> Get(lua_State* state, int index) {
    if (lua_isnoneornil(state, index)) return {};
    if (lua_type(state, index) != LUA_TFUNCTION) throw ArgError{index, "function"};
    return [function = LuaFunction(state, index)](A... args) -> R {
      if constexpr (std::is_void_v<R>)
        function.Action(args...);
      else
        return function.template Invoke<R>(args...);
    };
  }
};

// A Lua function that does not keep its environment alive, for a value that Lua itself holds: a
// handle there would keep alive the interpreter that owns the value, so neither would ever go.
// Calling it once the environment is gone raises LuaException.
class WeakLuaFunction {
 public:
  explicit WeakLuaFunction(const LuaFunction& function) : _env(function.WeakHost()) { Take(function); }
  WeakLuaFunction(const WeakLuaFunction& other) : _env(other._env) {
    if (auto env = _env.lock()) {
      lua_rawgeti(env->State(), LUA_REGISTRYINDEX, other._ref);
      _ref = luaL_ref(env->State(), LUA_REGISTRYINDEX);
    }
  }
  WeakLuaFunction& operator=(const WeakLuaFunction&) = delete;
  ~WeakLuaFunction() {
    if (auto env = _env.lock()) env->QueueRelease(_ref);
  }

  template <class Result>
  Result Invoke() const {
    auto env = _env.lock();
    if (!env) throw LuaException("The Lua environment of this function has been released");
    lua_rawgeti(env->State(), LUA_REGISTRYINDEX, _ref);
    const LuaFunction function(env->State(), -1);
    lua_pop(env->State(), 1);
    return function.Invoke<Result>();
  }

 private:
  void Take(const LuaFunction& function) {
    lua_State* state = function.Host()->State();
    function.Push(state);
    _ref = luaL_ref(state, LUA_REGISTRYINDEX);
  }
  std::weak_ptr<LuaHandleHost> _env;
  int _ref = LUA_NOREF;
};

}  // namespace luabridge
