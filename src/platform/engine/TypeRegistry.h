#pragma once
// Creates engine and host types from the type names written in scene, template and data-asset
// files. Types register once, by their simple class name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

template <class Base>
class TypeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Base>()>;

  template <class T>
  static void Register() {
    Factories().insert_or_assign(std::string(T::ClassName), [] { return std::make_unique<T>(); });
  }
  // None when the name was never registered.
  static std::unique_ptr<Base> Create(std::string_view name) {
    const auto found = Factories().find(name);
    return found == Factories().end() ? nullptr : found->second();
  }

 private:
  static std::map<std::string, Factory, std::less<>>& Factories() {
    static std::map<std::string, Factory, std::less<>> factories;
    return factories;
  }
};

}  // namespace engine
