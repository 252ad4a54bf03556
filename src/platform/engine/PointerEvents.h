#pragma once
// Pointer events for the UI. PointerEvents tells one object's behaviours of an event; PointerInput
// takes presses, moves and releases at screen points, finds the element under each by raycasting
// the canvases top-down, and delivers down, up, click and exit to it in the frame loop. No device
// is read: the runner's input script, the window or a test presses. Left out: hovering without a
// press (a touch screen has none), drag callbacks, scrolling, and the bubbling of events to the
// elements above the one hit.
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
  Ref<SceneObject> PointerEnter;  // the object the pointer is over now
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
  // press tells the element hit "down"; the pointer is then over it. A move of a pointer that is
  // down tells the element it was over "exit" when the move leaves it, and the pointer is then
  // over the element hit, if any. A release tells the element pressed "up", then "click" if the
  // release hits that element too, then tells the element the pointer is over "exit", as the
  // touch leaves the screen. A press of a pointer that is down already replaces the first press;
  // a move or a release of a pointer that is not down does nothing.
  void Press(const Vector2& screenPoint, int pointerId = 0);
  void Move(const Vector2& screenPoint, int pointerId = 0);
  void Release(const Vector2& screenPoint, int pointerId = 0);
  // A scripted event: a press, a move, a release, or a press and a release.
  void Feed(const PointerScript::Event& event);
  void DeliverQueued();

  // The element a touch at the point hits: of the active graphics whose raycast-target switch
  // is on, the last drawn whose rectangle holds the point and whose raycast filters let it
  // through. Top-level canvases are drawn by sorting order, then in scene order; the elements of
  // one canvas in hierarchy order. None off the screen.
  SceneObject* Raycast(const Vector2& screenPoint) const;

 private:
  enum class Step { Press, Move, Release };
  struct Action {
    Step What;
    Vector2 Position;
    int PointerId;
  };
  struct Pressed {
    int PointerId;
    std::unique_ptr<PointerEventData> Data;
  };

  void Carry(const Action& action);
  void CarryMove(PointerEventData& data, const Vector2& screenPoint);

  const ScreenInfo& _screen;
  std::vector<Action> _queued;
  std::vector<Pressed> _pressed;
};

}  // namespace engine
