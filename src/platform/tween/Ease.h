#pragma once
// Ease curves: where a tween stands, from 0 to 1, at each fraction of its duration. Beside the
// named families (EaseCurves.h) an ease can be an animation curve (read over [0, 1]) or a
// function of the elapsed time and the duration.
#include <functional>
#include <memory>

#include "EaseCurves.h"
#include "TweenEnums.h"
#include "platform/engine/Curve.h"

namespace tween {

// (elapsed, duration) -> eased fraction, usually in [0, 1].
using EaseFunction = std::function<float(float elapsed, float duration)>;

// One tween's ease: a named one with its parameters, a curve or a function.
class EaseSetting {
 public:
  EaseSetting() : EaseSetting(Ease::OutQuad, DefaultOvershoot, 0) {}
  EaseSetting(Ease ease, float overshootOrAmplitude, float period);
  explicit EaseSetting(engine::AnimationCurve curve);
  explicit EaseSetting(EaseFunction function);

  Ease Named() const { return _ease; }
  bool IsNamed() const { return !_custom; }
  float OvershootOrAmplitude() const { return _overshootOrAmplitude; }
  float Period() const { return _period; }
  float Evaluate(float elapsed, float duration) const {
    if (duration <= 0) return 1;
    if (!_custom) return EvaluateEase(_ease, elapsed / duration, _overshootOrAmplitude, _period);
    return EvaluateCustom(elapsed, duration);
  }

 private:
  float EvaluateCustom(float elapsed, float duration) const;

  Ease _ease = Ease::OutQuad;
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
