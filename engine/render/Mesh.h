#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// Triangles over vertices with normals and texture coordinates, kept on the CPU; the
// renderer uploads it again whenever Revision() changes. A triangle's front is the side
// cross(b - a, c - a) points to (clockwise seen from the front in this left-handed frame).
// As a data asset: "vertices", "normals", "uvs" and "triangles" (three indices each).
class Mesh : public Asset {
  SKEETER_TYPE(Mesh, Asset)

 public:
  void Clear();
  // Bounds follow the vertices.
  void SetVertices(std::vector<Vec3> vertices);
  void SetNormals(std::vector<Vec3> normals);
  void SetUVs(std::vector<Vec2> uvs);
  // False, and no triangles, when the count is not a multiple of three or an index does not
  // name a vertex; Problem() then says which.
  bool SetTriangles(std::vector<int> triangles);

  const std::vector<Vec3>& Vertices() const { return _vertices; }
  const std::vector<Vec3>& Normals() const { return _normals; }
  const std::vector<Vec2>& UVs() const { return _uvs; }
  const std::vector<int>& Triangles() const { return _triangles; }
  size_t VertexCount() const { return _vertices.size(); }
  size_t TriangleCount() const { return _triangles.size() / 3; }

  // Each vertex's normal: the area-weighted average of its triangles' faces (zero for a
  // vertex no triangle uses).
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& GetBounds() const { return _bounds; }

  // Counts every change, so a renderer knows when to upload again.
  uint64_t Revision() const { return _revision; }
  const std::string& Problem() const { return _problem; }

  // A copy to change without touching this one (a shared primitive, a loaded asset).
  std::shared_ptr<Mesh> Clone() const;

  // Settles data read from a file: checks the triangles, fills missing normals and bounds.
  void OnLoaded() override;

  // For the data reader: the lists as read, before OnLoaded() checks them.
  void ReadVertices(std::vector<Vec3> v) { _vertices = std::move(v); }
  void ReadTriangles(std::vector<int> t) { _triangles = std::move(t); }

 private:
  void Changed() { ++_revision; }

  std::vector<Vec3> _vertices;
  std::vector<Vec3> _normals;
  std::vector<Vec2> _uvs;
  std::vector<int> _triangles;
  Bounds _bounds;
  uint64_t _revision = 0;
  std::string _problem;
};

}  // namespace engine
