#pragma once
// Public fields read by name. C++ keeps no field names at run time, so a type declares the fields
// it offers once, and a lookup goes by the run-time type of the object it is given; fields that a
// base class declares are not found through a derived type.
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace host {

class ReflectHelper {
 public:
  // An instance field, given as a pointer to the member.
  template <class Owner, class Value>
  static void DeclareField(std::string name, Value Owner::*field) {
    Declare(typeid(Owner), std::move(name),
            [field](const void* instance) { return Wrap(static_cast<const Owner*>(instance)->*field); });
  }
  // A static field, given as the address of the variable.
  template <class Owner, class Value>
  static void DeclareField(std::string name, const Value* field) {
    Declare(typeid(Owner), std::move(name), [field](const void*) { return Wrap(*field); });
  }

  // The field's value as a T; none when the value is empty (an empty pointer). Raises
  // std::invalid_argument for a name that ins's run-time type does not declare and std::bad_any_cast
  // for a value of another type than T.
  template <class T, class Instance>
  static std::optional<T> GetField(const Instance& ins, std::string_view name) {
    const void* mostDerived = nullptr;
    if constexpr (std::is_polymorphic_v<Instance>)
      mostDerived = dynamic_cast<const void*>(&ins);
    else
      mostDerived = &ins;
    const std::any value = Find(typeid(ins), name)(mostDerived);
    if (!value.has_value()) return std::nullopt;
    return std::any_cast<T>(value);
  }

 private:
  using Reader = std::function<std::any(const void* instance)>;

  template <class Value>
  static std::any Wrap(const Value& value) {
    if constexpr (std::is_pointer_v<Value>)
      if (!value) return {};
    return value;
  }
  static void Declare(std::type_index type, std::string name, Reader read);
  static const Reader& Find(std::type_index type, std::string_view name);
  static std::map<std::type_index, std::map<std::string, Reader, std::less<>>>& Declared();
};

}  // namespace host
