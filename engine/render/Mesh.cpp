#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include "engine/core/Field.h"

namespace engine {

namespace {

// A list field of the mesh read and written through its methods.
template <class V>
FieldInfo ListField(std::string name, const std::vector<V>& (Mesh::*get)() const,
                    void (Mesh::*set)(std::vector<V>)) {
  FieldInfo f;
  f.name = std::move(name);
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
  for (size_t i = 0; i < triangles.size() && _problem.empty(); ++i) {
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= _vertices.size()) {
      _problem = fmt::format("triangle index {} at {} names no vertex (there are {})", triangles[i],
                             i, _vertices.size());
    }
  }
  _triangles = _problem.empty() ? std::move(triangles) : std::vector<int>();
  Changed();
  return _problem.empty();
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> normals(_vertices.size(), Vec3(0));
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
  Vec3 lo = _vertices.front(), hi = _vertices.front();
  for (const Vec3& v : _vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  _bounds = Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::Clone() const {
  auto copy = std::make_shared<Mesh>();
  copy->SetAssetPath(AssetPath());
  copy->_vertices = _vertices;
  copy->_normals = _normals;
  copy->_uvs = _uvs;
  copy->_triangles = _triangles;
  copy->_bounds = _bounds;
  return copy;
}

void Mesh::OnLoaded() {
  SetTriangles(std::move(_triangles));
  RecalculateBounds();
  if (_normals.size() != _vertices.size()) RecalculateNormals();
}

}  // namespace engine
