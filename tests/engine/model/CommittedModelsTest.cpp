/*
 * Imports each committed model, checks that the listed bones and clips are there, and plays every
 * listed clip through an animator controller built in code. The rest pose is captured before an
 * animator exists, and each clip has to move the skin's joint matrices away from it. A model whose
 * file is absent is skipped, not failed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ModelFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace model_test {
namespace {

// The game's own models, as the pipeline committed them.
struct Committed {
  const char* file;
  std::vector<const char*> clips;
  std::vector<const char*> bones;  // that the game attaches to or animates
};

const Committed kMosquito{"models/Mosquito.glb",
                          {"Fly", "Hover", "Land", "Suck", "Hit"},
                          {"Head", "Proboscis", "Wing.L", "Wing.R", "Abdomen"}};
const Committed kHuman{
    "models/Human.glb",
    {"Idle", "Walk", "Run", "LookAround", "Swat", "Attack", "Fall", "GetUp", "Sleeping",
     "ReadingNewspaper", "ReadingBook", "LookingInWardrobe", "Cooking", "SittingOnToilet",
     "TakingShowerStanding", "Cleaning", "ShowerInJacquize", "SleepingOnSide", "EatingSoup"},
    {"Hips", "Spine", "Chest", "Head", "Hand.L", "Hand.R", "Back"}};

class CommittedModel : public ModelFixture, public ::testing::WithParamInterface<Committed> {};

// Every transform below `root` by name.
engine::Transform* Named(engine::Transform& root, const std::string& name) {
  // Depth first, the root included; the first match wins if a name occurs twice, and null means
  // there is none.
  if (root.Name() == name) return &root;
  for (engine::Transform* c : root.Children()) {
    if (engine::Transform* found = Named(*c, name)) return found;
  }
  return nullptr;
}

TEST_P(CommittedModel, ImportsWithItsClipsAndBonesAndEveryClipPlays) {
  const Committed& m = GetParam();
  // Skipping ends the test here, so nothing below runs without a file.
  if (!std::filesystem::exists(root / m.file)) GTEST_SKIP() << m.file << " is not made yet";
  engine::Model* model = LoadModel(m.file);
  ASSERT_NE(model, nullptr) << LineWith(m.file);
  engine::GameObject* instance = engine::Instantiate(*model);
  for (const char* bone : m.bones) {
    EXPECT_NE(Named(instance->GetTransform(), bone), nullptr) << bone;
  }
  auto skinned = world->FindObjectsOfType<engine::SkinnedMeshRenderer>();
  ASSERT_FALSE(skinned.empty());

  // Each clip, played on its own, bends the body away from its rest pose and logs nothing.
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->SetAssetPath("every clip");
  engine::AnimatorLayer layer;
  for (const char* clip : m.clips) {
    engine::AnimationClip* c = model->FindClip(clip);
    ASSERT_NE(c, nullptr) << clip;
    EXPECT_GT(c->Duration(), 0.0f) << clip;
    engine::AnimatorState state;
    state.name = clip;
    state.clip = c;
    // The layer takes a copy of the state, and the controller later a copy of the layer, so each
    // is filled in completely before it is pushed.
    layer.states.push_back(state);
  }
  controller->layers.push_back(layer);
  // Compiled once every state is in place; Problems() is read after that.
  controller->Compile();
  EXPECT_TRUE(controller->Problems().empty());
  world->RunFrame(0.05);
  // A copy, not a reference, because the renderer's matrices change as the clips play. One frame
  // has run so that they are up to date.
  const std::vector<engine::Mat4> rest = skinned.front()->JointMatrices();
  auto* animator = instance->AddComponent<engine::Animator>();
  animator->SetController(controller);
  for (const char* clip : m.clips) {
    SCOPED_TRACE(clip);
    animator->Play(clip, 0, 0.3f);
    world->RunFrame(0.05);
    EXPECT_EQ(animator->CurrentStateName(0), clip);
    const auto& now = skinned.front()->JointMatrices();
    float most = 0;
    for (size_t j = 0; j < now.size() && j < rest.size(); ++j) {
      // Keeps the largest distance between matching matrix columns over all joints. One joint that
      // moves is enough: a column shifted by 0.01 passes the 0.001 limit, while a clip that drives
      // nothing stays at 0.
      for (int c = 0; c < 4; ++c) most = std::max(most, glm::length(now[j][c] - rest[j][c]));
    }
    EXPECT_GT(most, 1e-3f);
  }
  EXPECT_EQ(Errors(), 0) << (log->lines.empty() ? "" : log->lines.front().text);
}

INSTANTIATE_TEST_SUITE_P(Game, CommittedModel, ::testing::Values(kMosquito, kHuman),
                         [](const auto& info) {
                           // Names each case after its file, so "models/Human.glb" shows up as
                           // "Human".
                           return std::filesystem::path(info.param.file).stem().string();
                         });

}  // namespace
}  // namespace model_test
