#pragma once
// The rectangular spotlight mask: the hole's half width ("_SliderX") and half height ("_SliderY")
// shrink from the whole canvas onto the target's, around the target's centre ("_Center").
#include "GuideController.h"

namespace host {

class GuideRectController : public GuideController {
  ENGINE_TYPE_NAME(GuideRectController)
 public:
  void ChangeTarget(engine::RectTransform& target) override;

  float TargetOffsetX() const { return _targetOffsetX; }
  float TargetOffsetY() const { return _targetOffsetY; }

 protected:
  void Update() override;

 private:
  float _targetOffsetX = 0;
  float _targetOffsetY = 0;
  float _currentOffsetX = 0;
  float _currentOffsetY = 0;
  float _shrinkVelocityX = 0;
  float _shrinkVelocityY = 0;
};

}  // namespace host
