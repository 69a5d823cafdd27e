#pragma once

// The engine's math types: glm, with y up, +z forward and +x right.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

// Rotation from euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
Quat QuatFromEuler(Vec3 degrees);
// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of QuatFromEuler.
Vec3 EulerFromQuat(Quat q);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// Degrees between two directions, in [0, 180]; 0 when either has no length.
float Angle(Vec3 from, Vec3 to);
// As Angle, signed by the turn about `axis` (as a yaw: forward to right about up is +90).
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

// `t` is clamped to [0, 1].
float Lerp(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
// Where `value` lies from a (0) to b (1), clamped; 0 when a equals b.
float InverseLerp(float a, float b, float value);

// A step of at most `maxDelta` from current towards target, never past it.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
// A turn of at most `maxDegrees` from `from` towards `to`, along the shorter arc.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// Eases current towards target like a critically damped spring that takes about
// `smoothTime` seconds, never overshooting; `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);

}  // namespace engine
