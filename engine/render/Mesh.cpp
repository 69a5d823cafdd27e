/*
 * Fills and checks a mesh's vertex and index lists, and derives bounds and normals from them. The
 * setters that check their input compare it with lists already stored, so vertices go in before
 * triangles and bone weights, and triangles before sub-meshes. A failed check stores empty lists
 * and leaves the reason in the shared problem text, which the next checking setter clears. Lists
 * read from data are stored as they come and settled afterwards by OnLoaded().
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Field.h"

namespace engine {

namespace {

// A list field of the mesh read and written through its methods.
template <class V>
FieldInfo ListField(std::string name, const std::vector<V>& (Mesh::*get)() const,
                    void (Mesh::*set)(std::vector<V>)) {
  FieldInfo f;
  f.name = std::move(name);
  // The list is read into a local first, so a failed read leaves the mesh as it was.
  f.read = [set](void* owner, const Json& j, FieldContext& ctx, const std::string& pointer) {
    std::vector<V> value;
    if (!FieldCodec<std::vector<V>>::Read(value, j, ctx, pointer)) return false;
    (static_cast<Mesh*>(static_cast<Object*>(owner))->*set)(std::move(value));
    return true;
  };
  f.write = [get](const void* owner, FieldContext& ctx) {
    const auto* mesh = static_cast<const Mesh*>(static_cast<const Object*>(owner));
    return FieldCodec<std::vector<V>>::Write((mesh->*get)(), ctx);
  };
  return f;
}

}  // namespace

SKEETER_REGISTER(Mesh) {
  // Vertices and triangles use the Read methods because SetTriangles() would reject every index if
  // the triangles were read before the vertices. The setters for normals and uvs check nothing, so
  // they can be used directly.
  t.Info().AddField(ListField<Vec3>("vertices", &Mesh::Vertices, &Mesh::ReadVertices));
  t.Info().AddField(ListField<Vec3>("normals", &Mesh::Normals, &Mesh::SetNormals));
  t.Info().AddField(ListField<Vec2>("uvs", &Mesh::UVs, &Mesh::SetUVs));
  t.Info().AddField(ListField<int>("triangles", &Mesh::Triangles, &Mesh::ReadTriangles));
}

void Mesh::Clear() {
  _vertices.clear();
  _normals.clear();
  _uvs.clear();
  _triangles.clear();
  _colors.clear();
  _joints.clear();
  _weights.clear();
  _subMeshes.clear();
  _bounds = {};
  Changed();
}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  _vertices = std::move(vertices);
  RecalculateBounds();
  Changed();
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
  _normals = std::move(normals);
  Changed();
}

void Mesh::SetUVs(std::vector<Vec2> uvs) {
  _uvs = std::move(uvs);
  Changed();
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
  _problem.clear();
  if (triangles.size() % 3 != 0) {
    _problem = fmt::format("{} triangle indices is not a multiple of three", triangles.size());
  }
  // Stops at the first problem, so a bad count skips the scan and only the first bad index is
  // reported. With 4 vertices, index 3 passes and 4 fails.
  for (size_t i = 0; i < triangles.size() && _problem.empty(); ++i) {
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= _vertices.size()) {
      _problem = fmt::format("triangle index {} at {} names no vertex (there are {})", triangles[i],
                             i, _vertices.size());
    }
  }
  // A failed call also drops the triangles held before, and still counts as a change so that the
  // renderer does not keep the old ones.
  _triangles = _problem.empty() ? std::move(triangles) : std::vector<int>();
  Changed();
  return _problem.empty();
}

void Mesh::SetColors(std::vector<Color> colors) {
  _colors = std::move(colors);
  Changed();
}

bool Mesh::SetBoneWeights(std::vector<glm::ivec4> joints, std::vector<Vec4> weights) {
  _problem.clear();
  if (joints.size() != _vertices.size() || weights.size() != _vertices.size()) {
    _problem = fmt::format("{} joint and {} weight entries for {} vertices", joints.size(),
                           weights.size(), _vertices.size());
  }
  for (size_t i = 0; i < joints.size() && _problem.empty(); ++i) {
    if (glm::any(glm::lessThan(joints[i], glm::ivec4(0)))) {
      _problem = fmt::format("vertex {} names a negative joint", i);
    }
  }
  // Both lists go together: HasBoneWeights() looks only at the joints.
  if (!_problem.empty()) {
    joints.clear();
    weights.clear();
  }
  for (Vec4& w : weights) {
    // Negative weights become 0 before the sum is taken: (2, -1, 2, 0) turns into (2, 0, 2, 0),
    // sums to 4 and ends as (0.5, 0, 0.5, 0). A sum near zero cannot be divided by, so the first
    // of the four joint slots then gets the full weight.
    w = glm::max(w, Vec4(0));
    float sum = w.x + w.y + w.z + w.w;
    w = sum > 1e-8f ? w / sum : Vec4(1, 0, 0, 0);
  }
  _joints = std::move(joints);
  _weights = std::move(weights);
  Changed();
  return _problem.empty();
}

bool Mesh::SetSubMeshes(std::vector<SubMesh> subMeshes) {
  _problem.clear();
  auto total = static_cast<int>(_triangles.size());
  for (size_t i = 0; i < subMeshes.size() && _problem.empty(); ++i) {
    const SubMesh& s = subMeshes[i];
    // With 12 indices, 6+6 passes, 6+9 runs past the end and 3+4 cuts a triangle. Runs may overlap
    // or leave gaps.
    if (s.firstIndex < 0 || s.indexCount < 0 || s.firstIndex % 3 != 0 || s.indexCount % 3 != 0 ||
        s.firstIndex + s.indexCount > total) {
      _problem = fmt::format("sub-mesh {} (indices {}+{}) does not lie on whole triangles of {}", i,
                             s.firstIndex, s.indexCount, total);
    }
  }
  _subMeshes = _problem.empty() ? std::move(subMeshes) : std::vector<SubMesh>();
  Changed();
  return _problem.empty();
}

// Counts every joint slot, even one whose weight is 0.
int Mesh::MaxJoint() const {
  int most = -1;
  for (const glm::ivec4& j : _joints) {
    most = std::max({most, j.x, j.y, j.z, j.w});
  }
  return most;
}

SubMesh Mesh::GetSubMesh(size_t index) const {
  if (_subMeshes.empty()) return {0, static_cast<int>(_triangles.size())};
  // An index past the end gives an empty run, which draws nothing.
  return index < _subMeshes.size() ? _subMeshes[index] : SubMesh{};
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> normals(_vertices.size(), Vec3(0));
  // Indices are used here without a range check, so the triangles must already have passed
  // SetTriangles(). Writing t + 2 on the left avoids the unsigned wrap that size() - 2 would have
  // on an empty list.
  for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
    auto a = static_cast<size_t>(_triangles[t]);
    auto b = static_cast<size_t>(_triangles[t + 1]);
    auto c = static_cast<size_t>(_triangles[t + 2]);
    // The cross product's length is twice the area: larger faces weigh more.
    Vec3 face = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vec3& n : normals) {
    float length = glm::length(n);
    // The length is also near zero when faces have no area or cancel each other out; dividing by
    // it would give unusable normals.
    n = length > 1e-12f ? n / length : Vec3(0);
  }
  _normals = std::move(normals);
  Changed();
}

void Mesh::RecalculateBounds() {
  if (_vertices.empty()) {
    _bounds = {};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box: x values of 5 and 7 give 5 to 7,
  // not 0 to 7.
  Vec3 lo = _vertices.front(), hi = _vertices.front();
  for (const Vec3& v : _vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  _bounds = Bounds::FromMinMax(lo, hi);
}

// Revision and problem text are not carried over; the copy starts its own.
std::shared_ptr<Mesh> Mesh::Clone() const {
  auto copy = std::make_shared<Mesh>();
  copy->SetAssetPath(AssetPath());
  copy->_vertices = _vertices;
  copy->_normals = _normals;
  copy->_uvs = _uvs;
  copy->_triangles = _triangles;
  copy->_colors = _colors;
  copy->_joints = _joints;
  copy->_weights = _weights;
  copy->_subMeshes = _subMeshes;
  copy->_bounds = _bounds;
  return copy;
}

void Mesh::OnLoaded() {
  // Must come first, as RecalculateNormals() trusts the indices. Rejected triangles leave an empty
  // list, and any normals then computed are zero.
  SetTriangles(std::move(_triangles));
  RecalculateBounds();
  if (_normals.size() != _vertices.size()) RecalculateNormals();
}

}  // namespace engine
