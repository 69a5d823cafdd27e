/*
 * Checks collider shapes at a scale and turns them into Bullet collision shapes with that scale
 * baked into their sizes. The Describe functions return a message, or an empty string when the
 * shape can be built; Build repeats none of their checks, so they have to run first. Both sides
 * get their sizes from the same helpers, so the sizes checked are the sizes built. Boxes, spheres
 * and capsules ignore the sign of the scale, while mesh vertices keep it and are mirrored by a
 * negative one.
 */
#include "engine/physics/BulletShape.h"

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Smaller sizes make Bullet's contact tests unreliable.
constexpr float kMinSize = 1e-4f;
// Bullet rounds box corners by the margin; keep it small next to the box.
constexpr float kDefaultBoxMargin = 0.04f;

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Text(Vec3 v) {
  return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

Vec3 ScaledHalfExtents(const ColliderShape& shape, Vec3 scale) {
  return shape.halfExtents * glm::abs(scale);
}

// A sphere stays round, so the largest scale decides: radius 0.5 at scale (1, -3, 2) gives 1.5.
float ScaledSphereRadius(const ColliderShape& shape, Vec3 scale) {
  Vec3 s = glm::abs(scale);
  return shape.radius * std::max({s.x, s.y, s.z});
}

int AxisIndex(CapsuleAxis axis) {
  return axis == CapsuleAxis::X ? 0 : axis == CapsuleAxis::Y ? 1 : 2;
}

// Radius and end-to-end height of a capsule after scaling: the radius follows the larger of
// the two cross scales.
std::pair<float, float> ScaledCapsule(const ColliderShape& shape, Vec3 scale) {
  Vec3 s = glm::abs(scale);
  int along = AxisIndex(shape.axis);
  // The remainders pick the two axes other than `along`. Radius 0.5 and height 2 along y at scale
  // (1, 2, 3) give radius 1.5 and height 4.
  float cross = std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
  return {shape.radius * cross, shape.height * s[along]};
}

std::string DescribeMeshProblem(const TriangleMesh* mesh) {
  if (mesh == nullptr) return "triangle mesh shape has no mesh";
  if (mesh->indices.empty() || mesh->indices.size() % 3 != 0) {
    return fmt::format("triangle mesh has {} indices; it needs a non-zero multiple of 3",
                       mesh->indices.size());
  }
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    if (!IsFinite(mesh->vertices[i])) {
      return fmt::format("triangle mesh vertex {} is not finite: {}", i, Text(mesh->vertices[i]));
    }
  }
  // BuildTriangles looks vertices up without a bounds check and relies on this loop.
  for (size_t i = 0; i < mesh->indices.size(); ++i) {
    if (mesh->indices[i] >= mesh->vertices.size()) {
      return fmt::format("triangle mesh index {} is {} but there are only {} vertices", i,
                         mesh->indices[i], mesh->vertices.size());
    }
  }
  return {};
}

std::unique_ptr<btTriangleMesh> BuildTriangles(const TriangleMesh& mesh, Vec3 scale) {
  auto triangles = std::make_unique<btTriangleMesh>(true, false);
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Vec3 a = mesh.vertices[mesh.indices[i]] * scale;
    Vec3 b = mesh.vertices[mesh.indices[i + 1]] * scale;
    Vec3 c = mesh.vertices[mesh.indices[i + 2]] * scale;
    // Zero-area triangles give Bullet nothing to hit and a normal of NaN.
    if (glm::length(glm::cross(b - a, c - a)) <= kMinSize * kMinSize) continue;
    triangles->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z),
                           btVector3(c.x, c.y, c.z));
  }
  return triangles;
}

}  // namespace

