#pragma once

#include <memory>
#include <string>

#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;
class btTriangleMesh;

namespace engine {

// What is wrong with a shape at a scale, or empty when it can be built. Sizes must be
// positive and finite after scaling; meshes need at least one whole triangle.
std::string DescribeShapeProblem(const ColliderShape& shape, Vec3 scale);
// The same for a 2D collider: a box or a sphere, read in the x-y plane (depth does not matter).
std::string Describe2DShapeProblem(const ColliderShape& shape, Vec3 scale);

// The Bullet shape of one collider, with the scale baked into its size (Bullet's own local
// scaling is uneven across shape types), and the triangles a mesh shape points into.
class BulletShape {
 public:
  BulletShape();
  ~BulletShape();
  BulletShape(BulletShape&&) noexcept;
  BulletShape& operator=(BulletShape&&) noexcept;

  // The shape must have passed DescribeShapeProblem.
  static BulletShape Build(const ColliderShape& shape, Vec3 scale);

  btCollisionShape* Get() const { return _shape.get(); }

 private:
  // Declared first so it outlives the shape that refers to it.
  std::unique_ptr<btTriangleMesh> _triangles;
  std::unique_ptr<btCollisionShape> _shape;
};

}  // namespace engine
