/*
 * Drives a frame-stepped task through a Lua table: each step looks its function up by name and
 * passes the table as self, so the body keeps its state in its own fields. Current turns the
 * field's value into a host wait.
 */
#include "LuaEnumerator.h"

#include <string>

#include "LuaException.h"
#include "ValueStack.h"

namespace luabridge {

LuaFunction LuaEnumerator::Function(const char* name) const {
  auto function = _body.GetFunction(name);
  if (!function) throw LuaException(std::string("A task body needs a function '") + name + "'");
  return std::move(*function);
}

bool LuaEnumerator::MoveNext() { return Function("MoveNext").Invoke<bool>(_body); }

void LuaEnumerator::Reset() { Function("Reset").Action(_body); }

engine::TaskYield LuaEnumerator::Current() const {
  const LuaValue current = _body.Get("Current");
  if (current.IsNil()) return {};
  // Values not held as a LuaRef, such as a number, skip the conversions and reach the throw.
  if (const auto* held = current.TryGet<LuaRef>()) {
    lua_State* state = held->Host()->State();
    const StackGuard guard(state);
    held->Push(state);
    engine::TaskYield wait;
    if (const auto* seconds = ToValue<engine::WaitForSeconds>(state, -1))
      wait = *seconds;
    else if (ToValue<engine::WaitForEndOfFrame>(state, -1))
      wait = engine::WaitForEndOfFrame{};
    else if (const auto* condition = ToValue<engine::WaitForCondition>(state, -1))
      wait = *condition;
    // Index 0 means no conversion matched; returning it would pass an unknown object off as a wait
    // for the next frame.
    const bool known = wait.index() != 0;
    lua_pop(state, 1);
    if (known) return wait;
  }
  throw LuaException(
      "A task body's Current must be nil (the next frame), host.WaitForEndOfFrame, host.WaitForSeconds or "
      "host.WaitUntil");
}

}  // namespace luabridge
