/*
 * Decides whether a touch hits the mask or falls through to the target, and converts world
 * positions for the mask controllers. The target is kept as its object, and its rectangle is
 * looked up again at each query.
 */
#include "GuideEventPenetrate.h"

#include <stdexcept>

#include "core/Game.h"
#include "platform/engine/Ui.h"

namespace host {

engine::Canvas* GuideEventPenetrate::GetCanvas() const {
  return Game::CanvasTrans().Owner().GetComponent<engine::Canvas>();
}

void GuideEventPenetrate::SetTargetImage(engine::RectTransform* target) {
  _targetImage = target ? &target->Owner() : nullptr;
}

engine::RectTransform* GuideEventPenetrate::TargetImage() const {
  engine::SceneObject* object = _targetImage.Get();
  return object ? object->GetRectTransform() : nullptr;
}

engine::Vector2 GuideEventPenetrate::WorldToCanvasPos(const engine::Canvas& canvas, const engine::Vector3& world) {
  const engine::RectTransform* rect = canvas.Owner().GetRectTransform();
  // Without a rectangle there is no local space to convert into, so this raises an error instead
  // of returning the origin.
  if (!rect) throw std::runtime_error("The canvas \"" + canvas.Owner().Name() + "\" has no UI rectangle");
  engine::Vector2 local;
  engine::UiSpace::ScreenPointToLocalPointInRectangle(*rect, {world.X, world.Y}, canvas.WorldCamera(), local);
  return local;
}

bool GuideEventPenetrate::IsRaycastLocationValid(const engine::Vector2& screenPoint,
                                                 const engine::Camera* eventCamera) const {
  const engine::RectTransform* target = TargetImage();
  // For a target covering (100, 100) to (200, 200) on screen, a touch at (150, 150) gives false
  // and passes through, while (50, 50) gives true and is blocked.
  return !target || !engine::UiSpace::RectangleContainsScreenPoint(*target, screenPoint, eventCamera);
}

}  // namespace host
