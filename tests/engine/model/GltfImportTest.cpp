#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

using engine::Vec3;
using engine::Vec4;

namespace model_test {
namespace {

class GltfImport : public ModelFixture {};

TEST_F(GltfImport, NodesBecomeObjectsBelowARootNamedAfterTheFile) {
  engine::GameObject* rig = Place(kTinyRig);
  ASSERT_NE(rig, nullptr) << LineWith("TinyRig");
  EXPECT_EQ(rig->Name(), "TinyRig");
  for (const char* path : {"Rig/Body", "Rig/Hips/Spine/Head/Hat", "Rig/Hips/Leg"}) {
    EXPECT_NE(Find(rig, path), nullptr) << path;
  }
  // The hat sits on the head bone, 0.7 above it, 2.2 above the ground.
  ExpectNear(Find(rig, "Rig/Hips/Spine/Head/Hat")->Position(), {0, 2.2f, 0});
  EXPECT_EQ(Errors(), 0);
}

TEST_F(GltfImport, TheModelIsMirroredIntoTheLeftHandedFrame) {
  engine::GameObject* rig = Place(kTinyRig);
  ASSERT_NE(rig, nullptr);
  // The leg bone runs from the hips to Blender's +x, the left of a model facing the front
  // view; facing +z here, its left is -x. Its tail lies 0.3 to that side, on the ground.
  engine::Transform* leg = Find(rig, "Rig/Hips/Leg");
  float length = std::sqrt(0.3f * 0.3f + 0.5f * 0.5f);
  ExpectNear(leg->TransformPoint({0, length, 0}), {-0.3f, 0, 0});
}

TEST_F(GltfImport, MeshesKeepColoursMaterialsAndTextures) {
  engine::GameObject* rig = Place(kTinyRig);
  ASSERT_NE(rig, nullptr);
  auto* body = Find(rig, "Rig/Body")->GetGameObject().GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_NE(body, nullptr);
  const engine::Mesh& mesh = *body->GetMesh();
  EXPECT_EQ(mesh.SubMeshCount(), 2u);
  ASSERT_EQ(body->MaterialCount(), 2u);
  EXPECT_EQ(body->SharedMaterial(0)->AssetPath(), std::string(kTinyRig) + "#material/Skin");
  // Linear 0.8 in the file is 0.906 as a designer writes it.
  EXPECT_NEAR(body->SharedMaterial(0)->color.r, 0.906f, 1e-3f);
  EXPECT_FALSE(mesh.HasColors());

  auto* hat =
      Find(rig, "Rig/Hips/Spine/Head/Hat")->GetGameObject().GetComponent<engine::MeshRenderer>();
  ASSERT_NE(hat, nullptr);
  // The hat's vertex colour is orange as painted (stored linear, 0.214 for half green).
  const engine::Mesh& felt = *hat->GetMesh();
  ASSERT_TRUE(felt.HasColors());
  for (const engine::Color& c : felt.Colors()) {
    EXPECT_NEAR(c.r, 1.0f, 1e-3f);
    EXPECT_NEAR(c.g, 0.5f, 4e-3f);
    EXPECT_NEAR(c.b, 0.0f, 1e-3f);
  }
  const std::string texture = hat->SharedMaterial(0)->mainTexture;
  EXPECT_EQ(texture, std::string(kTinyRig) + "#texture/0");
  engine::Texture* image = world->GetSystem<engine::RenderSystem>().Assets().LoadTexture(texture);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->Width(), 2);
  // The top row reads white, red.
  const auto& px = image->Pixels();
  EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.begin() + 8),
            (std::vector<uint8_t>{255, 255, 255, 255, 255, 0, 0, 255}));
}

