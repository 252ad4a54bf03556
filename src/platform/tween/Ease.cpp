/*
 * Checks and stores the setting of one ease, and evaluates a setting that holds a curve or a
 * function in place of a named ease.
 */
#include "Ease.h"

#include <stdexcept>
#include <string>

namespace tween {
namespace curves {

void RefuseEase(Ease ease) {
  throw std::invalid_argument("Not an ease that can be evaluated: " + std::to_string(static_cast<int>(ease)));
}

}  // namespace curves

EaseSetting::EaseSetting(Ease ease, float overshootOrAmplitude, float period)
    : _ease(ease), _overshootOrAmplitude(overshootOrAmplitude), _period(period) {
  if (ease <= Ease::Unset || ease > LastEase)
    throw std::invalid_argument("Not an ease: " + std::to_string(static_cast<int>(ease)));
}

EaseSetting::EaseSetting(engine::AnimationCurve curve) : _custom(std::make_shared<const Custom>(std::move(curve))) {}

EaseSetting::EaseSetting(EaseFunction function) {
  if (!function) throw std::invalid_argument("An ease function must be given");
  // The curve stays empty here, since EvaluateCustom looks at Function first.
  _custom = std::make_shared<const Custom>(Custom{{}, std::move(function)});
}

// Needs _custom set and a duration above 0, both of which Evaluate has tested before it calls
// this.
float EaseSetting::EvaluateCustom(float elapsed, float duration) const {
  if (_custom->Function) return _custom->Function(elapsed, duration);
  return _custom->Curve.Evaluate(elapsed / duration);
}

}  // namespace tween
