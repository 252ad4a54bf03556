/*
 * Checks the easing functions against formulas written independently of them, and the setting
 * object that wraps an ease for a tween. A table pairs each named ease with its formula, and the
 * first test compares the two at nine moments from 0 to 1. The other tests pass explicit
 * overshoot, amplitude and period values, then read curves and functions through EaseSetting and
 * give it eases it must refuse. The table's formulas share the overshoot constant S, which has to
 * agree with the library's default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tween/Ease.h"

namespace {

using tween::Ease;
using tween::EvaluateEase;

constexpr double Pi = std::numbers::pi;

// The closed forms, written out again in another shape than the library's.
double BounceOut(double t) {
  // Four parabolas that meet at the height 1. As 2.75 squared is 7.5625, the first reaches 1 at t
  // = 1 / 2.75. The second begins there at 7.5625 * (0.5 / 2.75)^2 + 0.75 = 0.25 + 0.75 = 1, so
  // the curve has no jump.
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
  if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
  return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}

// The formula is a plain function pointer, so the lambdas in the table cannot capture and use only
// names of namespace scope, such as S and Pi.
struct EaseCase {
  tween::Ease Named;
  double (*Formula)(double t);
};

// The table test calls EvaluateEase without an overshoot, so the back and elastic rows hold only
// while this equals the library's default.
const double S = 1.70158;
const std::vector<EaseCase> Families{
    {Ease::Linear, [](double t) { return t; }},
    {Ease::InSine, [](double t) { return 1 - std::cos(t * Pi / 2); }},
    {Ease::OutSine, [](double t) { return std::sin(t * Pi / 2); }},
    {Ease::InOutSine, [](double t) { return 0.5 * (1 - std::cos(Pi * t)); }},
    {Ease::InQuad, [](double t) { return t * t; }},
    {Ease::OutQuad, [](double t) { return t * (2 - t); }},
    {Ease::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }},
    {Ease::InCubic, [](double t) { return t * t * t; }},
    {Ease::OutCubic, [](double t) { return std::pow(t - 1, 3) + 1; }},
    {Ease::InOutCubic, [](double t) { return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }},
    {Ease::InQuart, [](double t) { return std::pow(t, 4); }},
    {Ease::OutQuart, [](double t) { return 1 - std::pow(t - 1, 4); }},
    {Ease::InOutQuart, [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(t - 1, 4); }},
    {Ease::InQuint, [](double t) { return std::pow(t, 5); }},
    {Ease::OutQuint, [](double t) { return 1 + std::pow(t - 1, 5); }},
    {Ease::InOutQuint, [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 + 16 * std::pow(t - 1, 5); }},
    {Ease::InExpo, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
    {Ease::OutExpo, [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
    {Ease::InOutExpo,
     [](double t) {
       // The ends are exact by rule and not by formula: at t = 0 the next line would give 0.5 *
       // 2^-10, about 0.0005, which is beyond the test's tolerance.
       if (t == 0 || t == 1) return t;
       return t < 0.5 ? 0.5 * std::pow(2, 20 * t - 10) : 1 - 0.5 * std::pow(2, 10 - 20 * t);
     }},
    {Ease::InCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {Ease::OutCirc, [](double t) { return std::sqrt((2 - t) * t); }},
    {Ease::InOutCirc,
     [](double t) {
       // Two quarter circles at half size. At t = 0.5 the root in either branch is 0, so both give
       // 0.5.
       return t < 0.5 ? 0.5 * (1 - std::sqrt(1 - 4 * t * t)) : 0.5 * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
     }},
    // The default amplitude is the overshoot, as the one parameter serves both families.
    {Ease::InElastic,
     [](double t) {
       if (t == 0 || t == 1) return t;
       // The shift s makes the sine equal 1 / S at the end of the curve, so that S times it lands
       // on exactly 1 at t = 1.
       const double p = 0.3, s = p / (2 * Pi) * std::asin(1 / S);
       return -S * std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * Pi / p);
     }},
    {Ease::OutElastic,
     [](double t) {
       if (t == 0 || t == 1) return t;
       const double p = 0.3, s = p / (2 * Pi) * std::asin(1 / S);
       // At t = 0 the sine is -1 / S, so the curve would start at 0 even without the check for the
       // ends.
       return S * std::pow(2, -10 * t) * std::sin((t - s) * 2 * Pi / p) + 1;
     }},
    {Ease::InOutElastic,
     [](double t) {
       if (t == 0 || t == 1) return t;
       // Maps t to u from -1 to 1, with the halves meeting at u = 0. There the second branch gives
       // 0.5 * S * (-1 / S) + 1 = 0.5.
       const double p = 0.45, s = p / (2 * Pi) * std::asin(1 / S), u = 2 * t - 1;
       return u < 0 ? -0.5 * S * std::pow(2, 10 * u) * std::sin((u - s) * 2 * Pi / p)
                    : 0.5 * S * std::pow(2, -10 * u) * std::sin((u - s) * 2 * Pi / p) + 1;
     }},
    {Ease::InBack, [](double t) { return t * t * ((S + 1) * t - S); }},
    {Ease::OutBack, [](double t) { return (t - 1) * (t - 1) * ((S + 1) * (t - 1) + S) + 1; }},
    {Ease::InOutBack,
     [](double t) {
       // The overshoot is enlarged because each half runs at half height. The halves still meet at
       // 0.5 whatever k is, since k cancels out at t = 0.5.
       const double k = S * 1.525;
       return t < 0.5 ? 0.5 * (4 * t * t * ((k + 1) * 2 * t - k))
                      : 0.5 * ((2 * t - 2) * (2 * t - 2) * ((k + 1) * (2 * t - 2) + k) + 2);
     }},
    {Ease::InBounce, [](double t) { return 1 - BounceOut(1 - t); }},
    {Ease::OutBounce, [](double t) { return BounceOut(t); }},
    {Ease::InOutBounce,
     [](double t) { return t < 0.5 ? 0.5 * (1 - BounceOut(1 - 2 * t)) : 0.5 * (1 + BounceOut(2 * t - 1)); }},
};

TEST(EaseTest, EveryFamilyFollowsItsClosedFormAndRunsFromZeroToOne) {
  ASSERT_EQ(Families.size(), static_cast<std::size_t>(tween::LastEase));  // every named ease has a case
  for (const EaseCase& family : Families)
    for (const double t : {0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1.0}) {
      SCOPED_TRACE("ease " + std::to_string(static_cast<int>(family.Named)) + " at " + std::to_string(t));
      // The library works in float and the formulas in double, so the tolerance has to cover float
      // rounding.
      EXPECT_NEAR(EvaluateEase(family.Named, static_cast<float>(t)), family.Formula(t), 2e-5);
    }
}

TEST(EaseTest, OvershootAmplitudeAndPeriodShapeTheirFamilies) {
  // A larger overshoot dips further below the start.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, 3.0f), EvaluateEase(Ease::InBack, 0.3f, 1.0f));
  EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.3f, 0.0f), 0.027, 1e-6);  // no overshoot: a cubic
  // An amplitude of 2 with period 0.4: the shift is p / (2 pi) * asin(1 / a).
  const double a = 2, p = 0.4, s = p / (2 * Pi) * std::asin(1 / a), t = 0.3;
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.3f, 2.0f, 0.4f),
              a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * Pi / p) + 1, 1e-5);
}

TEST(EaseTest, CurvesAndFunctionsServeAsEasesAndBadEasesAreRefused) {
  const tween::EaseSetting curve(engine::AnimationCurve::Linear(0, 0, 1, 2));
  EXPECT_FLOAT_EQ(curve.Evaluate(1, 4), 0.5f);  // read at a quarter of the duration
  // A function receives the elapsed time and the duration themselves, not their quotient: 2 * 2 /
  // 4 = 1.
  const tween::EaseSetting function([](float elapsed, float duration) { return elapsed * elapsed / duration; });
  EXPECT_FLOAT_EQ(function.Evaluate(2, 4), 1.0f);
  EXPECT_FLOAT_EQ(tween::EaseSetting().Evaluate(3, 0), 1.0f);  // a tween of no length is at its end
  // The constructor does the refusing, so a bad ease is reported where it is set and not at a
  // later step of a tween.
  EXPECT_THROW(tween::EaseSetting(Ease::Unset, 1, 0), std::invalid_argument);
  EXPECT_THROW(tween::EaseSetting(static_cast<Ease>(99), 1, 0), std::invalid_argument);
  EXPECT_THROW(tween::EaseSetting(tween::EaseFunction{}), std::invalid_argument);
}

}  // namespace
