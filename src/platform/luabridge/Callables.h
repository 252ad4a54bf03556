#pragma once
// Lua functions as host callables of fixed shapes. The callable holds the function by handle, so
// it may be kept and called later, from a task or a completion; a Lua error in it reaches the
// host caller as LuaException. nil converts to an empty callable, which callers test.
#include <functional>
#include <type_traits>
#include <utility>

#include "Lua.h"
#include "LuaCall.h"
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

}  // namespace luabridge
