/*
 * Forwards to the scene object and its engine: renaming moves the given string in, the layer name
 * is looked up in the engine's table at call time, and the number in a name is read by
 * StringHelper, which raises std::overflow_error when the digits exceed the 32-bit range.
 */
#include "SceneObjectExpand.h"

#include <utility>

#include "StringHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/SceneObject.h"

namespace host {

int SceneObjectExpand::Number(const engine::SceneObject& go) { return StringHelper::GetPureNumber(go.Name()); }

engine::SceneObject& SceneObjectExpand::Show(engine::SceneObject& go) {
  go.SetActive(true);
  return go;
}

engine::SceneObject& SceneObjectExpand::Hide(engine::SceneObject& go) {
  go.SetActive(false);
  return go;
}

engine::SceneObject& SceneObjectExpand::Name(engine::SceneObject& go, std::string name) {
  go.SetName(std::move(name));
  return go;
}

engine::SceneObject& SceneObjectExpand::Layer(engine::SceneObject& go, std::string_view name) {
  go.SetLayer(engine::Engine::Get().Layers.NameToLayer(name));
  return go;
}

}  // namespace host
