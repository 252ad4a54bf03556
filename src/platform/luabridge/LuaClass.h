#pragma once
// Host classes bound for Lua. Each bound object is one userdata proxy, the same one for as long
// as the object lives (a weak-valued cache keyed by the slot of the object's life finds it), whose
// metatable belongs to the object's class. A class without properties uses its methods table as
// __index, the interpreter's fast path. Bound functions check their object by comparing its
// metatable with the one they hold as an upvalue, and check that it still exists.
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Callables.h"
#include "HostObject.h"
#include "Lua.h"
#include "LuaCall.h"
#include "LuaEnv.h"
#include "LuaStack.h"
#include "StackGuard.h"
#include "TypeName.h"
#include "ValueStack.h"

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
  bool TransformRoot = false;  // its objects descend from the engine's Transform
  bool IsValue = false;        // its Lua values are userdata holding a copy of the host value
  bool IsEnum = false;
  std::string EngineTypeName;       // the engine's name of its objects' own type, for look-ups by name
  std::vector<MemberInfo> Members;  // in binding order, for the editor definitions

  // Its Lua tables are made when a script first reads host.<Name> or the host first pushes one of
  // its objects or values: a game uses few of the classes bound. Until then the binding's steps
  // wait here, in binding order.
  bool Built = false;
  struct PendingStep {
    int ClassInfo::*Table;  // the table it adds to, which the build makes with room for it
    std::string Name;
    lua_CFunction Function = nullptr;  // a bound function, called with the metatable and the class
    std::function<void(lua_State*, const ClassInfo&)> Custom;  // or what else it does
  };
  std::vector<PendingStep> Pending;
  const void* ValueTag = nullptr;  // of a value class: the registry key of its metatable
  lua_CFunction ValueDestroy = nullptr;

  bool IsA(const ClassInfo& other) const {
    for (const ClassInfo* info = this; info; info = info->Base)
      if (info == &other) return true;
    return false;
  }
};

// The userdata of a host object; its metatable tells its class.
struct Proxy {
  void* Root;
  engine::LifeToken Life;
};

class ClassRegistry {
 public:
  explicit ClassRegistry(lua_State* state);

  ClassInfo& Add(lua_State* state, const std::type_info& type, std::string name, const ClassInfo* base);
  const ClassInfo* Find(const std::type_info& type) const;
  const ClassInfo& Get(const std::type_info& type) const;

  void Push(lua_State* state, const HostObject& object);
  // Makes the class's Lua tables, its base's first, and runs the binding steps that waited.
  void Build(lua_State* state, const ClassInfo& info);
  // Runs a binding step that reaches the class's Lua tables: now when they are made, else when
  // they are.
  void WhenBuilt(lua_State* state, ClassInfo& info, ClassInfo::PendingStep step);
  const ClassInfo* FindByName(std::string_view name) const;
  // Makes the class read properties through its __index function (it or a base has some).
  void UsePropertyLookup(lua_State* state, ClassInfo& info);
  // Makes the class one of values: fields read in place, the metatable found by the tag's address,
  // destroy (none for a trivial type) run when Lua collects a value.
  void UseValueLayout(lua_State* state, ClassInfo& info, const void* tag, lua_CFunction destroy);

  // Every bound class, in binding order.
  const std::vector<const ClassInfo*>& InOrder() const { return _order; }
  // The classes' member records (ClassInfo::Members) are for the editor definitions: an
  // environment that writes none binds faster without them.
  bool KeepsMemberRecords() const { return _keepsMemberRecords; }
  void DropMemberRecords() { _keepsMemberRecords = false; }

