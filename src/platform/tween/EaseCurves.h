/*
 * Turns a named ease and a fraction of the duration into the eased fraction. EvaluateEase takes an
 * ease known only at run time; the switch in VisitEase turns it into a compile-time constant, and
 * EaseCurve picks the one formula for that constant, built from the helpers in curves. Code that
 * knows its ease already can call EaseCurve directly. No state is kept: a result depends on the
 * arguments alone. Most formulas do not clamp t, so the caller keeps it in [0, 1].
 */
#pragma once
// The named ease curves, inline: a step over many tweens evaluates each one's ease in place, with
// no call, and the families that need no maths library cost a few multiplications.
#include <cmath>
#include <numbers>
#include <type_traits>

#include "TweenEnums.h"

namespace tween {

// The overshoot of the Back family, and the default of an elastic ease's amplitude and period.
inline constexpr float DefaultOvershoot = 1.70158f;
// Stands in for a period of 0 or less; ElasticInOut stretches it by half, to 0.45.
inline constexpr float DefaultElasticPeriod = 0.3f;

namespace curves {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float HalfPi = Pi / 2;

// Multiplies in a loop, so a power of 0 or less gives 1.
inline float Power(float t, int power) {
  float result = 1;
  for (int i = 0; i < power; ++i) result *= t;
  return result;
}
// The In, Out and InOut forms of t^power.
inline float PowerIn(float t, int power) { return Power(t, power); }
// PowerIn turned about the middle: for power 2 at t = 0.25 it gives 1 - 0.75 * 0.75 = 0.4375.
inline float PowerOut(float t, int power) { return 1 - Power(1 - t, power); }
inline float PowerInOut(float t, int power) {
  // The factor 2^(power - 1) makes the halves meet at 0.5: for power 3 the first tends to 4 *
  // 0.125 = 0.5, and the second starts at 1 - 1 / 2.
  return t < 0.5f ? Power(2, power - 1) * Power(t, power) : 1 - Power(-2 * t + 2, power) / 2;
}

// Four parabolas of the same steepness, each shifted to its own lowest point and raised so that it
// touches 1 where it meets the next.
inline float BounceOut(float t) {
  // This is Span squared, so the first arc reaches exactly 1 at t = 1 / Span.
  constexpr float Strength = 7.5625f;
  constexpr float Span = 2.75f;
  if (t < 1 / Span) return Strength * t * t;
  if (t < 2 / Span) {
    // The second arc is centred on 1.5 / Span and reaches 0.5 / Span to either side, where it
    // stands at 0.25 + 0.75 = 1.
    t -= 1.5f / Span;
    return Strength * t * t + 0.75f;
  }
  if (t < 2.5f / Span) {
    t -= 2.25f / Span;
    return Strength * t * t + 0.9375f;
  }
  // The last arc ends at t = 1, 0.125 / Span from its centre: 0.015625 + 0.984375 = 1.
  t -= 2.625f / Span;
  return Strength * t * t + 0.984375f;
}

// The decaying wave of the elastic family, as an amplitude and a period shape it: an amplitude
// below 1 cannot reach the end and is taken as 1.
struct Elastic {
  float Amplitude;
  float Period;
  // The phase that makes Wave(0) equal -1 for any amplitude, which the three elastic forms need to
  // arrive at their ends and to join in the middle.
  float Shift;
  Elastic(float amplitude, float period) : Amplitude(amplitude), Period(period) {
    // This also keeps 1 / Amplitude within what asin accepts. At amplitude 1 the shift is a
    // quarter period; at 1.70158 with period 0.3 it is about 0.03.
    if (Amplitude < 1) {
      Amplitude = 1;
      Shift = Period / 4;
    } else {
      Shift = Period / (2 * Pi) * std::asin(1 / Amplitude);
    }
  }
  // Divides by Period, so the elastic forms replace a period that is not positive before they
  // build an Elastic.
  float Wave(float t) const { return Amplitude * std::sin((t - Shift) * 2 * Pi / Period); }
};

inline float ElasticIn(float t, float amplitude, float period) {
  // The ends are returned exactly, since at t = 0 the formula can leave a remainder of up to
  // Amplitude / 1024. A t outside the range is held at the nearer end.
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
  // u runs from -1 to 1: the wave grows up to the middle and decays after it. Both halves give 0.5
  // at u = 0, as Wave(0) is -1.
  const float u = 2 * t - 1;
  if (u < 0) return -0.5f * std::exp2(10 * u) * elastic.Wave(u);
  return 0.5f * std::exp2(-10 * u) * elastic.Wave(u) + 1;
}

// Dips below 0 before it rises: with s = 1.70158 it is about -0.088 at t = 0.5. An s of 0 leaves
// plain t^3.
inline float BackIn(float t, float s) { return (s + 1) * t * t * t - s * t * t; }
// BackIn turned about the middle, so it passes 1 by as much as BackIn dips below 0.
inline float BackOut(float t, float s) {
  const float u = t - 1;
  return 1 + (s + 1) * u * u * u + s * u * u;
}
inline float BackInOut(float t, float s) {
  // Each half is drawn at half height, which would halve the overshoot too; the larger k keeps it
  // at about 0.1 for the default s.
  const float k = s * 1.525f;
  if (t < 0.5f) return (2 * t) * (2 * t) * ((k + 1) * 2 * t - k) / 2;
  const float u = 2 * t - 2;
  return (u * u * ((k + 1) * u + k) + 2) / 2;
}

// As it never returns, VisitEase can end in it without a value, whatever type visit gives.
[[noreturn]] void RefuseEase(Ease ease);

}  // namespace curves

// The named ease E at fraction t of [0, 1]. s is the Back overshoot or the Elastic amplitude; p
// is the Elastic period (0: the family's default).
template <Ease E>
[[gnu::always_inline]] inline float EaseCurve(float t, float s, float p) {
  using namespace curves;
  // Only the branch for E is compiled in. E must be a named ease: for Unset no branch would be
  // left to return a value.
  if constexpr (E == Ease::Linear) return t;
  if constexpr (E == Ease::InSine) return 1 - std::cos(t * HalfPi);
  if constexpr (E == Ease::OutSine) return std::sin(t * HalfPi);
  if constexpr (E == Ease::InOutSine) return -(std::cos(Pi * t) - 1) / 2;
  if constexpr (E == Ease::InQuad) return PowerIn(t, 2);
  if constexpr (E == Ease::OutQuad) return PowerOut(t, 2);
  if constexpr (E == Ease::InOutQuad) return PowerInOut(t, 2);
  if constexpr (E == Ease::InCubic) return PowerIn(t, 3);
  if constexpr (E == Ease::OutCubic) return PowerOut(t, 3);
  if constexpr (E == Ease::InOutCubic) return PowerInOut(t, 3);
  if constexpr (E == Ease::InQuart) return PowerIn(t, 4);
  if constexpr (E == Ease::OutQuart) return PowerOut(t, 4);
  if constexpr (E == Ease::InOutQuart) return PowerInOut(t, 4);
  if constexpr (E == Ease::InQuint) return PowerIn(t, 5);
  if constexpr (E == Ease::OutQuint) return PowerOut(t, 5);
  if constexpr (E == Ease::InOutQuint) return PowerInOut(t, 5);
  // 2^-10 is about 0.001, not 0, so the start is set exactly; OutExpo does the same for its end
  // and InOutExpo for both.
  if constexpr (E == Ease::InExpo) return t <= 0 ? 0 : std::exp2(10 * t - 10);
  if constexpr (E == Ease::OutExpo) return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
  if constexpr (E == Ease::InOutExpo) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
  }
  // A t above 1 would put a negative number under the root and give NaN.
  if constexpr (E == Ease::InCirc) return 1 - std::sqrt(1 - t * t);
  if constexpr (E == Ease::OutCirc) return std::sqrt(1 - (t - 1) * (t - 1));
  if constexpr (E == Ease::InOutCirc)
    return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
  if constexpr (E == Ease::InElastic) return ElasticIn(t, s, p);
  if constexpr (E == Ease::OutElastic) return ElasticOut(t, s, p);
  if constexpr (E == Ease::InOutElastic) return ElasticInOut(t, s, p);
  if constexpr (E == Ease::InBack) return BackIn(t, s);
  if constexpr (E == Ease::OutBack) return BackOut(t, s);
  if constexpr (E == Ease::InOutBack) return BackInOut(t, s);
  // BounceOut run backwards and upside down, so the small bounces come first.
  if constexpr (E == Ease::InBounce) return 1 - BounceOut(1 - t);
  if constexpr (E == Ease::OutBounce) return BounceOut(t);
  // Each half runs a whole bounce at half height: t = 0.25 gives (1 - BounceOut(0.5)) / 2, about
  // 0.117.
  if constexpr (E == Ease::InOutBounce)
    return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
}

