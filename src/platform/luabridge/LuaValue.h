#pragma once
// Values that cross between the host and Lua: handles of Lua tables and functions, host objects,
// and the plain values. A handle holds a registry reference as a plain integer; dropping the
// handle queues the reference, and the environment's maintenance tick releases it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "HostObject.h"
#include "Lua.h"
#include "LuaCall.h"
#include "StackGuard.h"

namespace luabridge {

class LuaEnv;
struct LuaValue;

// Any Lua value the host keeps: the base of the typed handles.
class LuaRef {
 public:
  LuaRef() = default;
  // Takes a new reference to the value at index.
  LuaRef(lua_State* state, int index);
  LuaRef(const LuaRef& other);
  LuaRef& operator=(const LuaRef& other);
  LuaRef(LuaRef&& other) noexcept;
  LuaRef& operator=(LuaRef&& other) noexcept;
  ~LuaRef();

  explicit operator bool() const { return _ref != LUA_NOREF; }
  void Push(lua_State* state) const { lua_rawgeti(state, LUA_REGISTRYINDEX, _ref); }
  int Reference() const { return _ref; }
  LuaHandleHost* Host() const { return _env.get(); }
  std::weak_ptr<LuaHandleHost> WeakHost() const { return _env; }

 protected:
  friend class TableReference;

  int _ref = LUA_NOREF;
  std::shared_ptr<LuaHandleHost> _env;  // keeps the interpreter alive while any handle is held
};

// A value in the registry, named by its reference alone.
struct RegistryValue {
  int Ref;
  void Push(lua_State* state) const { lua_rawgeti(state, LUA_REGISTRYINDEX, Ref); }
};

class LuaFunction : public LuaRef {
 public:
  using LuaRef::LuaRef;

  // Calls with the arguments and fixed result shapes; a Lua error comes back as LuaException.
  // Inlined into the caller: a per-frame callback is this call and little else.
  template <class... Args>
  [[gnu::always_inline]] void Action(const Args&... args) const;
  template <class Result, class... Args>
  Result Invoke(const Args&... args) const;
  // Every result, whatever their number.
  std::vector<LuaValue> Call(const std::vector<LuaValue>& args) const;
};

// Calls the function with the arguments and returns every result; a Lua error comes back as
// LuaException.
std::vector<LuaValue> CallForResults(LuaHandleHost& host, RegistryValue function, const std::vector<LuaValue>& args);

class LuaTable : public LuaRef {
 public:
  LuaTable() = default;
  LuaTable(lua_State* state, int index) : LuaRef(state, index), _identity(lua_topointer(state, index)) {}

  // Equal for every handle of the same table.
  std::size_t IdentityHash() const { return reinterpret_cast<std::uintptr_t>(_identity); }
  // What IdentityHash gives for a handle of the table at index.
  static std::size_t IdentityHashAt(lua_State* state, int index) {
    return reinterpret_cast<std::uintptr_t>(lua_topointer(state, index));
  }
  friend bool operator==(const LuaTable& a, const LuaTable& b) { return a._identity == b._identity; }

  // An ordinary field read, metamethods included.
  LuaValue Get(std::string_view key) const;
  // The field as a callable: none when the field is nil; an error when it cannot be called.
  std::optional<LuaFunction> GetFunction(std::string_view key) const;
  // The same read, its value (nil or a callable) left on the stack instead of held by a handle.
  void PushCallableField(std::string_view key) const;
  // An ordinary field write, metamethods included.
  void Set(std::string_view key, const LuaValue& value) const;

 private:
  // The field's value, read as Get reads it, left on the stack.
  void PushField(std::string_view key) const;

  const void* _identity = nullptr;
};

// Checks that the value at the top of the stack, read from the field key, is nil or callable, as
// LuaTable::PushCallableField does; throws LuaException otherwise, leaving the value.
void CheckCallableField(lua_State* state, std::string_view key);

// A table held by its reference alone, for a holder of many that keeps their environment through
// one other handle: a quarter of a full handle. The holder releases it through that environment.
class TableReference {
 public:
  TableReference() = default;
  // Takes over the handle's reference.
  explicit TableReference(LuaTable&& table) : _ref(std::exchange(table._ref, LUA_NOREF)) {}

