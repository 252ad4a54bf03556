#pragma once
// Authored fields that name an asset of the running engine's resource store by its path.
#include <memory>
#include <string>
#include <string_view>

#include "Engine.h"
#include "Fields.h"
#include "Resources.h"

namespace engine {

// Leaves out alone when the field is not authored; an authored path that names nothing is a mistake.
template <class T>
void ReadAsset(FieldReader& fields, std::string_view key, std::shared_ptr<T>& out) {
  if (!fields.Has(key)) return;
  std::string path;
  fields.Read(key, path);
  out = Engine::Get().Resources.Load<T>(path);
  if (!out) fields.Fail(key, "no " + std::string(T::ClassName) + " \"" + path + "\" in the resource store");
}

}  // namespace engine
