#pragma once

#include <cmath>

#include "engine/core/Math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Math that runs for every bone of every character each frame, written for speed: the
// results match the plain forms to float precision, give or take a unit in the last place.
namespace engine {

// a * b where b's last row is (0, 0, 0, 1), as for any translate-rotate-scale matrix: a
// quarter fewer multiplies than the general product, four lanes at a time where the CPU
// has them.
inline Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
  Mat4 out;
#if defined(__SSE2__)
  const __m128 a0 = _mm_loadu_ps(&a[0].x), a1 = _mm_loadu_ps(&a[1].x);
  const __m128 a2 = _mm_loadu_ps(&a[2].x);
  for (int c = 0; c < 4; ++c) {
    __m128 sum = _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(b[c].x)), _mm_mul_ps(a1, _mm_set1_ps(b[c].y))),
        _mm_mul_ps(a2, _mm_set1_ps(b[c].z)));
    if (c == 3) sum = _mm_add_ps(sum, _mm_loadu_ps(&a[3].x));
    _mm_storeu_ps(&out[c].x, sum);
  }
#else
  for (int c = 0; c < 3; ++c) out[c] = a[0] * b[c].x + a[1] * b[c].y + a[2] * b[c].z;
  out[3] = a[0] * b[3].x + a[1] * b[3].y + a[2] * b[3].z + a[3];
#endif
  return out;
}

// Whether the last row of m is (0, 0, 0, 1).
inline bool IsAffine(const Mat4& m) {
  return m[0].w == 0 && m[1].w == 0 && m[2].w == 0 && m[3].w == 1;
}

// 1 / sqrt(x) for x > 0: the CPU's estimate refined by one Newton step (about 1e-7
// relative), without the latency of a square root followed by a division.
inline float InvSqrt(float x) {
#if defined(__SSE2__)
  float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
  return y * (1.5f - 0.5f * x * y * y);
#else
  return 1.0f / std::sqrt(x);
#endif
}

// q scaled to unit length; a rotation already unit to float precision comes back as it is,
// and one with no length as the identity.
inline Quat Renormalized(const Quat& q) {
  float d = glm::dot(q, q);
  if (std::abs(d - 1.0f) < 2e-6f) return q;
  if (!(d > 1e-30f)) return Quat(1, 0, 0, 0);
  return q * InvSqrt(d);
}

}  // namespace engine
