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

// Implemented by components that answer pointer events.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

enum class PointerEventKind { Click, Down, Up, Exit };

class PointerEvents {
 public:
  // Tells every active and enabled component of the object that handles pointer events.
  static void Send(SceneObject& target, PointerEventKind kind, PointerEventData& eventData);
};

}  // namespace engine
