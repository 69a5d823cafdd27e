/*
 * Tests rays and circles against circles and turned rectangles in the plane. Box tests first bring
 * the query into the box's own frame with Unrotate, where the sides lie along the axes, and a
 * ray's normal is turned back with Rotate. The distances are solved for a unit direction.
 */
#include "engine/physics/Geometry2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Rotation by +angle and its inverse, as plain 2x2 products.
Vec2 Rotate(Vec2 v, float cosA, float sinA) {
  return {cosA * v.x - sinA * v.y, sinA * v.x + cosA * v.y};
}
Vec2 Unrotate(Vec2 v, float cosA, float sinA) {
  return {cosA * v.x + sinA * v.y, -sinA * v.x + cosA * v.y};
}

}  // namespace

std::optional<RayHit2D> RaycastCircle(Vec2 origin, Vec2 direction, float maxDistance,
                                      const Circle2D& circle) {
  Vec2 m = origin - circle.center;
  float c = glm::dot(m, m) - circle.radius * circle.radius;
  if (c <= 0) return RayHit2D{0, -direction};
  float b = glm::dot(m, direction);
  if (b > 0) return std::nullopt;  // outside and heading away
  // With a unit direction the hit solves t*t + 2bt + c = 0: origin (-5,0), direction (1,0) and
  // radius 1 give b = -5, c = 24 and t = 5 - 1 = 4.
  float discriminant = b * b - c;
  if (discriminant < 0) return std::nullopt;
  float t = -b - std::sqrt(discriminant);
  if (t > maxDistance) return std::nullopt;
  t = std::max(t, 0.0f);
  Vec2 normal = origin + direction * t - circle.center;
  float length = glm::length(normal);
  return RayHit2D{t, length > 0 ? normal / length : -direction};
}

std::optional<RayHit2D> RaycastBox(Vec2 origin, Vec2 direction, float maxDistance,
                                   const Box2D& box) {
  float cosA = std::cos(box.angle), sinA = std::sin(box.angle);
  Vec2 p = Unrotate(origin - box.center, cosA, sinA);
  Vec2 v = Unrotate(direction, cosA, sinA);
  if (std::abs(p.x) <= box.halfExtents.x && std::abs(p.y) <= box.halfExtents.y) {
    return RayHit2D{0, -direction};
  }
  // Slabs: the ray is inside the box between the last entry and the first exit.
  float entry = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  Vec2 entryNormal{0.0f};
  for (int axis = 0; axis < 2; ++axis) {
    float h = box.halfExtents[axis];
    // A ray parallel to this pair of sides never crosses them: it misses, or leaves entry and exit
    // alone. This also avoids dividing by almost zero.
    if (std::abs(v[axis]) < 1e-12f) {
      if (std::abs(p[axis]) > h) return std::nullopt;
      continue;
    }
    float t1 = (-h - p[axis]) / v[axis];
    float t2 = (h - p[axis]) / v[axis];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > entry) {
      entry = t1;
      entryNormal = Vec2(0.0f);
      entryNormal[axis] = v[axis] > 0 ? -1.0f : 1.0f;
    }
    exit = std::min(exit, t2);
  }
  // A negative entry means the box lies behind, as a start inside has returned already.
  if (entry > exit || entry < 0 || entry > maxDistance) return std::nullopt;
  return RayHit2D{entry, Rotate(entryNormal, cosA, sinA)};
}

bool CirclesOverlap(const Circle2D& a, const Circle2D& b) {
  Vec2 d = a.center - b.center;
  float r = a.radius + b.radius;
  return glm::dot(d, d) <= r * r;
}

bool CircleOverlapsBox(const Circle2D& circle, const Box2D& box) {
  float cosA = std::cos(box.angle), sinA = std::sin(box.angle);
  Vec2 local = Unrotate(circle.center - box.center, cosA, sinA);
  // The box point nearest the circle is its centre clamped to the extents.
  Vec2 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
  Vec2 d = local - closest;
  return glm::dot(d, d) <= circle.radius * circle.radius;
}

}  // namespace engine