// Calls visit(std::integral_constant<Ease, E>{}) for the named ease, so that what it does with
// EaseCurve<E> is compiled for each ease; raises std::invalid_argument for Unset or a value
// outside the enumeration.
template <class Visit>
[[gnu::always_inline]] inline decltype(auto) VisitEase(Ease ease, Visit&& visit) {
  using E = Ease;
  // The return type is deduced, so visit must return the same type for each ease. A new ease needs
  // a case here and a branch in EaseCurve.
  switch (ease) {
    case E::Linear: return visit(std::integral_constant<E, E::Linear>{});
    case E::InSine: return visit(std::integral_constant<E, E::InSine>{});
    case E::OutSine: return visit(std::integral_constant<E, E::OutSine>{});
    case E::InOutSine: return visit(std::integral_constant<E, E::InOutSine>{});
    case E::InQuad: return visit(std::integral_constant<E, E::InQuad>{});
    case E::OutQuad: return visit(std::integral_constant<E, E::OutQuad>{});
    case E::InOutQuad: return visit(std::integral_constant<E, E::InOutQuad>{});
    case E::InCubic: return visit(std::integral_constant<E, E::InCubic>{});
    case E::OutCubic: return visit(std::integral_constant<E, E::OutCubic>{});
    case E::InOutCubic: return visit(std::integral_constant<E, E::InOutCubic>{});
    case E::InQuart: return visit(std::integral_constant<E, E::InQuart>{});
    case E::OutQuart: return visit(std::integral_constant<E, E::OutQuart>{});
    case E::InOutQuart: return visit(std::integral_constant<E, E::InOutQuart>{});
    case E::InQuint: return visit(std::integral_constant<E, E::InQuint>{});
    case E::OutQuint: return visit(std::integral_constant<E, E::OutQuint>{});
    case E::InOutQuint: return visit(std::integral_constant<E, E::InOutQuint>{});
    case E::InExpo: return visit(std::integral_constant<E, E::InExpo>{});
    case E::OutExpo: return visit(std::integral_constant<E, E::OutExpo>{});
    case E::InOutExpo: return visit(std::integral_constant<E, E::InOutExpo>{});
    case E::InCirc: return visit(std::integral_constant<E, E::InCirc>{});
    case E::OutCirc: return visit(std::integral_constant<E, E::OutCirc>{});
    case E::InOutCirc: return visit(std::integral_constant<E, E::InOutCirc>{});
    case E::InElastic: return visit(std::integral_constant<E, E::InElastic>{});
    case E::OutElastic: return visit(std::integral_constant<E, E::OutElastic>{});
    case E::InOutElastic: return visit(std::integral_constant<E, E::InOutElastic>{});
    case E::InBack: return visit(std::integral_constant<E, E::InBack>{});
    case E::OutBack: return visit(std::integral_constant<E, E::OutBack>{});
    case E::InOutBack: return visit(std::integral_constant<E, E::InOutBack>{});
    case E::InBounce: return visit(std::integral_constant<E, E::InBounce>{});
    case E::OutBounce: return visit(std::integral_constant<E, E::OutBounce>{});
    case E::InOutBounce: return visit(std::integral_constant<E, E::InOutBounce>{});
    case E::Unset: break;
  }
  // Reached by Unset through its break, and by a value outside the enumeration because no case
  // matches it.
  curves::RefuseEase(ease);
}

// The named ease at fraction t of [0, 1], as EaseCurve. Raises std::invalid_argument for Unset or
// a value outside the enumeration.
inline float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = DefaultOvershoot, float period = 0) {
  // named carries its ease in its type, so named() is a constant expression and can be the
  // template argument.
  return VisitEase(ease, [&](auto named) { return EaseCurve<named()>(t, overshootOrAmplitude, period); });
}

}  // namespace tween
