#pragma once

// Exact ray and circle tests for the shapes 2D colliders project to on the x-y plane.
#include <optional>

#include "engine/core/Math.h"

namespace engine {

struct Circle2D {
  Vec2 center{0.0f};
  float radius = 0;
};

// A rectangle turned by `angle` radians about z (counter-clockwise).
struct Box2D {
  Vec2 center{0.0f};
  Vec2 halfExtents{0.0f};
  float angle = 0;
};

struct RayHit2D {
  float distance = 0;
  Vec2 normal{0.0f};
};

// `direction` must be unit length. A ray that starts inside a shape hits it at distance 0
// with the normal facing back along the ray.
std::optional<RayHit2D> RaycastCircle(Vec2 origin, Vec2 direction, float maxDistance,
                                      const Circle2D& circle);
std::optional<RayHit2D> RaycastBox(Vec2 origin, Vec2 direction, float maxDistance,
                                   const Box2D& box);

// Touching counts as overlapping.
bool CirclesOverlap(const Circle2D& a, const Circle2D& b);
bool CircleOverlapsBox(const Circle2D& circle, const Box2D& box);

}  // namespace engine
