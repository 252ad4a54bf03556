#pragma once
// The walk that drawing and camera lookups share: the components of one type that take part in
// a frame, in hierarchy order.
#include <vector>

#include "Component.h"
#include "SceneObject.h"

namespace engine {

// The active and enabled components of type T on the object and its descendants, leaving out
// inactive objects with everything below them: in hierarchy order, each object's in component order.
template <class T>
void CollectActiveAndEnabled(SceneObject& object, std::vector<T*>& found) {
  if (!object.ActiveInHierarchy()) return;
  for (const auto& component : object.Components())
    if (auto* match = dynamic_cast<T*>(component.get()); match && match->IsActiveAndEnabled()) found.push_back(match);
  for (const auto& child : object.Children()) CollectActiveAndEnabled(*child, found);
}

}  // namespace engine
