#pragma once
// What the circle and the rectangle spotlight masks share: the set-up on the first frame (the
// filter and the image material on the mask's own object, the root's canvas), the conversion of
// corners into canvas coordinates, and the target's centre. ChangeTarget before the first frame
// runs the set-up first, so a target given early is not lost.
#include <array>
#include <memory>

#include "GuideEventPenetrate.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Ui.h"

namespace host {

class GuideController : public engine::Behaviour {
 public:
  // Points the mask at target and opens the hole over the whole canvas around its centre.
  virtual void ChangeTarget(engine::RectTransform& target) = 0;

  engine::RectTransform* Target() const;
  float ShrinkTime() const { return _shrinkTime; }

 protected:
  void Start() override {
    if (!_setUp) SetUp();
  }

  void SetUp();
  // The material of the image on the mask's object; raises an error naming the object without.
  std::shared_ptr<engine::Material> ImageMaterial() const;
  // Sets the target on the controller and the filter, and reads its world corners.
  void TakeTarget(engine::RectTransform& target);
  engine::Vector2 CanvasPos(const engine::Vector3& world) const;
  // The centre of the corners in _corners, in canvas coordinates.
  engine::Vector2 CornersCentre() const;
  // The canvas's rectangle, or none; its world corners then fill _corners.
  engine::RectTransform* CanvasCorners();
  static float Distance(const engine::Vector2& a, const engine::Vector2& b);

  bool _setUp = false;
  engine::Ref<engine::Canvas> _canvas;
  std::array<engine::Vector3, 4> _corners{};
  engine::Ref<GuideEventPenetrate> _eventPenetrate;
  std::shared_ptr<engine::Material> _material;
  engine::Ref<engine::SceneObject> _target;  // the target rectangle's object
  float _shrinkTime = 0;
};

}  // namespace host