std::string DescribeShapeProblem(const ColliderShape& shape, Vec3 scale) {
  if (!IsFinite(scale)) return fmt::format("scale {} is not finite", Text(scale));
  switch (shape.kind) {
    case ShapeKind::Box: {
      Vec3 half = ScaledHalfExtents(shape, scale);
      if (!IsFinite(half) || std::min({half.x, half.y, half.z}) < kMinSize ||
          std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z}) <= 0) {
        return fmt::format("box half extents {} at scale {} must be positive and at least {}",
                           Text(shape.halfExtents), Text(scale), kMinSize);
      }
      return {};
    }
    case ShapeKind::Sphere: {
      float r = ScaledSphereRadius(shape, scale);
      if (!std::isfinite(r) || !(shape.radius > 0) || r < kMinSize) {
        return fmt::format("sphere radius {} at scale {} must be positive and at least {}",
                           shape.radius, Text(scale), kMinSize);
      }
      return {};
    }
    case ShapeKind::Capsule: {
      auto [r, h] = ScaledCapsule(shape, scale);
      // The negated comparisons also reject NaN. A height of 0 passes, since Build then makes a
      // capsule without a straight part.
      if (!std::isfinite(r) || !std::isfinite(h) || !(shape.radius > 0) || r < kMinSize ||
          !(shape.height >= 0)) {
        return fmt::format(
            "capsule radius {} and height {} at scale {} must be positive (radius at least {})",
            shape.radius, shape.height, Text(scale), kMinSize);
      }
      return {};
    }
    case ShapeKind::TriangleMesh: {
      if (std::string problem = DescribeMeshProblem(shape.mesh.get()); !problem.empty()) {
        return problem;
      }
      // Whether a triangle keeps an area depends on the scale: a y scale of 0 flattens a wall to
      // nothing but leaves a floor. So the triangles are built once here just to count them.
      if (BuildTriangles(*shape.mesh, scale)->getNumTriangles() == 0) {
        return fmt::format("triangle mesh at scale {} has no triangle with an area", Text(scale));
      }
      return {};
    }
  }
  return "unknown shape kind";
}

std::string Describe2DShapeProblem(const ColliderShape& shape, Vec3 scale) {
  if (shape.kind != ShapeKind::Box && shape.kind != ShapeKind::Sphere) {
    return "a 2D collider must be a box or a sphere";
  }
  // Depth and its scale become 1 in a copy, so neither can fail a box: half extents (2, 1, 0) at
  // scale (1, 1, 0) are tested as (2, 1, 1) at (1, 1, 1).
  ColliderShape flat = shape;
  flat.halfExtents.z = 1;
  return DescribeShapeProblem(flat, {scale.x, scale.y, 1});
}

// Defined here because the header only forward-declares the Bullet types, which must be complete
// where the unique_ptrs delete them. A move hands over the heap objects, so a mesh shape's pointer
// to its triangles stays valid.
BulletShape::BulletShape() = default;
BulletShape::~BulletShape() = default;
BulletShape::BulletShape(BulletShape&&) noexcept = default;
BulletShape& BulletShape::operator=(BulletShape&&) noexcept = default;

BulletShape BulletShape::Build(const ColliderShape& shape, Vec3 scale) {
  BulletShape built;
  switch (shape.kind) {
    case ShapeKind::Box: {
      Vec3 half = ScaledHalfExtents(shape, scale);
      auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
      // The cap takes over once the smallest half extent falls below 0.2: at 0.1 the margin is
      // 0.02 instead of 0.04.
      box->setMargin(std::min(kDefaultBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
      built._shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      built._shape = std::make_unique<btSphereShape>(ScaledSphereRadius(shape, scale));
      break;
    case ShapeKind::Capsule: {
      // Radius 0.5 and height 2 leave a straight part of 1. A height below twice the radius leaves
      // 0, which is a sphere of that radius.
      auto [r, h] = ScaledCapsule(shape, scale);
      // Bullet's height is the straight part between the caps.
      float straight = std::max(0.0f, h - 2 * r);
      if (shape.axis == CapsuleAxis::X) {
        built._shape = std::make_unique<btCapsuleShapeX>(r, straight);
      } else if (shape.axis == CapsuleAxis::Y) {
        built._shape = std::make_unique<btCapsuleShape>(r, straight);
      } else {
        built._shape = std::make_unique<btCapsuleShapeZ>(r, straight);
      }
      break;
    }
    case ShapeKind::TriangleMesh:
      // The Bullet shape keeps a pointer to the triangles rather than a copy, so `built` has to
      // own both.
      built._triangles = BuildTriangles(*shape.mesh, scale);
      built._shape = std::make_unique<btBvhTriangleMeshShape>(built._triangles.get(), true);
      break;
  }
  return built;
}

}  // namespace engine
