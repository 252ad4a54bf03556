#pragma once
// Creates engine and host types from the type names written in scene, template and data-asset
// files. Types register once, by their simple class name.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

template <class Base>
class TypeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Base>()>;

  // Raises std::logic_error for a name registered already: with two types under one name, what a
  // file builds would depend on which registered last.
  template <class T>
  static void Register() {
    const std::string name(T::ClassName);
    if (!Factories().try_emplace(name, [] { return Make<T>(); }).second)
      throw std::logic_error("The type \"" + name + "\" is registered already");
  }
  // None when the name was never registered.
  static std::unique_ptr<Base> Create(std::string_view name) {
    const auto found = Factories().find(name);
    return found == Factories().end() ? nullptr : found->second();
  }

 private:
  // A base that learns something from the type of what it makes (a component: its hooks) makes it.
  template <class T>
  static std::unique_ptr<Base> Make() {
    if constexpr (requires { Base::template Make<T>(); })
      return Base::template Make<T>();
    else
      return std::make_unique<T>();
  }

  static std::map<std::string, Factory, std::less<>>& Factories() {
    static std::map<std::string, Factory, std::less<>> factories;
    return factories;
  }
};

}  // namespace engine
