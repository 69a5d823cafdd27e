/*
 * Checks mesh data from several sides: computed normals and bounds, refusal of bad triangle lists,
 * reading from JSON, the built-in shapes, and how mesh filters share them. Most tests fill a Mesh
 * by hand and compare it with geometry worked out separately. The shape tests run over every
 * listed primitive and rely on winding, where the cross product of a triangle's edges gives its
 * outward side.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PrimitiveMeshCache.h"
#include "engine/render/PrimitiveShapes.h"
#include "support/VectorExpect.h"

using engine::Mesh;
using engine::PrimitiveType;
using engine::Vec3;

namespace {

using testing_support::ExpectNear;

TEST(Mesh, RecalculatedNormalsAverageTheFacesByArea) {
  Mesh mesh;
  // A view-cone fan seen from above: two triangles sharing the eye and one edge.
  mesh.SetVertices({{0, 0, 0}, {-1, 0, 1}, {0, 0, 1}, {1, 0, 1}});
  // Both triangles wind so that (b - a) x (c - a) points along +y; for the first, (-1, 0, 1) x (0,
  // 0, 1) = (0, 1, 0).
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 0, 2, 3}));
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.Normals().size(), 4u);
  for (const Vec3& n : mesh.Normals()) ExpectNear(n, {0, 1, 0});

  // A roof: a small face leaning one way and a large one the other; the shared edge leans
  // towards the large face.
  mesh.Clear();
  // The cross products are (-1, -1, 0) and (4, -4, 0), whose lengths are in the ratio of the
  // areas. Their sum (3, -5, 0) leans to the large face, with cosines of about 0.97 and 0.24.
  // Equal weights would give (0, -1, 0), which favours neither.
  mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {-1, 1, 0}, {4, 4, 0}, {5, 9, 9}});
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 0, 3, 1}));
  mesh.RecalculateNormals();
  Vec3 small = glm::normalize(glm::cross(Vec3(0, 0, 1), Vec3(-1, 1, 0)));
  Vec3 large = glm::normalize(glm::cross(Vec3(4, 4, 0), Vec3(0, 0, 1)));
  ExpectNear(mesh.Normals()[2], small);
  ExpectNear(mesh.Normals()[3], large);
  Vec3 shared = mesh.Normals()[0];
  EXPECT_GT(glm::dot(shared, large), glm::dot(shared, small));
  // A zero sum has to stay zero; normalizing it would divide by zero and give NaN.
  ExpectNear(mesh.Normals()[4], {0, 0, 0});  // used by no triangle
}

TEST(Mesh, BoundsFollowTheVertices) {
  Mesh mesh;
  uint64_t before = mesh.Revision();
  mesh.SetVertices({{-1, 2, 0}, {3, -2, 1}, {0, 0, 5}});
  // The revision must grow on a change, so that a holder of derived data can tell that it is out
  // of date.
  EXPECT_GT(mesh.Revision(), before);
  // Each axis is taken on its own: the corner (-1, -2, 0) is not itself one of the vertices.
  EXPECT_EQ(mesh.GetBounds().Min(), Vec3(-1, -2, 0));
  EXPECT_EQ(mesh.GetBounds().Max(), Vec3(3, 2, 5));
  mesh.Clear();
  EXPECT_EQ(mesh.GetBounds().Size(), Vec3(0));
}

TEST(Mesh, BadTrianglesAreRefused) {
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_FALSE(mesh.SetTriangles({0, 1}));
  EXPECT_NE(mesh.Problem().find("multiple of three"), std::string::npos);
  // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
  EXPECT_NE(mesh.Problem().find("index 3"), std::string::npos);
  EXPECT_EQ(mesh.TriangleCount(), 0u);
  EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}));
  // A successful call clears the problem left by the refused ones.
  EXPECT_TRUE(mesh.Problem().empty());
}

// Errors of a data read, for the tests that read assets from JSON.
class Errors : public engine::FieldContext {
 public:
  std::vector<std::string> lines;
  void Error(const std::string& pointer, const std::string& message) override {
    lines.push_back(pointer + ": " + message);
  }
};

// Does what a loader does: finds each key's field by reflection, lets it read its value, then
// calls OnLoaded once. An unknown key fails the ASSERT and returns early, so OnLoaded is not
// reached.
void Read(engine::Asset& asset, const engine::Json& j, Errors& errors) {
  for (auto& [key, value] : j.items()) {
    const engine::FieldInfo* field = asset.GetType().FindField(key);
    ASSERT_NE(field, nullptr) << key;
    field->read(static_cast<engine::Object*>(&asset), value, errors, "/" + key);
  }
  // Must follow the last field, because indices can be checked only when the vertices are known,
  // and the data may name the triangles first.
  asset.OnLoaded();
}

TEST(Mesh, LoadsFromDataAndChecksItsTriangles) {
  Errors errors;
  Mesh quad;
  Read(quad, engine::Json::parse(R"({"triangles": [0, 1, 2, 0, 2, 3],
      "vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 1], [1, 0, 0]]})"),
       errors);
  EXPECT_TRUE(errors.lines.empty());
  EXPECT_EQ(quad.TriangleCount(), 2u);
  // The first face is (0, 0, 1) x (1, 0, 1) = (0, 1, 0), so the flat quad faces up.
  ExpectNear(quad.Normals()[2], {0, 1, 0});  // normals made when the data has none
  EXPECT_EQ(quad.GetBounds().Max(), Vec3(1, 0, 1));

  Mesh broken;
  Read(broken, engine::Json::parse(R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 7]})"), errors);
  // Index 7 with one vertex must cost the mesh its triangles, not leave some that point past the
  // end.
  EXPECT_EQ(broken.TriangleCount(), 0u);
  EXPECT_NE(broken.Problem().find("index 7"), std::string::npos);
}

class Primitive : public testing::TestWithParam<PrimitiveType> {};

TEST_P(Primitive, FacesPointOutwardsAndNormalsAreUnit) {
  auto mesh = engine::BuildPrimitive(GetParam());
  ASSERT_GT(mesh->TriangleCount(), 0u);
  ASSERT_EQ(mesh->Normals().size(), mesh->VertexCount());
  ASSERT_EQ(mesh->UVs().size(), mesh->VertexCount());
  Vec3 centre = mesh->GetBounds().center;
  const auto& v = mesh->Vertices();
  const auto& t = mesh->Triangles();
  for (size_t i = 0; i < t.size(); i += 3) {
    Vec3 a = v[static_cast<size_t>(t[i])], b = v[static_cast<size_t>(t[i + 1])],
         c = v[static_cast<size_t>(t[i + 2])];
    Vec3 face = glm::cross(b - a, c - a);
    // A triangle without area has no direction, so the facing checks below would mean nothing for
    // it.
    ASSERT_GT(glm::length(face), 1e-8f) << "degenerate triangle " << i / 3;
    // For a closed convex shape, the way from the centre of its bounds to a triangle's middle
    // points outwards.
    Vec3 outwards = (a + b + c) / 3.0f - centre;
    // In a flat shape that vector lies within the surface and says nothing about facing, so the
    // expected side is given: up for the plane, -z for the quad.
    if (GetParam() == PrimitiveType::Plane || GetParam() == PrimitiveType::Quad) {
      outwards = GetParam() == PrimitiveType::Plane ? Vec3(0, 1, 0) : Vec3(0, 0, -1);
    }
    EXPECT_GT(glm::dot(face, outwards), 0) << "triangle " << i / 3 << " faces inwards";
    // The stored normals agree with the winding.
    EXPECT_GT(glm::dot(face, mesh->Normals()[static_cast<size_t>(t[i])]), 0);
  }
  for (const Vec3& n : mesh->Normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitive,
    testing::Values(PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                    PrimitiveType::Cylinder, PrimitiveType::Plane, PrimitiveType::Quad,
                    PrimitiveType::Cone),
    [](const auto& info) {
      return *engine::DescribeEnum(&info.param).NameOf(static_cast<long long>(info.param));
    });

TEST(Primitive, SizesAreTheUsualOnes) {
  struct Case {
    PrimitiveType type;
    Vec3 size;
  };
  for (Case c : {Case{PrimitiveType::Cube, {1, 1, 1}}, Case{PrimitiveType::Sphere, {1, 1, 1}},
                 Case{PrimitiveType::Capsule, {1, 2, 1}}, Case{PrimitiveType::Cylinder, {1, 2, 1}},
                 Case{PrimitiveType::Plane, {10, 0, 10}}, Case{PrimitiveType::Quad, {1, 1, 0}},
                 Case{PrimitiveType::Cone, {1, 1, 1}}}) {
    ExpectNear(engine::BuildPrimitive(c.type)->GetBounds().Size(), c.size);
  }
}

TEST(MeshFilter, SharesBuiltInShapesAndCopiesThemBeforeAChange) {
  engine::World w(engine::WorldOptions{.echoLogToStderr = false});
  auto* a = w.CreateObject("A")->AddComponent<engine::MeshFilter>();
  auto* b = w.CreateObject("B")->AddComponent<engine::MeshFilter>();
  EXPECT_EQ(a->SharedMesh(), nullptr);
  a->primitive = b->primitive = PrimitiveType::Cube;
  EXPECT_EQ(a->SharedMesh(), b->SharedMesh());
  const Mesh* cube = a->SharedMesh();

  // Asking for a mesh to change gives this filter its own copy; the other filter and the built-in
  // cube must not see the edit.
  Mesh& own = a->MutableMesh();
  own.SetVertices({{0, 0, 0}});
  EXPECT_EQ(a->SharedMesh(), &own);
  EXPECT_EQ(b->SharedMesh(), cube);
  // Six faces with four corners each, and not 8 shared corners, as each face needs its own
  // normals. The count also shows that the shared mesh was left alone.
  EXPECT_EQ(cube->VertexCount(), 24u);

  // A mesh made at run time, as a view cone is.
  auto view = std::make_shared<Mesh>();
  view->SetAssetPath("View Mesh");
  b->SetMesh(view);
  // The filter still has its primitive set to Cube, so an assigned mesh takes precedence over it.
  EXPECT_EQ(b->SharedMesh(), view.get());
}

}  // namespace
