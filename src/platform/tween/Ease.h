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
  EaseSetting() = default;
  EaseSetting(Ease ease, float overshootOrAmplitude, float period);
  explicit EaseSetting(engine::AnimationCurve curve);
  explicit EaseSetting(EaseFunction function);

  Ease Named() const { return _ease; }
  bool IsNamed() const { return !_curve && !_function; }
  float Evaluate(float elapsed, float duration) const;

 private:
  Ease _ease = Ease::OutQuad;
  float _overshootOrAmplitude = DefaultOvershoot;
  float _period = 0;
  std::shared_ptr<const engine::AnimationCurve> _curve;  // shared: parameter sets hand it to many tweens
  std::shared_ptr<const EaseFunction> _function;
};

}  // namespace tween