 private:
  std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> _classes;
  // Find's answers by the address of the type's record, which spares it hashing and comparing
  // the type's name: an object is pushed several times in each binding. A type may have more than
  // one record, so this is only a shortcut to _classes; none is kept across Add.
  mutable std::unordered_map<const std::type_info*, const ClassInfo*> _foundByAddress;
  std::vector<const ClassInfo*> _order;
  std::unordered_map<std::string_view, ClassInfo*> _byName;  // keys are the classes' own names
  bool _keepsMemberRecords = true;
  int _objectProxies;  // registry references of the proxies' weak-valued caches
  int _transformProxies;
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
template <class List>
struct ArgsTupleOf;
template <class... A>
struct ArgsTupleOf<TypeList<A...>> {
  using Type = std::tuple<A...>;
};
template <class List>
using ArgsTuple = typename ArgsTupleOf<List>::Type;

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

// Calls Fn by its name rather than through std::invoke, which shows the compiler a member function
// only as a pointer, too late for it to inline the call.
template <auto Fn, class Self, class... A>
decltype(auto) CallMember(Self& self, A&&... args) {
  return (self.*Fn)(std::forward<A>(args)...);
}
template <auto Fn, class... A>
decltype(auto) CallBound(A&&... args) {
  if constexpr (std::is_member_function_pointer_v<decltype(Fn)>)
    return CallMember<Fn>(std::forward<A>(args)...);
  else
    return Fn(std::forward<A>(args)...);
}

// Converts the arguments from firstIndex on, left to right, calls and pushes the result.
template <auto Fn, class... Bound, class... A, std::size_t... I>
int CallWith(lua_State* state, int firstIndex, TypeList<A...>, std::index_sequence<I...>, Bound&... bound) {
  std::tuple<ArgHolder<A>...> args{LuaStack<std::remove_cvref_t<A>>::Get(state, firstIndex + static_cast<int>(I))...};
  using Result = decltype(CallBound<Fn>(bound..., std::get<I>(args)...));
  if constexpr (std::is_void_v<Result>) {
    CallBound<Fn>(bound..., std::get<I>(args)...);
    return 0;
  } else {
    return PushResult(state, CallBound<Fn>(bound..., std::get<I>(args)...));
  }
}

// Whether a bound function's first argument has the metatable of upvalue 1, its class's. Only the
// class's own userdata carry it (the debug library cannot move it), but a table can have it set.
// A function that takes no arguments leaves that metatable on the stack, below its results: Lua
// takes only the results, and the pop, a call into the interpreter, is saved. The guard learns
// what is left.
template <bool TakesArguments>
bool HasUpvalueMetatable(lua_State* state, StackGuard& guard) {
  if (!lua_getmetatable(state, 1)) [[unlikely]]
    return false;
  const bool exact = lua_rawequal(state, -1, lua_upvalueindex(1));
  if (TakesArguments || !exact) lua_pop(state, 1);
  guard.Leaves(!TakesArguments && exact);
  return exact;
}

// The host object a bound function was called on.
template <BindableClass T, bool TakesArguments>
T* BoundObject(lua_State* state, bool& destroyed) {
  // Checked on its own: the body's check starts from the top left here, so a value left here
  // would go unseen.
  StackGuard guard(state);
  // lua_touserdata gives a table none.
  Proxy* proxy =
      HasUpvalueMetatable<TakesArguments>(state, guard) ? static_cast<Proxy*>(lua_touserdata(state, 1)) : nullptr;
  if (!proxy) [[unlikely]]
    proxy = ToProxy(state, 1, &UpvalueClass(state));
  if (!proxy) return nullptr;
  if (!proxy->Life.Alive()) {
    destroyed = true;
    return nullptr;
  }
  return HostCast<T>(proxy->Root);
}

// The object a bound function was called on.
template <class T, bool TakesArguments>
T* BoundSelf(lua_State* state, bool& destroyed) {
  if constexpr (ValueClass<T>) {
    static_cast<void>(destroyed);
    StackGuard guard(state);
    return HasUpvalueMetatable<TakesArguments>(state, guard) ? static_cast<T*>(lua_touserdata(state, 1)) : nullptr;
  } else {
    return BoundObject<T, TakesArguments>(state, destroyed);
  }
}

// Runs the body of a bound function with the object it was called on, or raises the error for a
// bad one.
template <class Self, bool TakesArguments, class Body>
[[gnu::always_inline]] inline int WithBoundSelf(lua_State* state, Body&& body) {
  bool destroyed = false;
  Self* self = BoundSelf<Self, TakesArguments>(state, destroyed);
  if (!self) return RaiseBadSelf(state, destroyed);
  return Guarded(state, [&body, self] { return body(*self); });
}

template <auto Fn>
int MethodEntry(lua_State* state) {
  using S = Signature<decltype(Fn)>;
  using Self = typename S::Self;
  return WithBoundSelf<Self, (S::Args::Size > 0)>(state, [state](Self& self) {
    return CallWith<Fn>(state, 2, typename S::Args{}, std::make_index_sequence<S::Args::Size>{}, self);
  });
}

template <auto Fn>
int FunctionEntry(lua_State* state) {
  using S = Signature<decltype(Fn)>;
  return Guarded(
      state, [state] { return CallWith<Fn>(state, 1, typename S::Args{}, std::make_index_sequence<S::Args::Size>{}); });
}

// The entry of a commutative operator (__add, __mul). Lua calls it with the operands in their
// written order, so a number before the value (2 * v) is moved behind it for an operator that
// takes the value first.
template <auto Fn>
int CommutativeEntry(lua_State* state) {
  using Args = typename Signature<decltype(Fn)>::Args;
  if constexpr (Args::Size == 2) {
    using First = std::tuple_element_t<0, ArgsTuple<Args>>;
    if constexpr (!std::is_arithmetic_v<std::remove_cvref_t<First>>)
      if (lua_type(state, 1) == LUA_TNUMBER) lua_rotate(state, 1, 1);
  }
  return FunctionEntry<Fn>(state);
}

// __eq: values of different classes are unequal, not an error.
template <class T, auto Fn>
int EqualityEntry(lua_State* state) {
  if (!ToValue<T>(state, 1) || !ToValue<T>(state, 2)) {
    lua_pushboolean(state, false);
    return 1;
  }
  return FunctionEntry<Fn>(state);
}

// __gc of a value class whose type has a destructor. The development environment's debug library
// reaches it: it may be given any value, or a value Lua collects later, so a value it destroys
// loses its metatable, and with it its finalizer and its methods.
template <class T>
int DestroyValue(lua_State* state) {
  T* value = ToValue<T>(state, 1);
  if (!value) return 0;
  value->~T();
  lua_pushnil(state);
  lua_setmetatable(state, 1);
  return 0;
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

// The names of a bound function's parameters, for the editor definitions; unnamed ones read
// arg1, arg2, ...
using ParamNames = std::initializer_list<const char*>;

// A value as a Lua literal, for the editor definitions.
template <class V>
std::string LuaLiteral(const V& value) {
  if constexpr (std::is_same_v<V, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_enum_v<V>) {
    return std::to_string(static_cast<std::underlying_type_t<V>>(value));
  } else if constexpr (std::is_arithmetic_v<V>) {
    return std::to_string(value);
  } else {
    std::string literal = "\"";
    for (const char c : std::string_view(value)) {
      if (c == '"' || c == '\\') literal += '\\';
      literal += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return literal + "\"";
  }
}

// Binds a class: of host objects (bindable), of values (IsValueType), an enumeration (its
// constants), or any other type, which then only names a table of static members.
template <class T>
class ClassBinder {
 public:
  ClassBinder(LuaEnv& env, std::string name) : _state(env.State()), _registry(env.Classes()) {
    _info = &_registry.Add(_state, typeid(T), std::move(name), nullptr);
    _info->IsEnum = std::is_enum_v<T>;
    if constexpr (BindableClass<T>) _info->TransformRoot = std::is_same_v<HostRoot<T>, engine::Transform>;
    RecordEngineTypeName();
    if constexpr (ValueClass<T>)
      _registry.UseValueLayout(_state, *_info, &ValueTag<T>::Key,
                               std::is_trivially_destructible_v<T> ? nullptr : &DestroyValue<T>);
  }
  // The base must be bound, completely, before the class that derives from it.
  template <class Base>
  ClassBinder(LuaEnv& env, std::string name, std::type_identity<Base>) : _state(env.State()), _registry(env.Classes()) {
    static_assert(std::is_base_of_v<Base, T> && BindableClass<T>);
    _info = &_registry.Add(_state, typeid(T), std::move(name), &_registry.Get(typeid(Base)));
    _info->TransformRoot = std::is_same_v<HostRoot<T>, engine::Transform>;
    RecordEngineTypeName();
  }

  // More members for a class bound already, from another area of the bindings.
  static ClassBinder Extend(LuaEnv& env) {
    return ClassBinder(env, const_cast<ClassInfo&>(env.Classes().Get(typeid(T))));
  }

  // A member function, or a free function taking the object (by reference or pointer) first.
  template <auto Fn>
  ClassBinder& Method(const char* name, ParamNames params = {}) {
    static_assert(BindableClass<T> || ValueClass<T>);
    AddBound(&ClassInfo::Methods, name, AccessorEntry<Fn>());
    Record<Fn>(name, MemberKind::Method, params);
    return *this;
  }

  // A method that returns the object it was called on, so that settings chain; the definitions
  // keep the receiver's own class through the chain, a derived one included.
  template <auto Fn>
  ClassBinder& Setting(const char* name, ParamNames params = {}) {
    using Result = typename Signature<decltype(Fn)>::Result;
    static_assert(std::is_lvalue_reference_v<Result> && std::is_base_of_v<std::remove_cvref_t<Result>, T>);
    Method<Fn>(name, params);
    LastRecord().ReturnsSelf = true;
    return *this;
  }

  // A method whose first parameter names a class by the engine's type name and which returns the
  // object of that class, or nil: the definitions give each bound class its own result.
  template <auto Fn>
  ClassBinder& LookupByName(const char* name, ParamNames params) {
    using Result = typename Signature<decltype(Fn)>::Result;
    static_assert(std::is_pointer_v<Result>);
    Method<Fn>(name, params);
    LastRecord().NamedResultBase = &typeid(std::remove_cv_t<std::remove_pointer_t<Result>>);
    return *this;
  }

  template <auto Getter>
  ClassBinder& Property(const char* name) {
    static_assert(BindableClass<T> || ValueClass<T>);
    if constexpr (FieldPointer<decltype(Getter)>::value) {
      using F = FieldPointer<decltype(Getter)>;
      using Access = FieldAccess<typename F::Class, typename F::Value, Getter>;
      if constexpr (std::is_const_v<typename F::Value>)
        return Property<&Access::Read>(name);
      else
        return Property<&Access::Read, &Access::Write>(name);
    } else {
      AddProperty(&ClassInfo::Getters, name, AccessorEntry<Getter>());
      Record<Getter>(name, MemberKind::Property, {});
      return *this;
    }
  }
  template <auto Getter, auto Setter>
  ClassBinder& Property(const char* name) {
    Property<Getter>(name);
    AddProperty(&ClassInfo::Setters, name, AccessorEntry<Setter>());
    LastRecord().Writable = true;
    return *this;
  }

  // A float member of a value class, read and written in place without a function call.
  template <auto Member>
  ClassBinder& Field(const char* name) {
    static_assert(ValueClass<T> && std::is_same_v<typename FieldPointer<decltype(Member)>::Value, float>);
    const T probe{};
    const auto offset = reinterpret_cast<const char*>(&(probe.*Member)) - reinterpret_cast<const char*>(&probe);
    _registry.WhenBuilt(_state, *_info,
                        {&ClassInfo::Methods, name, nullptr, [offset](lua_State* state, const ClassInfo&) {
                           lua_pushinteger(state, static_cast<lua_Integer>(offset));
                         }});
    MemberInfo& member = NewRecord();
    member.Name = name;
    member.Kind = MemberKind::Property;
    member.Writable = true;
    member.Result = &TypeNameOf<float>;
    return *this;
  }

  template <auto Fn>
  ClassBinder& StaticFunction(const char* name, ParamNames params = {}) {
    AddBound(&ClassInfo::ClassTable, name, &FunctionEntry<Fn>);
    Record<Fn>(name, MemberKind::Function, params);
    return *this;
  }
  template <auto Getter>
  ClassBinder& StaticProperty(const char* name) {
    AddBound(&ClassInfo::StaticGetters, name, &FunctionEntry<Getter>);
    Record<Getter>(name, MemberKind::StaticProperty, {});
    return *this;
  }
  template <auto Getter, auto Setter>
  ClassBinder& StaticProperty(const char* name) {
    StaticProperty<Getter>(name);
    AddBound(&ClassInfo::StaticSetters, name, &FunctionEntry<Setter>);
    LastRecord().Writable = true;
    return *this;
  }

  // A static member that reads the same value every time and cannot be written.
  template <class V>
  ClassBinder& Constant(const char* name, const V& value) {
    _registry.WhenBuilt(_state, *_info,
                        {&ClassInfo::StaticGetters, name, nullptr, [value](lua_State* state, const ClassInfo&) {
                           PushOne(state, value);
                           lua_pushcclosure(state, &ConstantEntry, 1);
                         }});
    MemberInfo& member = NewRecord();
    member.Name = name;
    member.Kind = MemberKind::Constant;
    member.Result = &TypeNameOf<V>;
    member.Value = LuaLiteral(value);
    return *this;
  }

  // A metamethod ("__add", "__eq", "__tostring", ...) of the class's values, as a free function
  // of the operands.
  template <auto Fn>
  ClassBinder& Operator(const char* metamethod) {
    static_assert(std::is_void_v<typename Signature<decltype(Fn)>::Self>);
    const std::string_view name = metamethod;
    const bool equality = name == "__eq";
    lua_CFunction entry = name == "__add" || name == "__mul" ? &CommutativeEntry<Fn> : &FunctionEntry<Fn>;
    if constexpr (ValueClass<T>)
      if (equality) entry = &EqualityEntry<T, Fn>;
    AddBound(&ClassInfo::Metatable, metamethod, entry);
    Record<Fn>(metamethod, MemberKind::Operator, {});
    using S = Signature<decltype(Fn)>;
    if constexpr (S::Args::Size == 2) {
      using Operand = std::remove_cvref_t<std::tuple_element_t<1, ArgsTuple<typename S::Args>>>;
      using Result = std::remove_cvref_t<typename S::Result>;
      if constexpr (std::is_same_v<Operand, Result> && VariantKinds<Result>::IsVariant)
        LastRecord().KindKeepingOperands = VariantKinds<Result>::Namers();
    }
    return *this;
  }

 private:
  ClassBinder(LuaEnv& env, ClassInfo& info) : _state(env.State()), _registry(env.Classes()), _info(&info) {}

  // Only a class that names its own type: an abstract base answers with its concrete class's name.
  void RecordEngineTypeName() {
    if constexpr (requires { T::ClassName; })
      if constexpr (std::is_same_v<decltype(&T::TypeName), std::string_view (T::*)() const>)
        _info->EngineTypeName = T::ClassName;
  }

  // Accessors are free functions taking the object first, or member functions.
  template <auto Fn>
  static constexpr lua_CFunction AccessorEntry() {
    if constexpr (std::is_void_v<typename Signature<decltype(Fn)>::Self>)
      return &SelfFirstEntry<Fn>;
    else
      return &MethodEntry<Fn>;
  }
  template <auto Fn>
  static int SelfFirstEntry(lua_State* state) {
    using S = Signature<decltype(Fn)>;
    return WithBoundSelf<T, (S::Args::Size > 1)>(
        state, [state](T& self) { return CallAccessor<Fn>(state, self, typename S::Args{}); });
  }
  template <auto Fn, class Self, class... Rest>
  static int CallAccessor(lua_State* state, T& self, TypeList<Self, Rest...>) {
    if constexpr (std::is_pointer_v<Self>) {
      T* pointer = &self;
      return CallWith<Fn>(state, 2, TypeList<Rest...>{}, std::index_sequence_for<Rest...>{}, pointer);
    } else {
      return CallWith<Fn>(state, 2, TypeList<Rest...>{}, std::index_sequence_for<Rest...>{}, self);
    }
  }

  static int ConstantEntry(lua_State* state) {
    lua_pushvalue(state, lua_upvalueindex(1));
    return 1;
  }

  template <class... A>
  static std::vector<TypeNamer> Namers(TypeList<A...>) {
    return {&TypeNameOf<A>...};
  }
  template <class First, class... A>
  static std::vector<TypeNamer> NamersAfterFirst(TypeList<First, A...>) {
    return {&TypeNameOf<A>...};
  }
  template <auto Fn>
  void Record(const char* name, MemberKind kind, ParamNames params) {
    using S = Signature<decltype(Fn)>;
    if (!_registry.KeepsMemberRecords()) {
      NewRecord();
      return;
    }
    MemberInfo member;
    member.Name = name;
    member.Kind = kind;
    // A free function bound as a member takes the object first; Lua passes it as self.
    const bool takesSelf =
        std::is_void_v<typename S::Self> && (kind == MemberKind::Method || kind == MemberKind::Property);
    if constexpr (std::is_void_v<typename S::Self> && S::Args::Size > 0) {
      member.Params = takesSelf ? NamersAfterFirst(typename S::Args{}) : Namers(typename S::Args{});
    } else {
      member.Params = Namers(typename S::Args{});
    }
    for (const char* param : params) member.ParamNames.emplace_back(param);
    if constexpr (!std::is_void_v<typename S::Result>) member.Result = &TypeNameOf<typename S::Result>;
    _info->Members.push_back(std::move(member));
  }

  // The record of a member being bound, for the definitions; a scratch one when the registry
  // keeps none.
  MemberInfo& NewRecord() { return _registry.KeepsMemberRecords() ? _info->Members.emplace_back() : (_scratch = {}); }
  MemberInfo& LastRecord() { return _registry.KeepsMemberRecords() ? _info->Members.back() : _scratch; }

  using TableOf = int ClassInfo::*;
  void AddBound(TableOf table, const char* name, lua_CFunction entry) {
    _registry.WhenBuilt(_state, *_info, {table, name, entry, {}});
  }
  void AddProperty(TableOf table, const char* name, lua_CFunction entry) {
    AddBound(table, name, entry);
    _registry.UsePropertyLookup(_state, *_info);
  }

  lua_State* _state;
  ClassRegistry& _registry;
  ClassInfo* _info;
  MemberInfo _scratch;
};

}  // namespace luabridge
