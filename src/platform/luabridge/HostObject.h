#pragma once
// How host objects are kept for Lua. Every bound class descends from the engine's Object or
// Transform, which can tell when they are gone, so a Lua value never dangles. An object is kept
// as its hierarchy's root type, from which a static cast recovers any bound base.
#include <concepts>
#include <optional>
#include <typeinfo>

#include "Lua.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace luabridge {

// A host object as Lua sees it: the object, the type it is bound as and the token that tells
// whether it still exists.
struct HostObject {
  void* Root = nullptr;                         // the object as its hierarchy's root type
  const std::type_info* DynamicType = nullptr;  // the most derived type, bound or not
  const std::type_info* StaticType = nullptr;   // the type known where it was handed over
  engine::LifeToken Life;

  bool Alive() const { return Root && Life.Alive(); }
};

template <class T>
concept BindableClass = std::derived_from<T, engine::Object> || std::derived_from<T, engine::Transform>;

template <BindableClass T>
using HostRoot = std::conditional_t<std::derived_from<T, engine::Object>, engine::Object, engine::Transform>;

template <BindableClass T>
engine::LifeToken LifeOf(const T& object) {
  if constexpr (std::derived_from<T, engine::Object>)
    return object.Life();
  else
    return object.Owner().Life();
}

template <BindableClass T>
HostObject MakeHostObject(T& object) {
  return HostObject{static_cast<void*>(static_cast<HostRoot<T>*>(&object)), &typeid(object), &typeid(T),
                    LifeOf(object)};
}

template <BindableClass T>
T* HostCast(void* root) {
  return static_cast<T*>(static_cast<HostRoot<T>*>(root));
}

// Pushes the object's Lua value: the same userdata for as long as the object lives.
void PushHostObject(lua_State* state, const HostObject& object);
// The object at index if it is a live object of the class bound for type (or a class derived
// from it); throws ArgError otherwise.
void* ToHostObject(lua_State* state, int index, const std::type_info& type);
// The host object at index, whatever its class; none when the value is not one.
std::optional<HostObject> AsHostObject(lua_State* state, int index);

}  // namespace luabridge
