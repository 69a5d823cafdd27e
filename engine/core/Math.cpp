/*
 * Converts between Euler angles, directions and quaternions, and steps or eases values towards a
 * target. The functions keep no state: SmoothDamp stores its velocity in the caller's variable,
 * which has to be passed back on the next call. Inputs to asin and acos are clamped, since
 * rounding can push them just past 1 and give NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat QuatFromEuler(Vec3 degrees) {
  Vec3 r = glm::radians(degrees);
  // EulerFromQuat reads its angles out of this exact product, so a change of order here must be
  // matched there.
  return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

static float Wrap360(float deg) {
  // fmod keeps the sign of its input: -30 stays -30 and becomes 330 below.
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // A tiny negative such as -1e-9 rounds to exactly 360 after the addition; this brings it back to
  // 0.
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

Vec3 EulerFromQuat(Quat q) {
  // Matrix of R = Ry * Rx * Rz; read pitch from m[2][1] (row 1, column 2 in glm's column-major).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = -m[2][1];
  sx = glm::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Past about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and the atan2
  // inputs below shrink towards 0.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  // Written as a negated test so that a NaN length also gives the identity rotation.
  if (!(len > 1e-6f)) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward is parallel to up: pick any perpendicular right.
    r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
  }
  // The cross product is shorter than 1 unless up is a unit vector at right angles to f.
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

// ---- Helpers

float Angle(Vec3 from, Vec3 to) {
  float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (lengths < 1e-15f) return 0;
  float cosine = std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f);
  return glm::degrees(std::acos(cosine));
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float angle = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0 ? -angle : angle;
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0;
  return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 to = target - current;
  float distance = glm::length(to);
  // The zero test guards the division when maxDelta is negative.
  if (distance <= maxDelta || distance == 0) return target;
  return current + to / distance * maxDelta;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  if (glm::dot(from, to) < 0) to = -to;  // the same rotation, the shorter way
  float cosine = std::clamp(std::abs(glm::dot(from, to)), 0.0f, 1.0f);
  // The dot product is the cosine of half the turn. For a 90 degree turn it is about 0.707, acos
  // gives 45, and doubling gives 90; with maxDegrees 30 the slerp below goes a third of the way.
  float angle = glm::degrees(2.0f * std::acos(cosine));
  if (angle <= maxDegrees || angle < 1e-4f) return glm::normalize(to);
  return glm::normalize(glm::slerp(from, to, std::max(maxDegrees, 0.0f) / angle));
}

// The critically damped spring of Game Programming Gems 4 (1.10), with the exponential
// approximated by a polynomial.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  if (!(deltaTime > 0)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float maxChange = maxSpeed * smoothTime;
  // Caps the pull, not the step itself: from 0 to 10 with maxSpeed 5 and smoothTime 1, change is
  // -5 and goal becomes 5.
  float change = std::clamp(current - target, -maxChange, maxChange);
  float goal = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float next = goal + (change + temp) * decay;
  // Never past the target.
  if ((target - current > 0) == (next > target)) {
    next = target;
    velocity = 0;
  }
  return next;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  // Limit the speed as a whole, not per axis.
  Vec3 offset = current - target;
  float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
  float distance = glm::length(offset);
  // The speed limit is applied here by pulling the target closer along the same line, so the
  // per-axis calls can use the default limit.
  if (distance > maxChange) target = current - offset / distance * maxChange;
  Vec3 next;
  for (int axis = 0; axis < 3; ++axis) {
    next[axis] = SmoothDamp(current[axis], target[axis], velocity[axis], smoothTime, deltaTime);
  }
  return next;
}

}  // namespace engine
