#pragma once
// A Lua table standing in for the host's enumerator, so that Lua supplies the body of a
// frame-stepped task: the host calls body:MoveNext() for each step, reads body.Current for what
// the step waits for (nil for the next frame, or a wait value: end of frame, seconds, predicate)
// and calls body:Reset() to start over.
#include <memory>

#include "LuaValue.h"
#include "platform/engine/Task.h"

namespace luabridge {

class LuaEnumerator : public engine::Enumerator {
 public:
  explicit LuaEnumerator(LuaTable body) : _body(std::move(body)) {}

  // A Lua error, or a MoveNext that gives anything but a boolean, raises LuaException.
  bool MoveNext() override;
  void Reset() override;
  // Raises LuaException for a value that is neither nil nor a wait.
  engine::TaskYield Current() const override;

 private:
  LuaFunction Function(const char* name) const;
  LuaTable _body;
};

// A table converts to a new enumerator over it.
template <>
struct LuaStack<std::shared_ptr<engine::Enumerator>> {
  static std::shared_ptr<engine::Enumerator> Get(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TTABLE) throw ArgError{index, "table"};
    return std::make_shared<LuaEnumerator>(LuaTable(state, index));
  }
};

}  // namespace luabridge
