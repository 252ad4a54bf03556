/*
 * Holds the state and geometry that the spotlight masks build on. A derived ChangeTarget calls
 * TakeTarget first, measures the corners it leaves in _corners, and only then calls CanvasCorners,
 * which refills the same array.
 */
#include "GuideController.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/UiGraphics.h"

namespace host {

engine::RectTransform* GuideController::Target() const {
  engine::SceneObject* object = _target.Get();
  return object ? object->GetRectTransform() : nullptr;
}

// _setUp is set last, so if a step raises an error, the next call starts the whole set-up again.
void GuideController::SetUp() {
  _corners = {};
  _shrinkTime = 0.1f;
  _eventPenetrate = Owner().GetComponent<GuideEventPenetrate>();
  if (!_eventPenetrate)
    throw std::runtime_error("The mask \"" + Owner().Name() + "\" has no GuideEventPenetrate on its object");
  // The pointer is shared with the image, so values set on this material reach the image's own.
  _material = ImageMaterial();
  _canvas = _eventPenetrate->GetCanvas();
  if (!_canvas) throw std::runtime_error("The root's canvas object has no Canvas");
  _setUp = true;
}

std::shared_ptr<engine::Material> GuideController::ImageMaterial() const {
  const auto* image = Owner().GetComponent<engine::Image>();
  if (!image || !image->ImageMaterial)
    throw std::runtime_error("The mask \"" + Owner().Name() + "\" has no image with a material");
  return image->ImageMaterial;
}

void GuideController::TakeTarget(engine::RectTransform& target) {
  // A target can arrive before Start has run, and the filter used below exists only after set-up.
  if (!_setUp) SetUp();
  _target = &target.Owner();
  _eventPenetrate->SetTargetImage(&target);
  target.GetWorldCorners(_corners);
}

engine::Vector2 GuideController::CanvasPos(const engine::Vector3& world) const {
  // Checked at each conversion, because the canvas can be destroyed after set-up.
  if (!_canvas) throw std::runtime_error("The mask \"" + Owner().Name() + "\" has lost its canvas");
  return GuideEventPenetrate::WorldToCanvasPos(*_canvas, world);
}

engine::Vector2 GuideController::CornersCentre() const {
  // Halves the bottom edge for x and the left edge for y: corners 0 (100, 50), 3 (300, 50) and 1
  // (100, 150) give (200, 100), which is then converted.
  const engine::Vector3 centre{_corners[0].X + (_corners[3].X - _corners[0].X) * 0.5f,
                               _corners[0].Y + (_corners[1].Y - _corners[0].Y) * 0.5f, 0};
  return CanvasPos(centre);
}

engine::RectTransform* GuideController::CanvasCorners() {
  engine::RectTransform* rect = _canvas ? _canvas->Owner().GetRectTransform() : nullptr;
  // Without a rectangle _corners stays unchanged, and callers skip the widening of the hole.
  if (!rect) return nullptr;
  rect->GetWorldCorners(_corners);
  return rect;
}

float GuideController::Distance(const engine::Vector2& a, const engine::Vector2& b) {
  const float x = a.X - b.X, y = a.Y - b.Y;
  return std::sqrt(x * x + y * y);
}

}  // namespace host
