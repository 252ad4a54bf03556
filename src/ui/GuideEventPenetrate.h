#pragma once
// The raycast filter of a tutorial mask: touches on the mask pass through to the elements below
// only inside the target's rectangle, so that only the highlighted element can be used. Without a
// target the mask blocks every touch.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiGraphics.h"

namespace engine {
class Canvas;
}

namespace host {

class GuideEventPenetrate : public engine::Behaviour, public engine::RaycastFilter {
  ENGINE_TYPE_NAME(GuideEventPenetrate)
 public:
  // The canvas on the root's canvas object, Game.CanvasTrans; none when that object has none.
  engine::Canvas* GetCanvas() const;
  // None clears the target. A target that is destroyed counts as none.
  void SetTargetImage(engine::RectTransform* target);
  engine::RectTransform* TargetImage() const;

  // A world position's x and y as a screen point, in the canvas rectangle's own coordinates, seen
  // by the camera on the canvas's object (none for a canvas over the screen). The origin when the
  // canvas's space cannot be entered.
  static engine::Vector2 WorldToCanvasPos(const engine::Canvas& canvas, const engine::Vector3& world);

  // True, the mask is hit, everywhere but inside the target's rectangle.
  bool IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const override;

 private:
  // The rectangle is its object's transform: held through the object, which tells when it is gone.
  engine::Ref<engine::SceneObject> _targetImage;
};

}  // namespace host
