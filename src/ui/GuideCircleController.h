#pragma once
// The circular spotlight mask: the hole's radius ("_Slider") shrinks from the whole canvas onto
// half the target's diagonal, around the target's centre ("_Center").
#include "GuideController.h"

namespace host {

class GuideCircleController : public GuideController {
  ENGINE_TYPE_NAME(GuideCircleController)
 public:
  static inline const int Slider = engine::Material::PropertyToID("_Slider");
  static inline const int Center = engine::Material::PropertyToID("_Center");

  void ChangeTarget(engine::RectTransform& target) override;

  float Radius() const { return _radius; }
  float CurrentRadius() const { return _currentRadius; }
  float ShrinkVelocity() const { return _shrinkVelocity; }

 protected:
  void Update() override;

 private:
  float _radius = 0;
  float _currentRadius = 0;
  float _shrinkVelocity = 0;  // carried over from one target to the next
};

}  // namespace host
