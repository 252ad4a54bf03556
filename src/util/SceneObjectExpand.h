#pragma once
// Helpers on scene objects; those that change the object return it for chained calls.
#include <string>
#include <string_view>

#include "platform/engine/SceneObject.h"

namespace host {

class SceneObjectExpand {
 public:
  // The object's own component of type T, added when it has none.
  template <class T>
  static T& AddOrGetComponent(engine::SceneObject& go) {
    if (T* own = go.GetComponent<T>()) return *own;
    return go.AddComponent<T>();
  }
  // The number that the digits of the object's name spell together; 0 when it has none.
  static int Number(const engine::SceneObject& go);
  static engine::SceneObject& Show(engine::SceneObject& go);
  static engine::SceneObject& Hide(engine::SceneObject& go);
  static engine::SceneObject& Name(engine::SceneObject& go, std::string name);
  // Puts the object on the named layer of the engine's layer table. For a name the table does not
  // define, the engine's answer is passed on and the engine raises the error.
  static engine::SceneObject& Layer(engine::SceneObject& go, std::string_view name);
};

}  // namespace host
