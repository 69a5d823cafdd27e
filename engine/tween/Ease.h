#pragma once

#include <limits>

#include "engine/core/Field.h"

namespace engine {

// Easing curves: progress 0..1 in, eased progress out (0 at 0 and 1 at 1; back and elastic
// curves leave 0..1 on the way). Every family is defined by its "in" curve f; "out" is its
// mirror 1 - f(1 - t); "in-out" runs f on the first half and the mirror on the second.
//   Quad t^2, Cubic t^3, Sine 1 - cos(t pi/2), Expo 2^(10(t - 1)) (0 at 0),
//   Back t^2((s + 1)t - s) with overshoot s,
//   Elastic -a 2^(10(t - 1)) sin((t - 1 - q) 2pi / p) with amplitude a >= 1, period p and
//     q = p / 2pi asin(1 / a),
//   Bounce: the mirror of the out-bounce, four parabolic hops of falling height.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce
};
SKEETER_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine,
             OutSine, InOutSine, InExpo, OutExpo, InOutExpo, InBack, OutBack, InOutBack, InElastic,
             OutElastic, InOutElastic, InBounce, OutBounce, InOutBounce)

inline constexpr float kDefaultOvershoot = 1.70158f;  // about 10% past the end for Back
inline constexpr float kDefaultElasticAmplitude = 1;
inline constexpr float kDefaultElasticPeriod = 0.3f;
// Stands for "the curve's own default" where an overshoot or amplitude is asked for.
inline constexpr float kCurveDefault = std::numeric_limits<float>::quiet_NaN();

// `overshoot` is the Back overshoot or the Elastic amplitude (kCurveDefault: 1.70158 for
// Back, 1 for Elastic); `period` is the Elastic period. t is clamped to 0..1.
float EaseValue(Ease ease, float t, float overshoot = kCurveDefault,
                float period = kDefaultElasticPeriod);

}  // namespace engine
