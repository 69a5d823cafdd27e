#pragma once

#include "engine/core/FastMath.h"

namespace engine {

// Slerp from `a` to `b` by `t` (0..1), the shorter way round, without the trigonometry: a
// normalized lerp whose parameter is bent to keep the angular speed even, after
// Kapoulkine's "Approximating slerp" (zeux.io, 2015). It stays within 1e-3 rad of the exact
// curve at every angle, at a fraction of the cost, which matters with 60 bones a character.
inline Quat BlendRotation(const Quat& a, const Quat& b, float t) {
  float cosine = glm::dot(a, b);
  float sign = cosine < 0 ? -1.0f : 1.0f;
  float d = cosine * sign;
  float A = 1.0904f + d * (-3.2452f + d * (3.55645f - d * 1.43519f));
  float B = 0.848013f + d * (-1.06021f + d * 0.215638f);
  float k = A * (t - 0.5f) * (t - 0.5f) + B;
  float bent = t + t * (t - 0.5f) * (t - 1) * k;
  Quat q = a * (1 - bent) + b * (sign * bent);
  return q * InvSqrt(glm::dot(q, q));
}

}  // namespace engine
