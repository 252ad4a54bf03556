#pragma once
// A check that a bridge call leaves the Lua stack as it should: a binding that unbalances the
// stack stops the process at that call instead of corrupting a later one. Builds that define
// GAMEHOST_STACK_CHECKS (debug and sanitizer builds) check; in the others the guard is an empty
// class that the compiler removes.
//
// The guard is a C++ object with a destructor, so it must never be alive on a frame that raises
// a Lua error: scope it inside the code that runs before the error is raised.
#include <source_location>

#include "Lua.h"

#ifdef GAMEHOST_STACK_CHECKS
#include <cstdio>
#include <cstdlib>
#include <exception>
#endif

namespace luabridge {

#ifdef GAMEHOST_STACK_CHECKS

class StackGuard {
 public:
  static constexpr bool Enabled = true;

  // change: how many values the scope leaves above the current top when it ends normally.
  explicit StackGuard(lua_State* state, int change = 0, std::source_location where = std::source_location::current())
      : _state(state),
        _base(lua_gettop(state)),
        _change(change),
        _exceptions(std::uncaught_exceptions()),
        _where(where) {}
  ~StackGuard() {
    // A scope left by an exception restores the stack its own way, before the error is reported.
    if (std::uncaught_exceptions() > _exceptions) return;
    const int top = lua_gettop(_state);
    if (top == _base + _change) return;
    std::fprintf(stderr, "Lua stack unbalanced by %s (%s:%u): expected top %d, actual %d\n", _where.function_name(),
                 _where.file_name(), static_cast<unsigned>(_where.line()), _base + _change, top);
    std::abort();
  }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

  // For a change known only at the end, such as a bound function's result count; returns it.
  int Leaves(int change) { return _change = change; }

 private:
  lua_State* _state;
  int _base;
  int _change;
  int _exceptions;
  std::source_location _where;
};

#else

class StackGuard {
 public:
  static constexpr bool Enabled = false;

  explicit StackGuard(lua_State*, int = 0, std::source_location = std::source_location::current()) {}
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

  int Leaves(int change) { return change; }
};

#endif

}  // namespace luabridge
