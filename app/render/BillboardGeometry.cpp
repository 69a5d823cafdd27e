/*
 * Turns lines and particles into camera-facing triangles, appended to the caller's list at six
 * vertices a quad. Line makes a left and a right edge point for each path point and joins
 * neighbours; Particles spans each quad along the camera's axes.
 */
#include "app/render/BillboardGeometry.h"

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace app {

namespace {

engine::Vec4 ToVec4(engine::Color c) {
  return {c.r, c.g, c.b, c.a};
}

// The corners must run around the quad, since it is cut along the diagonal from 0 to 2.
void Quad(const SpriteVertex (&v)[4], std::vector<SpriteVertex>& out) {
  out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

// The side direction of a strip at a point: across the path, in the plane facing the eye.
engine::Vec3 Side(engine::Vec3 tangent, engine::Vec3 toEye) {
  engine::Vec3 s = glm::cross(tangent, toEye);
  float len = glm::length(s);
  // A path pointing straight at the eye has no sideways direction: the cross product is near zero
  // and cannot be normalised.
  return len > 1e-6f ? s / len : engine::Vec3(0, 1, 0);
}

}  // namespace

void BillboardGeometry::Line(const engine::LineRenderer& line, engine::Vec3 eye,
                             std::vector<SpriteVertex>& out) {
  std::vector<engine::Vec3> p = line.WorldPositions();
  if (line.loop && p.size() > 2) p.push_back(p.front());
  if (p.size() < 2) return;
  size_t n = p.size();
  std::vector<SpriteVertex> left(n), right(n);
  for (size_t i = 0; i < n; ++i) {
    // This counts points, not distance: five points give 0, 0.25, 0.5, 0.75 and 1 however they are
    // spaced.
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    // Inner points take the direction between both neighbours; the two ends have only one.
    engine::Vec3 tangent = p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0];
    engine::Vec3 side = Side(tangent, eye - p[i]);
    float half = glm::mix(line.startWidth, line.endWidth, t) * 0.5f;
    engine::Vec4 colour = glm::mix(ToVec4(line.startColor), ToVec4(line.endColor), t);
    left[i] = {p[i] - side * half, {t, 0}, colour};
    right[i] = {p[i] + side * half, {t, 1}, colour};
  }
  for (size_t i = 0; i + 1 < n; ++i) Quad({left[i], left[i + 1], right[i + 1], right[i]}, out);
}

void BillboardGeometry::Particles(const engine::ParticleSystem& system, engine::Vec3 right,
                                  engine::Vec3 up, std::vector<SpriteVertex>& out) {
  const engine::Mat4& toWorld = system.GetTransform().LocalToWorld();
  for (const engine::Particle& particle : system.Particles()) {
    engine::Vec3 c = system.worldSpace ? particle.position
                                       : engine::Vec3(toWorld * engine::Vec4(particle.position, 1));
    engine::Vec3 r = right * (particle.size * 0.5f), u = up * (particle.size * 0.5f);
    engine::Vec4 colour = ToVec4(particle.color);
    Quad({{c - r - u, {0, 1}, colour},
          {c + r - u, {1, 1}, colour},
          {c + r + u, {1, 0}, colour},
          {c - r + u, {0, 0}, colour}},
         out);
  }
}

}  // namespace app
