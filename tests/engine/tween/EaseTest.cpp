/*
 * Compares the engine's float easing curves with formulas written out here in double precision.
 * The kCases table pairs each curve with its formula and feeds the first two tests, one for values
 * along the curve and one for the ends and bad input. The last test passes its own overshoot,
 * amplitude and period instead of the defaults the formulas use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/tween/Ease.h"

using engine::Ease;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kS = 1.70158;  // default overshoot
constexpr double kP = 0.3;      // default elastic period

// Closed forms written out separately from the engine's family-and-mirror construction.
double OutBounce(double t) {
  // Four parabolas that meet at height 1. As 2.75 squared is 7.5625, the first reaches exactly 1
  // at t = 1 / 2.75; the second dips to 0.75 and is back at 0.75 + 7.5625 * (0.5 / 2.75)^2 = 1 at
  // its end.
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) return 7.5625 * (t - 1.5 / 2.75) * (t - 1.5 / 2.75) + 0.75;
  if (t < 2.5 / 2.75) return 7.5625 * (t - 2.25 / 2.75) * (t - 2.25 / 2.75) + 0.9375;
  return 7.5625 * (t - 2.625 / 2.75) * (t - 2.625 / 2.75) + 0.984375;
}
double InElastic(double t) {
  // The ends need their own case: at t = 0 the formula below gives about -0.0005, not 0.
  if (t == 0 || t == 1) return t;
  // The quarter-period shift makes the sine -1 at t = 1, so the curve arrives at 1.
  return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - kP / 4) * 2 * kPi / kP);
}
double OutElastic(double t) {
  if (t == 0 || t == 1) return t;
  return std::pow(2, -10 * t) * std::sin((t - kP / 4) * 2 * kPi / kP) + 1;
}
double InBack(double t) {
  // Negative until t = kS / (kS + 1), about 0.63; at t = 0.5 it is about -0.088.
  return t * t * ((kS + 1) * t - kS);
}
double InOut(double t, const std::function<double(double)>& in) {
  // The first half is the in-curve at double speed and half height, the second its mirror image
  // about (0.5, 0.5). For InBack at 0.75 that is 1 - in(0.5) / 2, about 1.044.
  return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

struct Case {
  Ease ease;
  const char* name;
  std::function<double(double)> formula;
};

// A curve is covered by the first two tests only if it has a row here.
const Case kCases[] = {
    {Ease::Linear, "Linear", [](double t) { return t; }},
    {Ease::InQuad, "InQuad", [](double t) { return t * t; }},
    {Ease::OutQuad, "OutQuad", [](double t) { return t * (2 - t); }},
    {Ease::InOutQuad, "InOutQuad",
     [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
    {Ease::InCubic, "InCubic", [](double t) { return t * t * t; }},
    {Ease::OutCubic, "OutCubic", [](double t) { return 1 - std::pow(1 - t, 3); }},
    {Ease::InOutCubic, "InOutCubic",
     [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
    {Ease::InSine, "InSine", [](double t) { return 1 - std::cos(t * kPi / 2); }},
    {Ease::OutSine, "OutSine", [](double t) { return std::sin(t * kPi / 2); }},
    {Ease::InOutSine, "InOutSine", [](double t) { return -(std::cos(kPi * t) - 1) / 2; }},
    {Ease::InExpo, "InExpo", [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
    {Ease::OutExpo, "OutExpo", [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
    {Ease::InOutExpo, "InOutExpo",
     [](double t) {
       // Without this the curve would start at 2^-10 / 2, about 0.0005, instead of 0.
       if (t == 0 || t == 1) return t;
       return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
     }},
    {Ease::InBack, "InBack", InBack},
    {Ease::OutBack, "OutBack",
     [](double t) { return 1 + (kS + 1) * std::pow(t - 1, 3) + kS * std::pow(t - 1, 2); }},
    {Ease::InOutBack, "InOutBack", [](double t) { return InOut(t, InBack); }},
    {Ease::InElastic, "InElastic", InElastic},
    {Ease::OutElastic, "OutElastic", OutElastic},
    {Ease::InOutElastic, "InOutElastic", [](double t) { return InOut(t, InElastic); }},
    {Ease::InBounce, "InBounce", [](double t) { return 1 - OutBounce(1 - t); }},
    {Ease::OutBounce, "OutBounce", OutBounce},
    {Ease::InOutBounce, "InOutBounce",
     [](double t) { return InOut(t, [](double u) { return 1 - OutBounce(1 - u); }); }},
};

}  // namespace

TEST(Ease, EveryCurveMatchesItsFormula) {
  for (const Case& c : kCases) {
    // These times are exact as floats, so the cast adds no error. 0.5 checks the seam of the
    // in-out curves, where the second half takes over.
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      EXPECT_NEAR(engine::EaseValue(c.ease, static_cast<float>(t)), c.formula(t), 1e-5)
          << c.name << " at " << t;
    }
  }
}

TEST(Ease, EndsAreExactAndInputIsClamped) {
  for (const Case& c : kCases) {
    EXPECT_FLOAT_EQ(engine::EaseValue(c.ease, 0), 0) << c.name;
    EXPECT_FLOAT_EQ(engine::EaseValue(c.ease, 1), 1) << c.name;
    EXPECT_FLOAT_EQ(engine::EaseValue(c.ease, -3), 0) << c.name;
    EXPECT_FLOAT_EQ(engine::EaseValue(c.ease, 7), 1) << c.name;
    // NaN must be turned into 0; if it came through, the comparison would fail, since NaN equals
    // nothing.
    EXPECT_FLOAT_EQ(engine::EaseValue(c.ease, NAN), 0) << c.name;
  }
}

TEST(Ease, ParametersShapeBackAndElastic) {
  // Elastic with an amplitude above 1 shifts its phase so that it still ends on 1.
  double a = 2, p = 0.4, q = p / (2 * kPi) * std::asin(1 / a);
  // Here asin(1 / 2) is a twelfth of a turn, so q = 0.4 / 12, about 0.033, and the expected value
  // is about 0.054.
  double expected = -a * std::pow(2, -5) * std::sin((0.5 - 1 - q) * 2 * kPi / p);
  EXPECT_NEAR(engine::EaseValue(Ease::InElastic, 0.5f, 2, 0.4f), expected, 1e-6);

  // With no overshoot, out-back is out-cubic; a larger one goes further past the end.
  EXPECT_NEAR(engine::EaseValue(Ease::OutBack, 0.5f, 0), 0.875, 1e-6);
  // Just short of the end, so the curve itself has to approach 1.
  EXPECT_NEAR(engine::EaseValue(Ease::InElastic, 0.999999f, 2, 0.4f), 1, 1e-4);
  float peakDefault = 0, peakStrong = 0;
  // The default overshoot peaks at about 1.10 near t = 0.58; an overshoot of 3 peaks at 1.25 at t
  // = 0.5.
  for (int i = 0; i <= 100; ++i) {
    peakDefault = std::max(peakDefault, engine::EaseValue(Ease::OutBack, i / 100.0f));
    peakStrong = std::max(peakStrong, engine::EaseValue(Ease::OutBack, i / 100.0f, 3));
  }
  EXPECT_GT(peakDefault, 1.09f);
  EXPECT_LT(peakDefault, 1.11f);
  EXPECT_GT(peakStrong, peakDefault + 0.1f);
}
