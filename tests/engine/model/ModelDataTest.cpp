#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "engine/anim/Animator.h"
#include "engine/data/Template.h"

using engine::Vec3;

namespace model_test {

// Counts the kicks an animation event reports.
class KickCounter : public engine::Component {
  SKEETER_TYPE(KickCounter, engine::Component)
 public:
  std::vector<float> at;  // the frame count of each
  void Landed() { at.push_back(static_cast<float>(GetWorld().GetTime().FrameCount())); }
};
SKEETER_REGISTER(KickCounter) {
  t.Method("Landed", &KickCounter::Landed);
}

namespace {

class ModelData : public ModelFixture {
 protected:
  // A template placing the tiny rig with an animator: Nod and Kick blended on "xSpeed" below,
  // an upper-body layer that nods only the spine.
  void WriteAnimatedRig(const std::string& upperMask) {
    Write("data/rig.json", R"({"type": "AnimatorController",
      "parameters": [{"name": "xSpeed", "kind": "Float"}],
      "layers": [
        {"name": "Base", "states": [{"name": "Locomotion", "blendParameter": "xSpeed",
          "motions": [{"clip": "models/fixtures/TinyRig.glb#Kick", "threshold": 0},
                      {"clip": "models/fixtures/TinyRig.glb#Nod", "threshold": 1}]}]},
        {"name": "UpperBody", "mask": [")" +
                               upperMask + R"("],
         "states": [{"name": "Nod", "clip": "models/fixtures/TinyRig.glb#Nod"}]}]})");
    Write("templates/dad.json", R"({"name": "Dad", "model": "models/fixtures/TinyRig.glb",
      "components": [{"type": "Animator", "controller": "data/rig.json"}],
      "overrides": {"Rig/Hips/Spine/Head/Hat": {"active": false}}})");
  }
};

TEST_F(ModelData, ATemplateCanBeAnAnimatedModelInstance) {
  WriteAnimatedRig("Rig/Hips/Spine");
  auto dad = assets->Load<engine::Template>("templates/dad.json");
  ASSERT_TRUE(dad);
  engine::GameObject* a = engine::Instantiate(*dad);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Name(), "Dad");
  EXPECT_FALSE(Find(a, "Rig/Hips/Spine/Head/Hat")->GetGameObject().ActiveSelf());
  auto* animator = a->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  engine::Transform* spine = Find(a, "Rig/Hips/Spine");
  engine::Transform* leg = Find(a, "Rig/Hips/Leg");
  engine::Quat legRest = leg->LocalRotation();
  animator->SetFloat("xSpeed", 1);  // nodding below as well: the leg stays at rest
  for (int i = 0; i < 5; ++i) world->RunFrame(0.1);
  // Half way through the nod the spine has turned a quarter about x.
  float angle = glm::degrees(glm::angle(spine->LocalRotation()));
  EXPECT_NEAR(angle, 90, 0.5f);
  EXPECT_NEAR(std::abs(glm::dot(leg->LocalRotation(), legRest)), 1.0f, 1e-4f);
  EXPECT_EQ(Errors(), 0) << (log->lines.empty() ? "" : log->lines.front().text);
}

// glTF nodes have no layer: a model's nodes take the instance's own layer, or else the layer of
// the object they are placed under, so culling and physics masks treat the model as its owner.
TEST_F(ModelData, AModelsNodesTakeTheLayerTheyArePlacedOn) {
  Write("templates/pet.json", R"({"name": "Pet", "layer": 9, "children": [
    {"name": "Body", "model": "models/fixtures/TinyRig.glb"},
    {"name": "Own", "model": "models/fixtures/TinyRig.glb", "layer": 3}]})");
  auto pet = assets->Load<engine::Template>("templates/pet.json");
  ASSERT_TRUE(pet);
  engine::GameObject* a = engine::Instantiate(*pet);
  ASSERT_NE(a, nullptr);
  for (const char* path : {"Body", "Body/Rig/Hips", "Body/Rig/Hips/Spine/Head/Hat"}) {
    EXPECT_EQ(Find(a, path)->GetGameObject().Layer(), 9) << path;
  }
  EXPECT_EQ(Find(a, "Own/Rig/Hips/Leg")->GetGameObject().Layer(), 3);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ModelData, AMaskThatNamesNoBoneMovesNothing) {
  WriteAnimatedRig("Rig/Tail");
  auto dad = assets->Load<engine::Template>("templates/dad.json");
  engine::GameObject* a = engine::Instantiate(*dad);
  auto* animator = a->GetComponent<engine::Animator>();
  animator->SetFloat("xSpeed", 0);  // kicking below; the upper layer's nod is masked away
  for (int i = 0; i < 5; ++i) world->RunFrame(0.1);
  EXPECT_NEAR(glm::degrees(glm::angle(Find(a, "Rig/Hips/Spine")->LocalRotation())), 0, 0.5f);
}

TEST_F(ModelData, AStateCallsAMethodAtItsClipsMark) {
  Write("data/kick.json", R"({"type": "AnimatorController", "layers": [{"name": "Base",
    "states": [{"name": "Kick", "clip": "models/fixtures/TinyRig.glb#Kick",
                "events": [{"mark": "hit", "function": "Landed"}]}]}]})");
  Write("templates/kicker.json", R"({"name": "Kicker", "model": "models/fixtures/TinyRig.glb",
    "components": [{"type": "Animator", "controller": "data/kick.json"}, {"type": "KickCounter"}]})");
  auto kicker = assets->Load<engine::Template>("templates/kicker.json");
  ASSERT_TRUE(kicker);
  engine::GameObject* k = engine::Instantiate(*kicker);
  auto* counter = k->GetComponent<KickCounter>();
  ASSERT_NE(counter, nullptr);
  // Frames of 0.1 s: the hit at 0.25 s falls in the third; the clip plays once, so one hit.
  for (int i = 0; i < 12; ++i) world->RunFrame(0.1);
  ASSERT_EQ(counter->at.size(), 1u);
  EXPECT_EQ(counter->at[0], 3);
  EXPECT_EQ(Errors(), 0) << (log->lines.empty() ? "" : log->lines.front().text);
}

TEST_F(ModelData, AnEventAtAMarkTheClipLacksIsAProblem) {
  Write("data/swing.json", R"({"type": "AnimatorController", "layers": [{"name": "Base",
    "states": [{"name": "Kick", "clip": "models/fixtures/TinyRig.glb#Kick",
                "events": [{"mark": "swing", "function": "Landed"}]}]}]})");
  auto c = assets->Load<engine::AnimatorController>("data/swing.json");
  ASSERT_TRUE(c);
  ASSERT_EQ(c->Problems().size(), 1u);
  EXPECT_NE(c->Problems()[0].find("its clip has no mark 'swing' for 'Landed'"), std::string::npos)
      << c->Problems()[0];
}

TEST_F(ModelData, AModelNamedAsATemplateOrTheOtherWayRoundIsAnError) {
  Write("templates/wrong.json", R"({"name": "A", "template": "models/fixtures/TinyRig.glb"})");
  Write("templates/wronger.json", R"({"name": "B", "model": "templates/wrong.json"})");
  assets->Load<engine::Template>("templates/wronger.json");
  EXPECT_NE(LineWith("templates/wrong.json: /template: 'models/fixtures/TinyRig.glb' is a model; "
                     "give it as \"model\""),
            "");
  EXPECT_NE(LineWith("is an object template, not a model; give it as \"template\""), "");
}

}  // namespace
}  // namespace model_test