TEST_F(GltfImport, TheSkinBindsEveryVertexWhereItStands) {
  engine::GameObject* rig = Place(kTinyRig);
  ASSERT_NE(rig, nullptr);
  auto* body = Find(rig, "Rig/Body")->GetGameObject().GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_EQ(body->bones.size(), 4u);
  std::vector<std::string> names;
  for (auto& bone : body->bones) names.push_back(bone->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Hips", "Spine", "Head", "Leg"}));
  const engine::Mesh& mesh = *body->GetMesh();
  ASSERT_TRUE(mesh.HasBoneWeights());
  body->RefreshJointMatrices();
  // In the rest pose, skinning leaves every vertex where the mesh has it.
  for (size_t v = 0; v < mesh.VertexCount(); ++v) {
    Vec4 p(0);
    for (int k = 0; k < 4; ++k) {
      p += mesh.Weights()[v][k] * (body->JointMatrices()[static_cast<size_t>(mesh.Joints()[v][k])] *
                                   Vec4(mesh.Vertices()[v], 1));
    }
    ExpectNear(Vec3(p), mesh.Vertices()[v]);
  }
}

TEST_F(GltfImport, AnimationsBecomeClipsWithQuaternionCurves) {
  engine::Model* model = LoadModel(kTinyRig);
  ASSERT_NE(model, nullptr);
  engine::AnimationClip* nod = model->FindClip("Nod");
  ASSERT_NE(nod, nullptr);
  EXPECT_NEAR(nod->Duration(), 1.0f, 1e-4f);  // 24 frames at 24 a second
  const engine::ClipCurve* spine = nullptr;
  for (const auto& c : nod->curves) {
    if (c.path == "Rig/Hips/Spine" && c.property == engine::ClipProperty::Quaternion) spine = &c;
    // Translations and scales that never move are left out.
    EXPECT_TRUE(c.DrivesRotation()) << c.path;
  }
  ASSERT_NE(spine, nullptr);
  // Half way, a quarter turn about x (the mirror keeps turns about x as they are).
  engine::Quat half = spine->SampleRotation(0.5f);
  EXPECT_NEAR(std::abs(glm::dot(half, glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)))), 1.0f,
              1e-4f);

  engine::AnimationClip* kick = model->FindClip("Kick");
  ASSERT_NE(kick, nullptr);
  bool legMoves = false;
  for (const auto& c : kick->curves) {
    legMoves |= c.path == "Rig/Hips/Leg" && c.property == engine::ClipProperty::Position;
  }
  EXPECT_TRUE(legMoves);
  // The file's extras: Kick plays once and marks its hit; Nod loops, as clips do by default.
  EXPECT_FALSE(kick->loop);
  ASSERT_NE(kick->FindMark("hit"), nullptr);
  EXPECT_FLOAT_EQ(kick->FindMark("hit")->time, 0.25f);
  EXPECT_TRUE(nod->loop);
  EXPECT_TRUE(nod->marks.empty());
  EXPECT_EQ(model->FindClip("Dance"), nullptr);
}

TEST_F(GltfImport, AModelIsCachedOncePerFileAndItsPartsByPath) {
  engine::Model* first = LoadModel(kTinyRig);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadModel("models/./fixtures/TinyRig.glb"), first);
  EXPECT_EQ(assets->Load<engine::AnimationClip>(std::string(kTinyRig) + "#Kick").Get(),
            first->FindClip("Kick"));
  EXPECT_NE(assets->Load<engine::Mesh>(std::string(kTinyRig) + "#mesh/Body").Get(), nullptr);
  EXPECT_FALSE(assets->LoadAsset(std::string(kTinyRig) + "#Dance"));
  EXPECT_NE(LineWith("has no part 'Dance' (it has: Kick, Nod"), "");
  // Two instances share the model's mesh but have bones of their own.
  auto* a = Place(kTinyRig);
  auto* b = Place(kTinyRig);
  auto* ra = Find(a, "Rig/Body")->GetGameObject().GetComponent<engine::SkinnedMeshRenderer>();
  auto* rb = Find(b, "Rig/Body")->GetGameObject().GetComponent<engine::SkinnedMeshRenderer>();
  EXPECT_EQ(ra->GetMesh(), rb->GetMesh());
  EXPECT_NE(ra->bones[0].Get(), rb->bones[0].Get());
}

struct BrokenCase {
  const char* name;
  const char* file;
  std::string bytes;
  const char* says;  // part of the one error
};

std::string Truncated(const std::string& bytes) {
  return bytes.substr(0, bytes.size() / 2);
}

class BrokenModel : public ModelFixture {};

TEST_F(BrokenModel, GivesOneErrorNamingTheFileAndWhatIsWrong) {
  const std::string good = ReadCommitted(kTinyRig);
  const BrokenCase cases[] = {
      {"truncated glb", "models/Cut.glb", Truncated(good), "models/Cut.glb"},
      {"not json", "models/Junk.gltf", "{ this is not json", "models/Junk.gltf"},
      {"empty", "models/Empty.glb", "", "not a readable glTF file"},
      {"accessor out of range", "models/Lost.gltf",
       R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 12,
          "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}],
          "bufferViews": [{"buffer": 0, "byteLength": 12}],
          "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}],
          "meshes": [{"name": "M", "primitives": [{"attributes": {"POSITION": 0}}]}],
          "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}]})",
       "reaches past the end of its buffer"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.file, c.bytes);
    int before = Errors();
    EXPECT_EQ(LoadModel(c.file), nullptr);
    EXPECT_EQ(Errors(), before + 1);
    std::string line = log->lines.empty() ? "" : log->lines.back().text;
    EXPECT_NE(line.find(c.file), std::string::npos) << line;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
  }
  // tinygltf's own words come along.
  EXPECT_NE(LineWith("models/Junk.gltf").find("parse error"), std::string::npos)
      << LineWith("Junk");
}

}  // namespace
}  // namespace model_test
