#include "app/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// An up vector that is never parallel to the light.
engine::Vec3 UpFor(engine::Vec3 dir) {
  return std::abs(dir.y) > 0.99f ? engine::Vec3(0, 0, 1) : engine::Vec3(0, 1, 0);
}

// The farthest a corner of `box` lies behind `origin` seen along `dir` (towards the light).
float ReachTowardsLight(const engine::Bounds& box, engine::Vec3 origin, engine::Vec3 dir) {
  float centre = glm::dot(box.center - origin, dir);
  float spread = glm::dot(glm::abs(dir), box.extents);
  return -(centre - spread);
}

}  // namespace

engine::Vec4 ShadowFit::CoveredSphere() const {
  float n = std::max(nearClip, 0.0f), f = std::max(distance, n + 1e-3f);
  float t = std::tan(glm::radians(fieldOfView) * 0.5f);
  float k2 = t * t * (1 + aspect * aspect);  // a corner's squared spread per unit of depth
  // The point on the view axis as far from the near corners as from the far ones.
  float z = std::clamp(((f * f - n * n) * (1 + k2)) / (2 * (f - n)), n, f);
  float radius = std::sqrt((f - z) * (f - z) + f * f * k2);
  engine::Vec3 centre = eye + glm::normalize(forward) * z;
  return {centre, radius};
}

engine::Mat4 ShadowFit::LightViewProjection() const {
  engine::Vec3 dir = glm::normalize(lightDirection);
  engine::Vec4 sphere = CoveredSphere();
  float r = sphere.w;
  // Snap the centre to the texel grid of the light's own axes.
  engine::Mat4 axes = glm::lookAt(engine::Vec3(0), dir, UpFor(dir));
  engine::Vec3 local(axes * engine::Vec4(engine::Vec3(sphere), 1));
  float texel = 2 * r / static_cast<float>(std::max(mapSize, 1));
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  engine::Vec3 centre(glm::inverse(axes) * engine::Vec4(local, 1));
  // Depth runs along the light from the farthest caster behind the sphere to its far side.
  float back = std::max(r, ReachTowardsLight(casters, centre, dir));
  engine::Mat4 view = glm::lookAt(centre, centre + dir, UpFor(dir));
  return glm::ortho(-r, r, -r, r, -back, r) * view;
}

}  // namespace app
