/*
 * Packs the vertex and index lists into a shared TriangleMesh that gives the collider its shape,
 * or keeps a message when an index is negative.
 */
#include "engine/physics/MeshCollider.h"

#include <fmt/format.h>

namespace engine {

SKEETER_REGISTER(MeshCollider) {
  t.Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
}

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
  vertices = std::move(newVertices);
  triangles = std::move(newTriangles);
  PrepareShape();
}

void MeshCollider::PrepareShape() {
  _meshProblem.clear();
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = vertices;
  mesh->indices.reserve(triangles.size());
  for (size_t i = 0; i < triangles.size(); ++i) {
    if (triangles[i] < 0) {
      _meshProblem =
          fmt::format("triangle index {} is {}; indices cannot be negative", i, triangles[i]);
      // The mesh is still stored with the indices read so far; the message keeps it from being
      // used.
      break;
    }
    mesh->indices.push_back(uint32_t(triangles[i]));
  }
  _mesh = std::move(mesh);
}

bool MeshCollider::HasShape() const {
  // A mesh with a problem counts as present, so that the problem is not passed over quietly.
  return !_meshProblem.empty() || (_mesh != nullptr && !_mesh->indices.empty());
}

ColliderShape MeshCollider::ShapeFromFields() const {
  return ColliderShape::Mesh(_mesh);
}

}  // namespace engine
