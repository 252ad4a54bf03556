#pragma once
// Pointer events delivered to the components of a UI object. Nothing here reads a device or
// raycasts: the caller names the object the pointer acts on.
#include "Math.h"
#include "Object.h"

namespace engine {

class SceneObject;

// A record of one pointer event; an Object so that a script that keeps it can tell when it is gone.
class PointerEventData : public Object {
 public:
  int PointerId = 0;
  Vector2 Position;
  Ref<SceneObject> PointerPress;  // the object the pointer went down on
};

enum class PointerEventKind { Click, Down, Up, Exit };

class PointerEvents {
 public:
  // Tells every active and enabled behaviour of the object, in component order.
  static void Send(SceneObject& target, PointerEventKind kind, PointerEventData& eventData);
};

}  // namespace engine
