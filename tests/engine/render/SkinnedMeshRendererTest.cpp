#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/LogCapture.h"
#include "support/VectorExpect.h"

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

// A model at x = 5 with a skinned body and two bones: Root at the model's origin and Arm one
// unit above it. Vertex 0 sits on Root, vertex 1 two units up on Arm, vertex 2 there too but
// shared half and half.
struct SkinnedArm {
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
  engine::GameObject* model = world.CreateObject("Model");
  engine::Transform* root = &world.CreateObject("Root", &model->GetTransform())->GetTransform();
  engine::Transform* arm = &world.CreateObject("Arm", root)->GetTransform();
  engine::SkinnedMeshRenderer* body = nullptr;

  SkinnedArm() {
    model->GetTransform().SetPosition({5, 0, 0});
    arm->SetLocalPosition({0, 1, 0});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 2, 0}, {0, 2, 0}});
    mesh->SetTriangles({0, 1, 2});
    EXPECT_TRUE(mesh->SetBoneWeights({{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}},
                                     {{1, 0, 0, 0}, {1, 0, 0, 0}, {2, 2, 0, 0}}));
    auto skin = std::make_shared<engine::Skin>();
    skin->inverseBindMatrices = {Mat4(1), glm::translate(Mat4(1), Vec3(0, -1, 0))};
    body = world.CreateObject("Body", &model->GetTransform())
               ->AddComponent<engine::SkinnedMeshRenderer>();
    body->SetMesh(mesh);
    body->SetSkin(skin);
    body->bones = {root, arm};
  }

  // Where a vertex lands in the renderer's space, blended as a vertex shader would.
  Vec3 Skinned(size_t v) const {
    const engine::Mesh& m = *body->GetMesh();
    Vec4 sum(0);
    for (int k = 0; k < 4; ++k) {
      const Mat4& joint = body->JointMatrices()[static_cast<size_t>(m.Joints()[v][k])];
      sum += m.Weights()[v][k] * (joint * Vec4(m.Vertices()[v], 1));
    }
    return Vec3(sum);
  }
};

using testing_support::ExpectNear;

TEST(SkinnedMeshRenderer, InBindPoseEveryVertexStaysPut) {
  SkinnedArm s;
  s.body->RefreshJointMatrices();
  ExpectNear(s.Skinned(0), {0, 0, 0});
  ExpectNear(s.Skinned(1), {0, 2, 0});
  ExpectNear(s.Skinned(2), {0, 2, 0});
}

TEST(SkinnedMeshRenderer, ABoneTurnedAQuarterCarriesItsVerticesAroundItsPivot) {
  SkinnedArm s;
  // A quarter turn about z takes the arm's up to -x.
  s.arm->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
  s.world.RunFrame(0.1);  // refreshed after LateUpdate
  ExpectNear(s.Skinned(0), {0, 0, 0});
  ExpectNear(s.Skinned(1), {-1, 1, 0});
  // Weights 2 and 2 count half each: halfway between staying and turning.
  ExpectNear(s.Skinned(2), {-0.5f, 1.5f, 0});
  // The box follows the bent arm, in world space.
  ExpectNear(s.body->WorldBounds().Min(), {4, 0, 0});
  ExpectNear(s.body->WorldBounds().Max(), {5, 2, 0});
}

TEST(SkinnedMeshRenderer, MatricesAreInTheRenderersOwnSpace) {
  SkinnedArm s;
  // Moving the renderer's object with its bones changes nothing in its own space.
  s.body->GetTransform().SetLocalPosition({0, 0, 3});
  s.root->SetLocalPosition({0, 0, 3});
  s.body->RefreshJointMatrices();
  ExpectNear(s.Skinned(1), {0, 2, 0});
  ExpectNear(s.body->WorldBounds().center, {5, 1, 3});
}

TEST(SkinnedMeshRenderer, ADestroyedBoneKeepsItsLastMatrix) {
  SkinnedArm s;
  s.arm->SetLocalPosition({0, 2, 0});
  s.body->RefreshJointMatrices();
  s.world.Destroy(&s.arm->GetGameObject());
  s.world.RunFrame(0.1);
  EXPECT_FALSE(s.body->bones[1]);
  ExpectNear(s.Skinned(1), {0, 3, 0});
}

TEST(Mesh, BoneWeightsMustMatchTheVertices) {
  engine::Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}});
  EXPECT_FALSE(mesh.SetBoneWeights({{0, 0, 0, 0}}, {{1, 0, 0, 0}}));
  EXPECT_NE(mesh.Problem().find("2 vertices"), std::string::npos) << mesh.Problem();
  EXPECT_FALSE(mesh.HasBoneWeights());
  EXPECT_FALSE(mesh.SetBoneWeights({{0, 0, 0, 0}, {-1, 0, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}));
  // No weight at all follows the first joint.
  EXPECT_TRUE(mesh.SetBoneWeights({{3, 0, 0, 0}, {2, 1, 0, 0}}, {{0, 0, 0, 0}, {3, 1, 0, 0}}));
  EXPECT_EQ(mesh.Weights()[0], Vec4(1, 0, 0, 0));
  EXPECT_EQ(mesh.Weights()[1], Vec4(0.75f, 0.25f, 0, 0));
  EXPECT_EQ(mesh.MaxJoint(), 3);
}

TEST(Mesh, SubMeshesCoverWholeTriangles) {
  engine::Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh.SetTriangles({0, 1, 2, 0, 2, 1});
  EXPECT_EQ(mesh.SubMeshCount(), 1u);
  EXPECT_EQ(mesh.GetSubMesh(0), (engine::SubMesh{0, 6}));
  EXPECT_FALSE(mesh.SetSubMeshes({{0, 3}, {3, 6}}));
  EXPECT_FALSE(mesh.SetSubMeshes({{1, 3}}));
  EXPECT_TRUE(mesh.SetSubMeshes({{0, 3}, {3, 3}}));
  EXPECT_EQ(mesh.SubMeshCount(), 2u);
  EXPECT_EQ(mesh.GetSubMesh(1), (engine::SubMesh{3, 3}));
  EXPECT_EQ(mesh.Clone()->GetSubMesh(1), (engine::SubMesh{3, 3}));
}

}  // namespace
