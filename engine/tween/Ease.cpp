/*
 * Evaluates an easing curve by splitting the Ease value into a family and a shape. In computes the
 * family's "in" curve, and Shaped derives the other two shapes from it by mirroring, so a new
 * family needs only its "in" formula.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// The order must match the groups of three in Ease, since EaseValue casts an index to these enums.
enum class Family { Linear, Quad, Cubic, Sine, Expo, Back, Elastic, Bounce };
enum class Shape { In, Out, InOut };

constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t) {
  // Four parabolas of the same curvature, each hop lower than the last.
  constexpr float k = 7.5625f, d = 2.75f;
  // Neighbouring pieces meet at 1: at t = 1/d this one gives 1, and the next gives 0.25 + 0.75.
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

float InElastic(float t, float amplitude, float period) {
  // The ends are returned exactly, because the formula leaves a small remainder at 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float p = period > 0 ? period : kDefaultElasticPeriod;
  float a = amplitude;
  float q;
  // A smaller amplitude could not reach 1 at the end, so it is raised to 1, where asin(1) makes q
  // a quarter period.
  if (a < 1) {
    a = 1;
    q = p / 4;
  } else {
    q = p / (2 * kPi) * std::asin(1 / a);
  }
  return -(a * std::exp2(10 * (t - 1)) * std::sin((t - 1 - q) * 2 * kPi / p));
}

float In(Family f, float t, float overshoot, float period) {
  switch (f) {
    case Family::Linear:
      return t;
    case Family::Quad:
      return t * t;
    case Family::Cubic:
      return t * t * t;
    case Family::Sine:
      return 1 - std::cos(t * kPi / 2);
    case Family::Expo:
      return t <= 0 ? 0 : std::exp2(10 * (t - 1));
    case Family::Back: {
      float s = std::isnan(overshoot) ? kDefaultOvershoot : overshoot;
      return t * t * ((s + 1) * t - s);
    }
    case Family::Elastic:
      return InElastic(t, std::isnan(overshoot) ? kDefaultElasticAmplitude : overshoot, period);
    case Family::Bounce:
      return 1 - OutBounce(1 - t);
  }
  return t;
}

float Shaped(Family f, Shape s, float t, float overshoot, float period) {
  switch (s) {
    case Shape::In:
      return In(f, t, overshoot, period);
    case Shape::Out:
      return 1 - In(f, 1 - t, overshoot, period);
    case Shape::InOut:
      // Quad at 0.75 gives 1 - 0.5^2 / 2 = 0.875.
      return t < 0.5f ? In(f, 2 * t, overshoot, period) / 2
                      : 1 - In(f, 2 - 2 * t, overshoot, period) / 2;
  }
  return t;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
  // clamp would let NaN through, so it is turned into 0 first.
  t = std::isnan(t) ? 0 : std::clamp(t, 0.0f, 1.0f);
  if (ease == Ease::Linear) return t;
  // The members after Linear come in threes: in, out, in-out of one family.
  int index = static_cast<int>(ease) - 1;
  // InOutCubic is 6, so index is 5: family 5 / 3 + 1 = 2 (Cubic), shape 5 % 3 = 2 (InOut).
  auto family = static_cast<Family>(index / 3 + 1);
  auto shape = static_cast<Shape>(index % 3);
  return Shaped(family, shape, t, overshoot, period);
}

}  // namespace engine
