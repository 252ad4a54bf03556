#pragma once
// What the binder records of each bound member, for the editor definitions: its kind, its
// parameter and result types, each named as Lua sees it. Names of bound classes are looked up
// when the definitions are written, so a class may name one bound after it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace luabridge {

class ClassRegistry;
class LuaTable;
class LuaFunction;
struct LuaValue;
struct HostObject;

// "host.<Name>" of the class bound for the type; "any" when none is.
std::string BoundTypeName(const ClassRegistry& classes, const std::type_info& type);

using TypeNamer = std::string (*)(const ClassRegistry&);

template <class T>
struct TypeNameTraits;

template <class T>
std::string TypeNameOf(const ClassRegistry& classes) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_void_v<U>)
    return "nil";
  else if constexpr (std::is_same_v<U, bool>)
    return "boolean";
  else if constexpr (std::is_enum_v<U>)
    return BoundTypeName(classes, typeid(U));
  else if constexpr (std::is_integral_v<U>)
    return "integer";
  else if constexpr (std::is_floating_point_v<U>)
    return "number";
  else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view> ||
                     std::is_same_v<U, const char*>)
    return "string";
  else if constexpr (std::is_same_v<U, LuaTable>)
    return "table";
  else if constexpr (std::is_same_v<U, LuaFunction>)
    return "function";
  else if constexpr (std::is_same_v<U, LuaValue> || std::is_same_v<U, HostObject>)
    return "any";
  else if constexpr (std::is_pointer_v<U>)
    return TypeNameOf<std::remove_pointer_t<U>>(classes) + "?";
  else if constexpr (requires { typename TypeNameTraits<U>::Template; })
    return TypeNameTraits<U>::Name(classes);
  else
    return BoundTypeName(classes, typeid(U));
}

template <class T>
struct TypeNameTraits<std::optional<T>> {
  using Template = void;
  static std::string Name(const ClassRegistry& classes) { return TypeNameOf<T>(classes) + "?"; }
};
template <class T>
struct TypeNameTraits<std::vector<T>> {
  using Template = void;
  static std::string Name(const ClassRegistry& classes) { return TypeNameOf<T>(classes) + "[]"; }
};
template <class T>
struct TypeNameTraits<std::shared_ptr<T>> {
  using Template = void;
  static std::string Name(const ClassRegistry& classes) { return TypeNameOf<T>(classes); }
};
template <class T>
struct TypeNameTraits<std::reference_wrapper<T>> {
  using Template = void;
  static std::string Name(const ClassRegistry& classes) { return TypeNameOf<T>(classes); }
};
template <class R, class... A>
struct TypeNameTraits<std::function<R(A...)>> {
  using Template = void;
  static std::string Name(const ClassRegistry& classes) {
    std::string text = "fun(";
    int index = 0;
    // Sequenced statements: within one expression the increment may run before the separator's test.
    ((text += index ? ", " : "", text += "arg" + std::to_string(++index) + ": " + TypeNameOf<A>(classes)), ...);
    text += ")";
    if constexpr (!std::is_void_v<R>) text += ": " + TypeNameOf<R>(classes);
    return text;
  }
};

template <class... A>
struct TypeNameTraits<std::variant<A...>> {
  using Template = void;
  static std::string Name(const ClassRegistry& classes) {
    std::string text;
    ((text += (text.empty() ? "" : "|") + TypeNameOf<A>(classes)), ...);
    return text;
  }
};
template <>
struct TypeNameTraits<std::monostate> {
  using Template = void;
  static std::string Name(const ClassRegistry&) { return "nil"; }
};

enum class MemberKind { Method, Property, Function, StaticProperty, Constant, Operator };

struct MemberInfo {
  std::string Name;
  MemberKind Kind = MemberKind::Method;
  bool Writable = false;
  std::vector<TypeNamer> Params;  // a method's without its object
  std::vector<std::string> ParamNames;
  TypeNamer Result = nullptr;                       // none for no result
  std::string Value;                                // a constant's value as a Lua literal
  bool ReturnsSelf = false;                         // a setting that returns the object it was called on
  const std::type_info* NamedResultBase = nullptr;  // a look-up by class name of objects of this class
  // An operator whose operand of each of these kinds gives a result of the same kind.
  std::vector<TypeNamer> KindKeepingOperands;
};

// The kinds of a variant, each named as Lua sees it.
template <class T>
struct VariantKinds {
  static constexpr bool IsVariant = false;
};
template <class... A>
struct VariantKinds<std::variant<A...>> {
  static constexpr bool IsVariant = true;
  static std::vector<TypeNamer> Namers() { return {&TypeNameOf<A>...}; }
};

}  // namespace luabridge
