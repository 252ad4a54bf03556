/*
 * Queues pointer actions and turns them into hook calls on UI elements once a frame. Press, Move
 * and Release append to one queue, which DeliverQueued empties in order through Carry. A press
 * raycasts and opens a record for its pointer id; moves and the release find that record again, so
 * the hooks of one touch share one PointerEventData. Raycast picks the element from the canvases,
 * and PointerEvents::Send calls the hook that fits the event.
 */
#include "PointerEvents.h"

#include <algorithm>

#include "Application.h"
#include "Component.h"
#include "Hooks.h"
#include "SceneObject.h"
#include "Ui.h"
#include "UiGraphics.h"

namespace engine {
namespace {

// Climbs from the element to its canvas, and one refusal on the way is enough. A filter that is a
// switched-off Behaviour is skipped, while a filter that is no Behaviour always has its say.
bool FiltersLetThrough(const SceneObject& element, const SceneObject& canvas, const Vector2& point,
                       const Camera* camera) {
  for (const SceneObject* object = &element; object; object = object->Parent()) {
    for (const auto& component : object->Components()) {
      const auto* filter = dynamic_cast<const RaycastFilter*>(component.get());
      const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
      if (filter && (!behaviour || behaviour->IsActiveAndEnabled()) && !filter->IsRaycastLocationValid(point, camera))
        return false;
    }
    // Tested after the canvas's own filters have been asked; objects above the canvas have no say.
    if (object == &canvas) break;
  }
  return true;
}

}  // namespace

void PointerEvents::Send(SceneObject& target, PointerEventKind kind, PointerEventData& eventData) {
  void (Behaviour::*hook)(PointerEventData&) = kind == PointerEventKind::Click  ? &Behaviour::OnPointerClick
                                               : kind == PointerEventKind::Down ? &Behaviour::OnPointerDown
                                               : kind == PointerEventKind::Up   ? &Behaviour::OnPointerUp
                                                                                : &Behaviour::OnPointerExit;
  InvokeOnBehaviours(target, [&](Behaviour& behaviour) { (behaviour.*hook)(eventData); });
}

PointerInput::PointerInput(const ScreenInfo& screen) : _screen(screen) {}
PointerInput::~PointerInput() = default;

void PointerInput::Press(const Vector2& screenPoint, int pointerId) {
  _queued.push_back({Step::Press, screenPoint, pointerId});
}

void PointerInput::Move(const Vector2& screenPoint, int pointerId) {
  // A touch screen reports where a touch is once a frame, however often the mouse that stands in
  // for it reports: a move that follows a move of the same pointer only takes it further.
  if (!_queued.empty() && _queued.back().What == Step::Move && _queued.back().PointerId == pointerId) {
    // Moves to (10, 10) and then (20, 20) leave one action at (20, 20). A press, a release or
    // another pointer's move in between keeps them apart.
    _queued.back().Position = screenPoint;
    return;
  }
  _queued.push_back({Step::Move, screenPoint, pointerId});
}

void PointerInput::Release(const Vector2& screenPoint, int pointerId) {
  _queued.push_back({Step::Release, screenPoint, pointerId});
}

void PointerInput::Feed(const PointerScript::Event& event) {
  using Kind = PointerScript::Kind;
  if (event.What == Kind::Move) return Move(event.Point);
  // A kind that is neither Down nor Up passes both tests, so it queues a press and then a release
  // at the same point.
  if (event.What != Kind::Up) Press(event.Point);
  if (event.What != Kind::Down) Release(event.Point);
}

void PointerInput::DeliverQueued() {
  // Actions queued by the events delivered here wait for the next frame.
  for (const Action& action : std::exchange(_queued, {})) Carry(action);
}

void PointerInput::Carry(const Action& action) {
  const auto pressed = std::find_if(_pressed.begin(), _pressed.end(),
                                    [&](const Pressed& entry) { return entry.PointerId == action.PointerId; });
  if (action.What == Step::Press) {
    auto data = std::make_unique<PointerEventData>();
    data->PointerId = action.PointerId;
    data->Position = action.Position;
    data->PointerPress = Raycast(action.Position);
    data->PointerEnter = data->PointerPress;
    // Taken before the unique_ptr moves into the list; the record itself stays where it is on the
    // heap.
    PointerEventData& event = *data;
    // The record of the earlier press ends here, with no up, click or exit sent for it.
    if (pressed != _pressed.end())
      pressed->Data = std::move(data);
    else
      _pressed.push_back({action.PointerId, std::move(data)});
    if (SceneObject* target = event.PointerPress.Get()) PointerEvents::Send(*target, PointerEventKind::Down, event);
    return;
  }
  if (pressed == _pressed.end()) return;
  if (action.What == Step::Move) return CarryMove(*pressed->Data, action.Position);
  // Out of the list before any hook runs, so that a hook that presses again starts afresh.
  std::unique_ptr<PointerEventData> data = std::move(pressed->Data);
  _pressed.erase(pressed);
  data->Position = action.Position;
  if (const Ref<SceneObject> target = data->PointerPress) {
    PointerEvents::Send(*target, PointerEventKind::Up, *data);
    // The up hook may have destroyed the target, which the Ref then shows. The raycast also runs
    // after that hook, so an element it moved away from the point gets no click.
    if (target && Raycast(action.Position) == target.Get())
      PointerEvents::Send(*target, PointerEventKind::Click, *data);
  }
  if (const Ref<SceneObject> over = data->PointerEnter) PointerEvents::Send(*over, PointerEventKind::Exit, *data);
}

void PointerInput::CarryMove(PointerEventData& data, const Vector2& screenPoint) {
  data.Position = screenPoint;
  SceneObject* const hit = Raycast(screenPoint);
  // Also true when the pointer was over nothing and still is.
  if (hit == data.PointerEnter.Get()) return;
  const Ref<SceneObject> left = data.PointerEnter;
  // Set before the exit is sent, so the hook already reads the new element. PointerPress stays as
  // it was: press A, move to B, and in a later frame back to A and release, gives down A, exit A,
  // exit B, up A, click A, exit A.
  data.PointerEnter = hit;
  if (left) PointerEvents::Send(*left, PointerEventKind::Exit, data);
}

SceneObject* PointerInput::Raycast(const Vector2& screenPoint) const {
  // The far edges count as inside: on a screen 800 wide, X = 800 can still hit and 801 cannot.
  if (screenPoint.X < 0 || screenPoint.Y < 0 || screenPoint.X > static_cast<float>(_screen.Width) ||
      screenPoint.Y > static_cast<float>(_screen.Height))
    return nullptr;
  const std::vector<Canvas*> canvases = Canvas::InDrawOrder();
  // Both loops run against the drawing order, so the first element to pass is the topmost. One
  // that fails the rectangle or filter test does not block those beneath it, even on lower
  // canvases.
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    std::vector<Graphic*> graphics;
    for (Behaviour* behaviour : (*canvas)->DrawnBehaviours())
      if (auto* graphic = dynamic_cast<Graphic*>(behaviour); graphic && graphic->RaycastTarget)
        graphics.push_back(graphic);
    const Camera* camera = (*canvas)->WorldCamera();
    for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic) {
      SceneObject& element = (*graphic)->Owner();
      const RectTransform* rect = element.GetRectTransform();
      if (rect && UiSpace::RectangleContainsScreenPoint(*rect, screenPoint, camera) &&
          FiltersLetThrough(element, (*canvas)->Owner(), screenPoint, camera))
        return &element;
    }
  }
  return nullptr;
}

}  // namespace engine