  explicit operator bool() const { return _ref != LUA_NOREF; }
  RegistryValue Value() const { return {_ref}; }
  // A handle of its own of the table; an empty one when none is held.
  LuaTable Handle(LuaHandleHost& host) const;
  void Release(LuaHandleHost& host) {
    if (_ref != LUA_NOREF) host.QueueRelease(std::exchange(_ref, LUA_NOREF));
  }

 private:
  friend TableReference CallForTable(LuaHandleHost& host, RegistryValue function, const std::vector<LuaValue>& args);

  int _ref = LUA_NOREF;
};

// Calls the function with the arguments for its first result: a reference of its own when that
// is a table, none otherwise. A Lua error comes back as LuaException.
TableReference CallForTable(LuaHandleHost& host, RegistryValue function, const std::vector<LuaValue>& args);

struct LuaValue
    : std::variant<std::monostate, bool, std::int64_t, double, std::string, LuaTable, LuaFunction, HostObject, LuaRef> {
  using variant::variant;
  LuaValue(int value) : variant(std::int64_t{value}) {}
  LuaValue(float value) : variant(double{value}) {}
  LuaValue(const char* value) : variant(std::string(value)) {}

  bool IsNil() const { return index() == 0; }
  template <class T>
  const T* TryGet() const {
    return std::get_if<T>(static_cast<const variant*>(this));
  }
  template <class T>
  T* TryGet() {
    return std::get_if<T>(static_cast<variant*>(this));
  }
};

}  // namespace luabridge

#include "LuaStack.h"

namespace luabridge {

// Values whose push cannot fail: what a handle or a reference holds.
template <class T>
inline constexpr bool PushesSurely = std::is_base_of_v<LuaRef, T> || std::is_same_v<T, RegistryValue>;

// Pushes the function and its arguments. Only a host object can fail to push (its class may be
// unbound); then the stack is left as it was.
template <class Function, class... Args>
void PushCall(lua_State* state, CallHandler handler, const Function& function, const Args&... args) {
  constexpr bool mayThrow = (!PushesSurely<std::remove_cvref_t<Args>> || ...);
  if constexpr (mayThrow) {
    const int top = lua_gettop(state);
    try {
      function.Push(state);
      (PushOne(state, args), ...);
    } catch (...) {
      lua_settop(state, top);
      DropHandler(state, handler);
      throw;
    }
  } else {
    function.Push(state);
    (PushOne(state, args), ...);
  }
}

// The single result of a call, converted; a result of the wrong type is an error of the call.
template <class Result>
Result PopResult(lua_State* state, CallHandler handler) {
  static_assert(!std::is_same_v<Result, std::string_view>, "a view would outlive the popped string");
  struct Pop {
    lua_State* State;
    CallHandler Handler;
    ~Pop() {
      lua_pop(State, 1);
      DropHandler(State, Handler);
    }
  } pop{state, handler};
  try {
    return LuaStack<Result>::Get(state, -1);
  } catch (const ArgError& error) {
    const std::string expected = error.TypeMismatch ? std::string(error.Text) + " expected" : error.Text;
    throw LuaException("bad result of a Lua function (" + expected + ", got " + luaL_typename(state, -1) + ")");
  }
}

// A call without results.
template <class Function, class... Args>
[[gnu::always_inline]] inline void CallForAction(LuaHandleHost& host, const Function& function, const Args&... args) {
  lua_State* state = host.State();
  const StackGuard guard(state);
  const CallHandler handler = PrepareCall(host);
  PushCall(state, handler, function, args...);
  FinishCall(state, handler, sizeof...(Args), 0);
  DropHandler(state, handler);
}

template <class... Args>
[[gnu::always_inline]] inline void LuaFunction::Action(const Args&... args) const {
  CallForAction(*_env, *this, args...);
}

template <class Result, class... Args>
Result LuaFunction::Invoke(const Args&... args) const {
  lua_State* state = _env->State();
  const StackGuard guard(state);
  const CallHandler handler = PrepareCall(*_env);
  PushCall(state, handler, *this, args...);
  FinishCall(state, handler, sizeof...(Args), 1);
  return PopResult<Result>(state, handler);
}

}  // namespace luabridge
