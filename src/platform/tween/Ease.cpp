#include "Ease.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>

namespace tween {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float HalfPi = Pi / 2;

float Power(float t, int power) {
  float result = 1;
  for (int i = 0; i < power; ++i) result *= t;
  return result;
}
// The In, Out and InOut forms of t^power.
float PowerIn(float t, int power) { return Power(t, power); }
float PowerOut(float t, int power) { return 1 - Power(1 - t, power); }
float PowerInOut(float t, int power) {
  return t < 0.5f ? Power(2, power - 1) * Power(t, power) : 1 - Power(-2 * t + 2, power) / 2;
}

float BounceOut(float t) {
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

float ElasticIn(float t, float amplitude, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const Elastic elastic(amplitude, period > 0 ? period : DefaultElasticPeriod);
  return -std::exp2(10 * (t - 1)) * elastic.Wave(t - 1);
}
float ElasticOut(float t, float amplitude, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const Elastic elastic(amplitude, period > 0 ? period : DefaultElasticPeriod);
  return std::exp2(-10 * t) * elastic.Wave(t) + 1;
}
float ElasticInOut(float t, float amplitude, float period) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  const Elastic elastic(amplitude, period > 0 ? period : DefaultElasticPeriod * 1.5f);
  const float u = 2 * t - 1;
  if (u < 0) return -0.5f * std::exp2(10 * u) * elastic.Wave(u);
  return 0.5f * std::exp2(-10 * u) * elastic.Wave(u) + 1;
}

float BackIn(float t, float s) { return (s + 1) * t * t * t - s * t * t; }
float BackOut(float t, float s) {
  const float u = t - 1;
  return 1 + (s + 1) * u * u * u + s * u * u;
}
float BackInOut(float t, float s) {
  const float k = s * 1.525f;
  if (t < 0.5f) return (2 * t) * (2 * t) * ((k + 1) * 2 * t - k) / 2;
  const float u = 2 * t - 2;
  return (u * u * ((k + 1) * u + k) + 2) / 2;
}

// One function per named ease, in the order of the enumeration, so that a tween's step makes
// one call for its ease instead of a switch over every family.
using Curve = float (*)(float t, float s, float p);
constexpr Curve Curves[] = {
    nullptr,  // Unset
    [](float t, float, float) { return t; },
    [](float t, float, float) { return 1 - std::cos(t * HalfPi); },
    [](float t, float, float) { return std::sin(t * HalfPi); },
    [](float t, float, float) { return -(std::cos(Pi * t) - 1) / 2; },
    [](float t, float, float) { return PowerIn(t, 2); },
    [](float t, float, float) { return PowerOut(t, 2); },
    [](float t, float, float) { return PowerInOut(t, 2); },
    [](float t, float, float) { return PowerIn(t, 3); },
    [](float t, float, float) { return PowerOut(t, 3); },
    [](float t, float, float) { return PowerInOut(t, 3); },
    [](float t, float, float) { return PowerIn(t, 4); },
    [](float t, float, float) { return PowerOut(t, 4); },
    [](float t, float, float) { return PowerInOut(t, 4); },
    [](float t, float, float) { return PowerIn(t, 5); },
    [](float t, float, float) { return PowerOut(t, 5); },
    [](float t, float, float) { return PowerInOut(t, 5); },
    [](float t, float, float) { return t <= 0 ? 0 : std::exp2(10 * t - 10); },
    [](float t, float, float) { return t >= 1 ? 1 : 1 - std::exp2(-10 * t); },
    [](float t, float, float) {
      if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    },
    [](float t, float, float) { return 1 - std::sqrt(1 - t * t); },
    [](float t, float, float) { return std::sqrt(1 - (t - 1) * (t - 1)); },
    [](float t, float, float) {
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    },
    [](float t, float s, float p) { return ElasticIn(t, s, p); },
    [](float t, float s, float p) { return ElasticOut(t, s, p); },
    [](float t, float s, float p) { return ElasticInOut(t, s, p); },
    [](float t, float s, float) { return BackIn(t, s); },
    [](float t, float s, float) { return BackOut(t, s); },
    [](float t, float s, float) { return BackInOut(t, s); },
    [](float t, float, float) { return 1 - BounceOut(1 - t); },
    [](float t, float, float) { return BounceOut(t); },
    [](float t, float, float) { return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2; },
};
static_assert(std::size(Curves) == static_cast<std::size_t>(LastEase) + 1);

Curve CurveOf(Ease ease) {
  if (ease <= Ease::Unset || ease > LastEase)
    throw std::invalid_argument("Not an ease that can be evaluated: " + std::to_string(static_cast<int>(ease)));
  return Curves[static_cast<int>(ease)];
}

}  // namespace

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
  return CurveOf(ease)(t, overshootOrAmplitude, period);
}

EaseSetting::EaseSetting(Ease ease, float overshootOrAmplitude, float period)
    : _ease(ease), _overshootOrAmplitude(overshootOrAmplitude), _period(period) {
  if (ease <= Ease::Unset || ease > LastEase)
    throw std::invalid_argument("Not an ease: " + std::to_string(static_cast<int>(ease)));
  _curve = CurveOf(ease);
}

EaseSetting::EaseSetting(engine::AnimationCurve curve) : _custom(std::make_shared<const Custom>(std::move(curve))) {}

EaseSetting::EaseSetting(EaseFunction function) {
  if (!function) throw std::invalid_argument("An ease function must be given");
  _custom = std::make_shared<const Custom>(Custom{{}, std::move(function)});
}

float EaseSetting::EvaluateCustom(float elapsed, float duration) const {
  if (_custom->Function) return _custom->Function(elapsed, duration);
  return _custom->Curve.Evaluate(elapsed / duration);
}

}  // namespace tween
