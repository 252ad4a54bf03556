#pragma once
// Host classes bound for Lua. Each bound object is one userdata proxy, the same one for as long
// as the object lives (a weak-valued cache keyed by the object's address finds it), whose
// metatable belongs to the object's class. A class without properties uses its methods table as
// __index, the interpreter's fast path. Bound functions check their object by comparing its
// metatable with the one they hold as an upvalue, and check that it still exists.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "HostObject.h"
#include "Lua.h"
#include "LuaCall.h"
#include "LuaEnv.h"
#include "LuaStack.h"
#include "StackGuard.h"

namespace luabridge {

struct ClassInfo {
  std::string Name;
  const std::type_info* Type = nullptr;
  const ClassInfo* Base = nullptr;
  int Metatable = LUA_NOREF;  // registry references
  int Methods = LUA_NOREF;
  int Getters = LUA_NOREF;
  int Setters = LUA_NOREF;
  int ClassTable = LUA_NOREF;  // host.<Name>: the static members
  int StaticGetters = LUA_NOREF;
  int StaticSetters = LUA_NOREF;
  bool HasProperties = false;

  bool IsA(const ClassInfo& other) const {
    for (const ClassInfo* info = this; info; info = info->Base)
      if (info == &other) return true;
    return false;
  }
};

struct Proxy {
  void* Root;
  const ClassInfo* Class;
  std::weak_ptr<const bool> Life;
};

class ClassRegistry {
 public:
  explicit ClassRegistry(lua_State* state);

  ClassInfo& Add(lua_State* state, const std::type_info& type, std::string name, const ClassInfo* base);
  const ClassInfo* Find(const std::type_info& type) const;
  const ClassInfo& Get(const std::type_info& type) const;

  void Push(lua_State* state, const HostObject& object);
  // Drops the cache entries of objects that no longer exist.
  void ForgetDestroyed(lua_State* state);
  // Makes the class read properties through its __index function (it or a base has some).
  void UsePropertyLookup(lua_State* state, ClassInfo& info);

 private:
  std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> _classes;
  int _identityCache;
};

// The proxy at index when it is one of a class derived from info (or info itself).
Proxy* ToProxy(lua_State* state, int index, const ClassInfo* info);
// The class of a bound function's own object, passed as its second upvalue.
inline const ClassInfo& UpvalueClass(lua_State* state) {
  return *static_cast<const ClassInfo*>(lua_touserdata(state, lua_upvalueindex(2)));
}
// Raises the error for a bad object in a bound function's first argument.
int RaiseBadSelf(lua_State* state, bool destroyed);

template <BindableClass T>
T* HostObjectAs(const LuaEnv& env, const HostObject& object) {
  if (!object.Alive()) return nullptr;
  const ClassInfo* info = env.Classes().Find(*object.DynamicType);
  if (!info) info = env.Classes().Find(*object.StaticType);
  const ClassInfo* wanted = env.Classes().Find(typeid(T));
  if (!info || !wanted || !info->IsA(*wanted)) return nullptr;
  return HostCast<T>(object.Root);
}

// The pieces of a bound function's type.
template <class... A>
struct TypeList {
  static constexpr std::size_t Size = sizeof...(A);
};

template <class F>
struct Signature;
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using Result = R;
  using Self = C;
  using Args = TypeList<A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Self = void;
  using Args = TypeList<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};

template <class R>
int PushResult(lua_State* state, R&& result) {
  PushOne(state, result);
  return 1;
}

// Converts the arguments from firstIndex on, left to right, calls and pushes the result.
template <auto Fn, class... Bound, class... A, std::size_t... I>
int CallWith(lua_State* state, int firstIndex, TypeList<A...>, std::index_sequence<I...>, Bound&... bound) {
  std::tuple<ArgHolder<A>...> args{LuaStack<std::remove_cvref_t<A>>::Get(state, firstIndex + static_cast<int>(I))...};
  using Result = decltype(std::invoke(Fn, bound..., std::get<I>(args)...));
  if constexpr (std::is_void_v<Result>) {
    std::invoke(Fn, bound..., std::get<I>(args)...);
    return 0;
  } else {
    return PushResult(state, std::invoke(Fn, bound..., std::get<I>(args)...));
  }
}

// The object a bound function was called on: upvalue 1 is its class's metatable.
template <BindableClass T>
T* BoundSelf(lua_State* state, bool& destroyed) {
  // Checked on its own: the body's check starts from the top left here, so a value left here
  // would go unseen.
  const StackGuard guard(state);
  if (lua_type(state, 1) != LUA_TUSERDATA || !lua_getmetatable(state, 1)) return nullptr;
  const bool exact = lua_rawequal(state, -1, lua_upvalueindex(1));
  lua_pop(state, 1);
  Proxy* proxy = exact ? static_cast<Proxy*>(lua_touserdata(state, 1)) : ToProxy(state, 1, &UpvalueClass(state));
  if (!proxy) return nullptr;
  if (proxy->Life.expired()) {
    destroyed = true;
    return nullptr;
  }
  return HostCast<T>(proxy->Root);
}

