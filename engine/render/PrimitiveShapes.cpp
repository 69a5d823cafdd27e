#include "engine/render/PrimitiveShapes.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr int kSegments = 24;  // around the y axis
constexpr int kRings = 12;     // from pole to pole of a sphere

struct Builder {
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uvs;
  std::vector<int> triangles;

  int Add(Vec3 p, Vec3 n, Vec2 uv) {
    vertices.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<int>(vertices.size() - 1);
  }
  void Triangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }

  // A flat grid from `origin` spanning u and v with faces towards cross(u, v).
  void Grid(Vec3 origin, Vec3 u, Vec3 v, int divisions) {
    Vec3 n = glm::normalize(glm::cross(u, v));
    int first = static_cast<int>(vertices.size());
    int side = divisions + 1;
    for (int i = 0; i <= divisions; ++i) {
      for (int j = 0; j <= divisions; ++j) {
        float fu = static_cast<float>(i) / divisions, fv = static_cast<float>(j) / divisions;
        Add(origin + u * fu + v * fv, n, {fu, fv});
      }
    }
    for (int i = 0; i < divisions; ++i) {
      for (int j = 0; j < divisions; ++j) {
        int a = first + i * side + j, b = a + side, c = b + 1, d = a + 1;
        Triangle(a, b, c);
        Triangle(a, c, d);
      }
    }
  }

  // A surface of revolution around y from profile points (radius, height) listed bottom up,
  // each with its outward normal in the (radius, height) plane.
  void Lathe(const std::vector<Vec2>& profile, const std::vector<Vec2>& profileNormals) {
    int first = static_cast<int>(vertices.size());
    int rows = static_cast<int>(profile.size());
    int columns = kSegments + 1;  // the seam is doubled for its texture coordinates
    for (int i = 0; i < rows; ++i) {
      for (int j = 0; j < columns; ++j) {
        double angle = 2 * std::numbers::pi * j / kSegments;
        auto c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
        Vec2 p = profile[static_cast<size_t>(i)], n = profileNormals[static_cast<size_t>(i)];
        Add({p.x * c, p.y, p.x * s}, glm::normalize(Vec3(n.x * c, n.y, n.x * s)),
            {static_cast<float>(j) / kSegments, static_cast<float>(i) / (rows - 1)});
      }
    }
    for (int i = 0; i + 1 < rows; ++i) {
      bool bottomIsPoint = profile[static_cast<size_t>(i)].x == 0;
      bool topIsPoint = profile[static_cast<size_t>(i) + 1].x == 0;
      for (int j = 0; j < kSegments; ++j) {
        int a = first + i * columns + j, b = a + columns, c = b + 1, d = a + 1;
        if (!topIsPoint) Triangle(a, b, c);
        if (!bottomIsPoint) Triangle(a, c, d);
      }
    }
  }

  // A disc at height y facing up or down.
  void Cap(float radius, float y, bool up) {
    Vec3 n(0, up ? 1 : -1, 0);
    int centre = Add({0, y, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j <= kSegments; ++j) {
      double angle = 2 * std::numbers::pi * j / kSegments;
      auto c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
      Add({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int j = 0; j < kSegments; ++j) {
      int a = centre + 1 + j, b = a + 1;
      up ? Triangle(centre, b, a) : Triangle(centre, a, b);
    }
  }

  std::shared_ptr<Mesh> Build(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetAssetPath(std::string("builtin/") + name);
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
  }
};

// Points of a half circle of `radius` around (0, centreY), from angle `from` to `to`
// (radians, 0 pointing outwards, pi/2 up).
void Arc(float radius, float centreY, double from, double to, int steps, std::vector<Vec2>& points,
         std::vector<Vec2>& normals) {
  for (int k = 0; k <= steps; ++k) {
    double a = from + (to - from) * k / steps;
    Vec2 n(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
    // Exact zeros at the poles keep the lathe from making slivers there.
    if (std::abs(n.x) < 1e-6f) n.x = 0;
    points.push_back({radius * n.x, centreY + radius * n.y});
    normals.push_back(n);
  }
}

std::shared_ptr<Mesh> Cube() {
  Builder b;
  const Vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      Vec3 n = axes[axis] * sign;
      Vec3 u = axes[(axis + 1) % 3];
      Vec3 v = glm::cross(n, u);
      b.Grid(n * 0.5f - u * 0.5f - v * 0.5f, u, v, 1);
    }
  }
  return b.Build("Cube");
}

std::shared_ptr<Mesh> Sphere() {
  Builder b;
  std::vector<Vec2> points, normals;
  Arc(0.5f, 0, -std::numbers::pi / 2, std::numbers::pi / 2, kRings, points, normals);
  b.Lathe(points, normals);
  return b.Build("Sphere");
}

std::shared_ptr<Mesh> Capsule() {
  Builder b;
  std::vector<Vec2> points, normals;
  Arc(0.5f, -0.5f, -std::numbers::pi / 2, 0, kRings / 2, points, normals);
  Arc(0.5f, 0.5f, 0, std::numbers::pi / 2, kRings / 2, points, normals);
  b.Lathe(points, normals);
  return b.Build("Capsule");
}

std::shared_ptr<Mesh> Cylinder() {
  Builder b;
  b.Lathe({{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}});
  b.Cap(0.5f, 1, true);
  b.Cap(0.5f, -1, false);
  return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Cone() {
  Builder b;
  // The side's normal leans up by the slope of a cone as tall as twice its radius.
  Vec2 n = glm::normalize(Vec2(1, 0.5f));
  b.Lathe({{0.5f, 0}, {0, 1}}, {n, n});
  b.Cap(0.5f, 0, false);
  return b.Build("Cone");
}

}  // namespace

std::shared_ptr<Mesh> BuildPrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return Cube();
    case PrimitiveType::Sphere:
      return Sphere();
    case PrimitiveType::Capsule:
      return Capsule();
    case PrimitiveType::Cylinder:
      return Cylinder();
    case PrimitiveType::Cone:
      return Cone();
    case PrimitiveType::Plane: {
      Builder b;
      b.Grid({-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, 10);
      return b.Build("Plane");
    }
    case PrimitiveType::Quad: {
      Builder b;
      b.Grid({-0.5f, -0.5f, 0}, {0, 1, 0}, {1, 0, 0}, 1);
      return b.Build("Quad");
    }
    case PrimitiveType::None:
      break;
  }
  return std::make_shared<Mesh>();
}

}  // namespace engine
