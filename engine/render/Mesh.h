#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// A run of the triangle list drawn with one material: indices [firstIndex, firstIndex +
// indexCount) of Triangles().
struct SubMesh {
  int firstIndex = 0;
  int indexCount = 0;
  bool operator==(const SubMesh&) const = default;
};

// Triangles over vertices with normals and texture coordinates, kept on the CPU; the
// renderer uploads it again whenever Revision() changes. A triangle's front is the side
// cross(b - a, c - a) points to (clockwise seen from the front in this left-handed frame).
// As a data asset: "vertices", "normals", "uvs" and "triangles" (three indices each).
// Optional per-vertex lists (empty when absent, else one entry per vertex): colours, and for
// skinned meshes up to four joints with their weights. See the notes at the end.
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
  void SetColors(std::vector<Color> colors);
  // Joint indices into the skin's bones and their weights; weights are scaled to sum to 1
  // (a vertex with no weight follows joint 0). False, and no skin, when the lists do not
  // have one entry per vertex or an index is negative; Problem() then says which.
  bool SetBoneWeights(std::vector<glm::ivec4> joints, std::vector<Vec4> weights);
  // False, and no sub-meshes, when one leaves the triangle list or does not cover whole
  // triangles.
  bool SetSubMeshes(std::vector<SubMesh> subMeshes);

  const std::vector<Vec3>& Vertices() const { return _vertices; }
  const std::vector<Vec3>& Normals() const { return _normals; }
  const std::vector<Vec2>& UVs() const { return _uvs; }
  const std::vector<int>& Triangles() const { return _triangles; }
  const std::vector<Color>& Colors() const { return _colors; }
  const std::vector<glm::ivec4>& Joints() const { return _joints; }
  const std::vector<Vec4>& Weights() const { return _weights; }
  bool HasColors() const { return !_colors.empty(); }
  bool HasBoneWeights() const { return !_joints.empty(); }
  // The highest joint index any vertex names, -1 without a skin.
  int MaxJoint() const;
  // At least one: without sub-meshes set, the whole triangle list.
  size_t SubMeshCount() const { return _subMeshes.empty() ? 1 : _subMeshes.size(); }
  SubMesh GetSubMesh(size_t index) const;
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
  std::vector<Color> _colors;
  std::vector<glm::ivec4> _joints;
  std::vector<Vec4> _weights;
  std::vector<SubMesh> _subMeshes;
  Bounds _bounds;
  uint64_t _revision = 0;
  std::string _problem;
};

}  // namespace engine

// Notes
//
// Sub-meshes: a renderer draws sub-mesh i with its material slot i (the last slot when it has
// fewer). A mesh without sub-meshes is one sub-mesh over all its triangles, drawn once per
// material, as before.
//
// Skinning: a skinned vertex lands at sum over its four joints of
// weight[k] * JointMatrices()[joint[k]] * vertex, where the joint matrices come from the
// SkinnedMeshRenderer that draws the mesh. Normals go through the same blend (no scale skew
// is expected in rigs).
