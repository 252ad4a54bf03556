#pragma once
// Pointer events for the UI. PointerEvents tells one object's behaviours of an event; PointerInput
// takes presses and releases at screen points, finds the element under each by raycasting the
// canvases top-down, and delivers down, up, click and exit to it in the frame loop. No device is
// read: the runner's input script or a test presses. Left out: hovering, dragging, scrolling,
// and the bubbling of events to the elements above the one hit.
#include <memory>
#include <vector>

#include "Math.h"
#include "Object.h"
#include "PointerScript.h"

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

struct ScreenInfo;

class PointerInput {
 public:
  // Presses outside the screen hit nothing.
  explicit PointerInput(const ScreenInfo& screen);
  ~PointerInput();

  // Queued, and carried out in the next frame after the physics steps and before Update. A
  // press tells the element hit "down". A release tells the element pressed "up", then "click"
  // if the release hits that element too, then "exit", as the touch leaves the screen. A press
  // of a pointer that is down already replaces the first press; a release of a pointer that is
  // not down does nothing.
  void Press(const Vector2& screenPoint, int pointerId = 0);
  void Release(const Vector2& screenPoint, int pointerId = 0);
  // A scripted event: a press, a release or both.
  void Feed(const PointerScript::Event& event);
  void DeliverQueued();

  // The element a touch at the point hits: of the active graphics whose raycast-target switch
  // is on, the last drawn whose rectangle holds the point and whose raycast filters let it
  // through. Top-level canvases are drawn by sorting order, then in scene order; the elements of
  // one canvas in hierarchy order. None off the screen.
  SceneObject* Raycast(const Vector2& screenPoint) const;

 private:
  struct Action {
    bool Press;
    Vector2 Position;
    int PointerId;
  };
  struct Pressed {
    int PointerId;
    std::unique_ptr<PointerEventData> Data;
  };

  void Carry(const Action& action);

  const ScreenInfo& _screen;
  std::vector<Action> _queued;
  std::vector<Pressed> _pressed;
};

}  // namespace engine
