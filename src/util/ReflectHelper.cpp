/*
 * Keeps the table behind lookups by name, going from type to field name to reader. Declare fills
 * it and Find searches it, both through the one map in Declared.
 */
#include "ReflectHelper.h"

#include <stdexcept>

namespace host {

std::map<std::type_index, std::map<std::string, ReflectHelper::Reader, std::less<>>>& ReflectHelper::Declared() {
  // Built on first use, so declarations made during static initialisation find it ready.
  static std::map<std::type_index, std::map<std::string, Reader, std::less<>>> fields;
  return fields;
}

void ReflectHelper::Declare(std::type_index type, std::string name, Reader read) {
  // Declaring a name again for the same type replaces its reader.
  Declared()[type].insert_or_assign(std::move(name), std::move(read));
}

const ReflectHelper::Reader& ReflectHelper::Find(std::type_index type, std::string_view name) {
  if (const auto fields = Declared().find(type); fields != Declared().end())
    if (const auto field = fields->second.find(name); field != fields->second.end()) return field->second;
  throw std::invalid_argument("\"" + std::string(name) + "\" is not a public field of the object's type");
}

}  // namespace host
