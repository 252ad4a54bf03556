#pragma once
// The named ease curves, inline: a step over many tweens evaluates each one's ease in place, with
// no call, and the families that need no maths library cost a few multiplications.
#include <cmath>
#include <numbers>

#include "TweenEnums.h"

namespace tween {

// The overshoot of the Back family, and the default of an elastic ease's amplitude and period.
inline constexpr float DefaultOvershoot = 1.70158f;
inline constexpr float DefaultElasticPeriod = 0.3f;

namespace curves {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float HalfPi = Pi / 2;

inline float Power(float t, int power) {
  float result = 1;
  for (int i = 0; i < power; ++i) result *= t;
  return result;
}
// The In, Out and InOut forms of t^power.
inline float PowerIn(float t, int power) { return Power(t, power); }
inline float PowerOut(float t, int power) { return 1 - Power(1 - t, power); }
inline float PowerInOut(float t, int power) {
  return t < 0.5f ? Power(2, power - 1) * Power(t, power) : 1 - Power(-2 * t + 2, power) / 2;
}

inline float BounceOut(float t) {
  constexpr float Strength = 7.5625f;
  constexpr float Span = 2.75f;
  if (t < 1 / Span) return Strength * t * t;
  if (t < 2 / Span) {
    t -= 1.5f / Span;
    return Strength * t * t + 0.75f;
  }
  if (t < 2.5f / Span) {
    t -= 2.25f / Span;
    return Strength * t * t + 0.9375f;
  }
  t -= 2.625f / Span;
  return Strength * t * t + 0.984375f;
}

// The decaying wave of the elastic family, as an amplitude and a period shape it: an amplitude
// below 1 cannot reach the end and is taken as 1.
struct Elastic {
  float Amplitude;
  float Period;
  float Shift;
  Elastic(float amplitude, float period) : Amplitude(amplitude), Period(period) {
    if (Amplitude < 1) {
      Amplitude = 1;
      Shift = Period / 4;
    } else {
      Shift = Period / (2 * Pi) * std::asin(1 / Amplitude);
    }
  }
  float Wave(float t) const { return Amplitude * std::sin((t - Shift) * 2 * Pi / Period); }
};

inline float ElasticIn(float t, float amplitude, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const Elastic elastic(amplitude, period > 0 ? period : DefaultElasticPeriod);
  return -std::exp2(10 * (t - 1)) * elastic.Wave(t - 1);
}
inline float ElasticOut(float t, float amplitude, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const Elastic elastic(amplitude, period > 0 ? period : DefaultElasticPeriod);
  return std::exp2(-10 * t) * elastic.Wave(t) + 1;
}
inline float ElasticInOut(float t, float amplitude, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const Elastic elastic(amplitude, period > 0 ? period : DefaultElasticPeriod * 1.5f);
  const float u = 2 * t - 1;
  if (u < 0) return -0.5f * std::exp2(10 * u) * elastic.Wave(u);
  return 0.5f * std::exp2(-10 * u) * elastic.Wave(u) + 1;
}

inline float BackIn(float t, float s) { return (s + 1) * t * t * t - s * t * t; }
inline float BackOut(float t, float s) {
  const float u = t - 1;
  return 1 + (s + 1) * u * u * u + s * u * u;
}
inline float BackInOut(float t, float s) {
  const float k = s * 1.525f;
  if (t < 0.5f) return (2 * t) * (2 * t) * ((k + 1) * 2 * t - k) / 2;
  const float u = 2 * t - 2;
  return (u * u * ((k + 1) * u + k) + 2) / 2;
}

[[noreturn]] void RefuseEase(Ease ease);

}  // namespace curves

// The named ease at fraction t of [0, 1]. overshootOrAmplitude is the Back overshoot or the
// Elastic amplitude; period is the Elastic period (0: the family's default). Raises
// std::invalid_argument for Unset or a value outside the enumeration. Always inline (as
// EaseSetting::Evaluate is): a compiler left to itself calls it, which is much of what a
// tween's step would cost.
[[gnu::always_inline]] inline float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = DefaultOvershoot, float period = 0) {
  using namespace curves;
  const float s = overshootOrAmplitude;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * HalfPi);
    case Ease::OutSine: return std::sin(t * HalfPi);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad: return PowerIn(t, 2);
    case Ease::OutQuad: return PowerOut(t, 2);
    case Ease::InOutQuad: return PowerInOut(t, 2);
    case Ease::InCubic: return PowerIn(t, 3);
    case Ease::OutCubic: return PowerOut(t, 3);
    case Ease::InOutCubic: return PowerInOut(t, 3);
    case Ease::InQuart: return PowerIn(t, 4);
    case Ease::OutQuart: return PowerOut(t, 4);
    case Ease::InOutQuart: return PowerInOut(t, 4);
    case Ease::InQuint: return PowerIn(t, 5);
    case Ease::OutQuint: return PowerOut(t, 5);
    case Ease::InOutQuint: return PowerInOut(t, 5);
    case Ease::InExpo: return t <= 0 ? 0 : std::exp2(10 * t - 10);
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic: return ElasticIn(t, s, period);
    case Ease::OutElastic: return ElasticOut(t, s, period);
    case Ease::InOutElastic: return ElasticInOut(t, s, period);
    case Ease::InBack: return BackIn(t, s);
    case Ease::OutBack: return BackOut(t, s);
    case Ease::InOutBack: return BackInOut(t, s);
    case Ease::InBounce: return 1 - BounceOut(1 - t);
    case Ease::OutBounce: return BounceOut(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    case Ease::Unset: break;
  }
  RefuseEase(ease);
}

}  // namespace tween
