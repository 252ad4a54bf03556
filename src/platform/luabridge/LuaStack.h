#pragma once
// Conversions between host values and Lua stack slots, one specialization per host type. Get
// throws ArgError for a value of the wrong type; nothing here raises a Lua error.
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "HostObject.h"
#include "Lua.h"
#include "LuaCall.h"
#include "LuaValue.h"
#include "StackGuard.h"

namespace luabridge {

template <class T>
struct LuaStack;

// Every push of a host value goes through here, so that a conversion pushing anything but one
// value fails at that push.
template <class T>
void PushOne(lua_State* state, T&& value) {
  const StackGuard guard(state, 1);
  LuaStack<std::remove_cvref_t<T>>::Push(state, std::forward<T>(value));
}

// Converts the value at index into a host value of any kind.
LuaValue ToLuaValue(lua_State* state, int index);
void PushLuaValue(lua_State* state, const LuaValue& value);

template <>
struct LuaStack<bool> {
  static void Push(lua_State* state, bool value) { lua_pushboolean(state, value); }
  static bool Get(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TBOOLEAN) throw ArgError{index, "boolean"};
    return lua_toboolean(state, index);
  }
};

template <std::integral T>
struct LuaStack<T> {
  static void Push(lua_State* state, T value) { lua_pushinteger(state, static_cast<lua_Integer>(value)); }
  static T Get(lua_State* state, int index) {
    int isInteger = 0;
    const lua_Integer value = lua_tointegerx(state, index, &isInteger);
    if (!isInteger) {
      if (lua_type(state, index) == LUA_TNUMBER) throw ArgError{index, "number has no integer representation", false};
      throw ArgError{index, "number"};
    }
    if (!std::in_range<T>(value)) throw ArgError{index, "integer out of range", false};
    return static_cast<T>(value);
  }
};

// An enumeration reads and writes as its number, which scripts compare with the class's constants.
template <class E>
requires std::is_enum_v<E>
struct LuaStack<E> {
  using Number = std::underlying_type_t<E>;
  static void Push(lua_State* state, E value) { LuaStack<Number>::Push(state, static_cast<Number>(value)); }
  static E Get(lua_State* state, int index) { return static_cast<E>(LuaStack<Number>::Get(state, index)); }
};

template <std::floating_point T>
struct LuaStack<T> {
  static void Push(lua_State* state, T value) { lua_pushnumber(state, static_cast<lua_Number>(value)); }
  static T Get(lua_State* state, int index) {
    int isNumber = 0;
    const lua_Number value = lua_tonumberx(state, index, &isNumber);
    if (!isNumber) throw ArgError{index, "number"};
    return static_cast<T>(value);
  }
};

template <>
struct LuaStack<std::string> {
  static void Push(lua_State* state, const std::string& value) { lua_pushlstring(state, value.data(), value.size()); }
  static std::string Get(lua_State* state, int index) {
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) throw ArgError{index, "string"};
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return std::string(text, length);
  }
};

template <>
struct LuaStack<std::string_view> {
  static void Push(lua_State* state, std::string_view value) { lua_pushlstring(state, value.data(), value.size()); }
  // A view of the argument's text, which stays on the stack for the whole call.
  static std::string_view Get(lua_State* state, int index) {
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) throw ArgError{index, "string"};
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return std::string_view(text, length);
  }
};

template <std::size_t N>
struct LuaStack<char[N]> {
  static void Push(lua_State* state, const char* value) { lua_pushstring(state, value); }
};

// A handle: an empty one pushes nil; only a value of the handle's Lua type converts.
template <class Handle, int Type>
struct HandleStack {
  static void Push(lua_State* state, const Handle& handle) {
    if (handle)
      handle.Push(state);
    else
      lua_pushnil(state);
  }
  static Handle Get(lua_State* state, int index) {
    if (lua_type(state, index) != Type) throw ArgError{index, lua_typename(state, Type)};
    return Handle(state, index);
  }
};

template <>
struct LuaStack<LuaTable> : HandleStack<LuaTable, LUA_TTABLE> {};

template <>
struct LuaStack<LuaFunction> : HandleStack<LuaFunction, LUA_TFUNCTION> {};

template <>
struct LuaStack<RegistryValue> {
  static void Push(lua_State* state, RegistryValue value) { value.Push(state); }
};