template <auto Fn>
int MethodEntry(lua_State* state) {
  using S = Signature<decltype(Fn)>;
  using Self = typename S::Self;
  bool destroyed = false;
  Self* self = BoundSelf<Self>(state, destroyed);
  if (!self) return RaiseBadSelf(state, destroyed);
  return Guarded(state, [state, self] {
    return CallWith<Fn>(state, 2, typename S::Args{}, std::make_index_sequence<S::Args::Size>{}, *self);
  });
}

template <auto Fn>
int FunctionEntry(lua_State* state) {
  using S = Signature<decltype(Fn)>;
  return Guarded(
      state, [state] { return CallWith<Fn>(state, 1, typename S::Args{}, std::make_index_sequence<S::Args::Size>{}); });
}

// A data member read or written as a property.
template <class C, class V, V C::*Field>
struct FieldAccess {
  static const V& Read(C& self) { return self.*Field; }
  static void Write(C& self, V value) { self.*Field = std::move(value); }
};
template <class M>
struct FieldPointer : std::false_type {};
template <class C, class V>
struct FieldPointer<V C::*> : std::bool_constant<!std::is_function_v<V>> {
  using Class = C;
  using Value = V;
};

// Binds a class. A class of objects must be bindable; a class with static members only may be
// any type, which then only names it.
template <class T>
class ClassBinder {
 public:
  ClassBinder(LuaEnv& env, std::string name) : _state(env.State()), _registry(env.Classes()) {
    _info = &_registry.Add(_state, typeid(T), std::move(name), nullptr);
  }
  // The base must be bound, completely, before the class that derives from it.
  template <class Base>
  ClassBinder(LuaEnv& env, std::string name, std::type_identity<Base>) : _state(env.State()), _registry(env.Classes()) {
    static_assert(std::is_base_of_v<Base, T>);
    _info = &_registry.Add(_state, typeid(T), std::move(name), &_registry.Get(typeid(Base)));
  }

  template <auto Fn>
  ClassBinder& Method(const char* name) {
    static_assert(BindableClass<T> && std::is_base_of_v<typename Signature<decltype(Fn)>::Self, T>);
    AddBound(_info->Methods, name, &MethodEntry<Fn>);
    return *this;
  }

  template <auto Getter>
  ClassBinder& Property(const char* name) {
    static_assert(BindableClass<T>);
    if constexpr (FieldPointer<decltype(Getter)>::value) {
      using F = FieldPointer<decltype(Getter)>;
      using Access = FieldAccess<typename F::Class, typename F::Value, Getter>;
      if constexpr (std::is_const_v<typename F::Value>)
        return Property<&Access::Read>(name);
      else
        return Property<&Access::Read, &Access::Write>(name);
    } else {
      AddProperty(_info->Getters, name, &AccessorEntry<Getter>);
      return *this;
    }
  }
  template <auto Getter, auto Setter>
  ClassBinder& Property(const char* name) {
    Property<Getter>(name);
    AddProperty(_info->Setters, name, &AccessorEntry<Setter>);
    return *this;
  }

  template <auto Fn>
  ClassBinder& StaticFunction(const char* name) {
    AddBound(_info->ClassTable, name, &FunctionEntry<Fn>);
    return *this;
  }
  template <auto Getter>
  ClassBinder& StaticProperty(const char* name) {
    AddBound(_info->StaticGetters, name, &FunctionEntry<Getter>);
    return *this;
  }
  template <auto Getter, auto Setter>
  ClassBinder& StaticProperty(const char* name) {
    StaticProperty<Getter>(name);
    AddBound(_info->StaticSetters, name, &FunctionEntry<Setter>);
    return *this;
  }

 private:
  // Accessors are free functions taking the object first, or member functions.
  template <auto Fn>
  static int AccessorEntry(lua_State* state) {
    using S = Signature<decltype(Fn)>;
    if constexpr (std::is_void_v<typename S::Self>) {
      bool destroyed = false;
      T* self = BoundSelf<T>(state, destroyed);
      if (!self) return RaiseBadSelf(state, destroyed);
      return Guarded(state, [state, self] { return CallAccessor<Fn>(state, *self, typename S::Args{}); });
    } else {
      return MethodEntry<Fn>(state);
    }
  }
  template <auto Fn, class Self, class... Rest>
  static int CallAccessor(lua_State* state, T& self, TypeList<Self, Rest...>) {
    return CallWith<Fn>(state, 2, TypeList<Rest...>{}, std::index_sequence_for<Rest...>{}, self);
  }

  void AddBound(int table, const char* name, lua_CFunction entry) {
    lua_rawgeti(_state, LUA_REGISTRYINDEX, table);
    lua_pushstring(_state, name);
    lua_rawgeti(_state, LUA_REGISTRYINDEX, _info->Metatable);
    lua_pushlightuserdata(_state, _info);
    lua_pushcclosure(_state, entry, 2);
    lua_rawset(_state, -3);  // the class table's own __newindex guards against scripts only
    lua_pop(_state, 1);
  }
  void AddProperty(int table, const char* name, lua_CFunction entry) {
    AddBound(table, name, entry);
    _registry.UsePropertyLookup(_state, *_info);
  }

  lua_State* _state;
  ClassRegistry& _registry;
  ClassInfo* _info;
};

}  // namespace luabridge
