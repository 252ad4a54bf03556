#pragma once
// Host values that Lua holds by value: vectors, colours, rays, curves, task handles and waits.
// Each is one userdata holding a copy of the value, with its class's metatable; a push makes a new
// copy, so a value read from a host object never aliases it. A type opts in by specialising
// IsValueType; its class is bound with ClassBinder like any other.
#include <functional>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "Lua.h"
#include "LuaCall.h"
#include "LuaValue.h"  // and through it LuaStack.h, which must come after it
#include "platform/engine/Color.h"
#include "platform/engine/Curve.h"
#include "platform/engine/Math.h"
#include "platform/engine/Task.h"

namespace luabridge {

template <class T>
inline constexpr bool IsValueType = false;

template <class T>
concept ValueClass = IsValueType<T>;

// The registry key of a value class's metatable: a fetch by address is cheaper than by name.
template <class T>
struct ValueTag {
  static inline const char Key = 0;
};

// Makes the Lua tables of a value class bound but not used yet; false when there is none to make.
bool BuildValueClass(lua_State* state, const std::type_info& type);
// The name a bad argument of a value class is reported with.
const char* ValueClassName(lua_State* state, const std::type_info& type);

// The value at index when it is one of T's class; none otherwise.
template <ValueClass T>
T* ToValue(lua_State* state, int index) {
  void* data = lua_touserdata(state, index);
  if (!data || !lua_getmetatable(state, index)) return nullptr;
  lua_rawgetp(state, LUA_REGISTRYINDEX, &ValueTag<T>::Key);
  const bool same = lua_rawequal(state, -1, -2);
  lua_pop(state, 2);
  return same ? static_cast<T*>(data) : nullptr;
}

template <ValueClass T>
struct LuaStack<T> {
  static void Push(lua_State* state, const T& value) {
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &ValueTag<T>::Key) != LUA_TTABLE) [[unlikely]] {
      lua_pop(state, 1);
      if (!BuildValueClass(state, typeid(T)))
        throw std::logic_error(std::string("No Lua binding for the value type ") + typeid(T).name());
      lua_rawgetp(state, LUA_REGISTRYINDEX, &ValueTag<T>::Key);
    }
    new (lua_newuserdatauv(state, sizeof(T), 0)) T(value);
    lua_rotate(state, -2, 1);
    lua_setmetatable(state, -2);
  }
  // The value in place: a method may change it, and an argument needs no copy.
  static std::reference_wrapper<T> Get(lua_State* state, int index) {
    if (T* value = ToValue<T>(state, index)) return *value;
    throw ArgError{index, ValueClassName(state, typeid(T))};
  }
};

template <>
inline constexpr bool IsValueType<engine::Vector2> = true;
template <>
inline constexpr bool IsValueType<engine::Vector3> = true;
template <>
inline constexpr bool IsValueType<engine::Vector4> = true;
template <>
inline constexpr bool IsValueType<engine::Quaternion> = true;
template <>
inline constexpr bool IsValueType<engine::Color> = true;
template <>
inline constexpr bool IsValueType<engine::Ray> = true;
template <>
inline constexpr bool IsValueType<engine::Ray2D> = true;
template <>
inline constexpr bool IsValueType<engine::Bounds> = true;
template <>
inline constexpr bool IsValueType<engine::Keyframe> = true;
template <>
inline constexpr bool IsValueType<engine::AnimationCurve> = true;
template <>
inline constexpr bool IsValueType<engine::TaskHandle> = true;
template <>
inline constexpr bool IsValueType<engine::WaitForEndOfFrame> = true;
template <>
inline constexpr bool IsValueType<engine::WaitForSeconds> = true;
template <>
inline constexpr bool IsValueType<engine::WaitForCondition> = true;

}  // namespace luabridge
