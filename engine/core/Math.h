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

}  // namespace engine
