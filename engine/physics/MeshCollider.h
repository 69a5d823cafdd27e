#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Static level geometry as triangles in the object's local space: `triangles` holds three
// indices into `vertices` per triangle. The lists are read when the collider is enabled and
// by SetMesh; changing them in place later needs a SetMesh (rebuilding costs).
class MeshCollider : public Collider {
  SKEETER_TYPE(MeshCollider, Collider)

 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);

 protected:
  ColliderShape ShapeFromFields() const override;
  std::string DescribeFieldProblem() const override { return _meshProblem; }
  void PrepareShape() override;
  bool HasShape() const override;

 private:
  std::shared_ptr<const TriangleMesh> _mesh;
  std::string _meshProblem;
};

}  // namespace engine
