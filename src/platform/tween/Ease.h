#pragma once
// Ease curves: where a tween stands, from 0 to 1, at each fraction of its duration. Beside the
// named families an ease can be an animation curve (read over [0, 1]) or a function of the
// elapsed time and the duration.
#include <functional>
#include <memory>

#include "TweenEnums.h"
#include "platform/engine/Curve.h"

namespace tween {

// (elapsed, duration) -> eased fraction, usually in [0, 1].
using EaseFunction = std::function<float(float elapsed, float duration)>;

// The overshoot of the Back family, and the default of an elastic ease's amplitude and period.
inline constexpr float DefaultOvershoot = 1.70158f;
inline constexpr float DefaultElasticPeriod = 0.3f;

// The named ease at fraction t of [0, 1]. overshootOrAmplitude is the Back overshoot or the
// Elastic amplitude; period is the Elastic period (0: the family's default). Raises
// std::invalid_argument for Unset or a value outside the enumeration.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = DefaultOvershoot, float period = 0);

// One tween's ease: a named one with its parameters, a curve or a function.
class EaseSetting {
 public:
  EaseSetting() : EaseSetting(Ease::OutQuad, DefaultOvershoot, 0) {}
  EaseSetting(Ease ease, float overshootOrAmplitude, float period);
  explicit EaseSetting(engine::AnimationCurve curve);
  explicit EaseSetting(EaseFunction function);

  Ease Named() const { return _ease; }
  bool IsNamed() const { return !_custom; }
  float Evaluate(float elapsed, float duration) const {
    if (duration <= 0) return 1;
    if (!_custom) return _curve(elapsed / duration, _overshootOrAmplitude, _period);
    return EvaluateCustom(elapsed, duration);
  }

 private:
  float EvaluateCustom(float elapsed, float duration) const;

  Ease _ease = Ease::OutQuad;
  float (*_curve)(float t, float overshootOrAmplitude, float period) = nullptr;  // the named ease
  float _overshootOrAmplitude = DefaultOvershoot;
  float _period = 0;
  // A curve or a function; shared, as parameter sets hand it to many tweens.
  struct Custom {
    engine::AnimationCurve Curve;
    EaseFunction Function;
  };
  std::shared_ptr<const Custom> _custom;
};

}  // namespace tween