template <>
struct LuaStack<LuaValue> {
  static void Push(lua_State* state, const LuaValue& value) { PushLuaValue(state, value); }
  static LuaValue Get(lua_State* state, int index) { return ToLuaValue(state, index); }
};

template <>
struct LuaStack<HostObject> {
  static void Push(lua_State* state, const HostObject& object) { PushHostObject(state, object); }
};

// A host object by pointer: nil stands for none.
template <BindableClass T>
struct LuaStack<T*> {
  static void Push(lua_State* state, T* object) {
    if (object)
      PushHostObject(state, MakeHostObject(*object));
    else
      lua_pushnil(state);
  }
  static T* Get(lua_State* state, int index) {
    if (lua_isnoneornil(state, index)) return nullptr;
    return HostCast<T>(ToHostObject(state, index, typeid(T)));
  }
};

// A host object by reference: nil is a bad argument.
template <BindableClass T>
struct LuaStack<T> {
  static void Push(lua_State* state, T& object) { PushHostObject(state, MakeHostObject(object)); }
  static std::reference_wrapper<T> Get(lua_State* state, int index) {
    return *HostCast<T>(ToHostObject(state, index, typeid(T)));
  }
};

// A shared host object, such as an asset of the store that keeps it: Lua sees the object.
template <BindableClass T>
struct LuaStack<std::shared_ptr<T>> {
  static void Push(lua_State* state, const std::shared_ptr<T>& object) { LuaStack<T*>::Push(state, object.get()); }
};

// nil stands for none.
template <class T>
struct LuaStack<std::optional<T>> {
  static void Push(lua_State* state, const std::optional<T>& value) {
    if (value)
      PushOne(state, *value);
    else
      lua_pushnil(state);
  }
  static std::optional<T> Get(lua_State* state, int index) {
    if (lua_isnoneornil(state, index)) return std::nullopt;
    return LuaStack<T>::Get(state, index);
  }
};

// A sequence table: its items 1 to #table, each converted as an argument would be.
template <class T>
struct LuaStack<std::vector<T>> {
  static void Push(lua_State* state, const std::vector<T>& values) {
    lua_createtable(state, static_cast<int>(values.size()), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
      PushOne(state, values[i]);
      lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
    }
  }
  static std::vector<T> Get(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TTABLE) throw ArgError{index, "table"};
    index = lua_absindex(state, index);
    std::vector<T> values;
    const auto count = static_cast<lua_Integer>(lua_rawlen(state, index));
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_rawgeti(state, index, i);
      try {
        values.push_back(LuaStack<T>::Get(state, -1));
      } catch (const ArgError& error) {
        lua_pop(state, 1);
        // Reported against the table: the item has no argument position of its own.
        throw ArgError{index, error.TypeMismatch ? "table of the right items" : error.Text, error.TypeMismatch};
      }
      lua_pop(state, 1);
    }
    return values;
  }
};

template <>
struct LuaStack<std::monostate> {
  static void Push(lua_State* state, std::monostate) { lua_pushnil(state); }
};

// One of several types: an argument converts to the first alternative it is a value of, which
// serves overloads such as a rotation times a rotation or times a vector.
template <class... A>
struct LuaStack<std::variant<A...>> {
  static void Push(lua_State* state, const std::variant<A...>& value) {
    std::visit([state](const auto& held) { LuaStack<std::remove_cvref_t<decltype(held)>>::Push(state, held); }, value);
  }
  static std::variant<A...> Get(lua_State* state, int index) {
    std::optional<std::variant<A...>> converted;
    const char* expected = nullptr;
    (TryGet<A>(state, index, converted, expected), ...);
    if (!converted) throw ArgError{index, expected};
    return std::move(*converted);
  }

 private:
  template <class One>
  static void TryGet(lua_State* state, int index, std::optional<std::variant<A...>>& converted, const char*& expected) {
    if (converted) return;
    try {
      converted.emplace(std::in_place_type<One>, LuaStack<One>::Get(state, index));
    } catch (const ArgError& error) {
      if (!expected) expected = error.Text;
    }
  }
};

// The type a converted argument is held in until the call: references to host objects stay
// references, everything else is held by value.
template <class T>
using ArgHolder = decltype(LuaStack<std::remove_cvref_t<T>>::Get(nullptr, 0));

}  // namespace luabridge
