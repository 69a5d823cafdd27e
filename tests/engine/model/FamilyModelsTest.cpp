/*
 * Loads four human characters and the mosquito and checks the node paths, clips and parts listed
 * here. The human tests run once per character name, which gives both the file to load and the
 * first step of every path inside it. Two of them read the clips' curves directly, without playing
 * anything: one checks which bones Swat drives, the other that looping clips close without a jump.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModelFixture.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace model_test {
namespace {

// The committed characters, loaded the way the game loads them: the bones it attaches to
// and the clips its animation controllers name must all be there.
constexpr const char* kHumanClips[] = {"Idle",
                                       "Walk",
                                       "Run",
                                       "LookAround",
                                       "Swat",
                                       "Attack",
                                       "Fall",
                                       "GetUp",
                                       "Sleeping",
                                       "ReadingNewspaper",
                                       "ReadingBook",
                                       "LookingInWardrobe",
                                       "Cooking",
                                       "SittingOnToilet",
                                       "TakingShowerStanding",
                                       "Cleaning",
                                       "ShowerInJacquize",
                                       "SleepingOnSide",
                                       "EatingSoup"};

class FamilyModel : public ModelFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  // For "Wife" this is models/Wife.glb.
  std::string File() const { return std::string("models/") + GetParam() + ".glb"; }
  // The file's top node carries the same name as the file, so paths and curves start with it.
  std::string Rig() const { return GetParam(); }
};

TEST_P(FamilyModel, LoadsWithTheBonesAndClipsTheGameUses) {
  engine::GameObject* human = Place(File());
  ASSERT_NE(human, nullptr) << LineWith(GetParam());
  EXPECT_EQ(Errors(), 0);
  // Full paths check the hierarchy as well as the names: a bone hung under another parent fails
  // even if it exists.
  for (const char* bone :
       {"Hips/Spine/Chest/Neck/Head/Brow.L", "Hips/Spine/Chest/Back",
        "Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R", "Hips/UpperLeg.L/LowerLeg.L/Foot.L"}) {
    EXPECT_NE(Find(human, Rig() + "/" + bone), nullptr) << bone;
  }
  engine::Transform* body = Find(human, Rig() + "/Body");
  ASSERT_NE(body, nullptr);
  EXPECT_NE(body->GetGameObject().GetComponent<engine::SkinnedMeshRenderer>(), nullptr);
  engine::Model* model = LoadModel(File());
  for (const char* clip : kHumanClips) EXPECT_NE(model->FindClip(clip), nullptr) << clip;
}

TEST_P(FamilyModel, SwatMovesOnlyTheUpperBody) {
  engine::AnimationClip* swat = LoadModel(File())->FindClip("Swat");
  ASSERT_NE(swat, nullptr);
  std::string upper = Rig() + "/Hips/Spine";
  bool hand = false;
  for (const auto& c : swat->curves) {
    // rfind with start 0 can match only at the beginning, so this is a prefix test.
    // "Human/Hips/Spine/Chest" gives 0; a leg path such as "Human/Hips/UpperLeg.L" gives npos and
    // fails.
    EXPECT_EQ(c.path.rfind(upper, 0), 0u) << c.path;
    // Without this, a clip with no curves at all would pass the loop.
    hand |= c.path.ends_with("/Hand.R");
  }
  EXPECT_TRUE(hand);
}

TEST_P(FamilyModel, WalkAndRunEndOnTheirFirstPose) {
  engine::Model* model = LoadModel(File());
  for (const char* name : {"Walk", "Run", "Idle"}) {
    engine::AnimationClip* clip = model->FindClip(name);
    ASSERT_NE(clip, nullptr) << name;
    float end = clip->Duration();
    for (const auto& c : clip->curves) {
      if (c.DrivesRotation()) {
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped; a value of 1 means that both ends have the same pose.
        EXPECT_NEAR(std::abs(glm::dot(c.SampleRotation(0), c.SampleRotation(end))), 1.0f, 1e-4f)
            << name << " " << c.path;
      } else {
        // Other curves are compared by plain distance between the first and last sample.
        EXPECT_LT(glm::length(c.Sample(0) - c.Sample(end)), 1e-4f) << name << " " << c.path;
      }
    }
  }
}

// Each name needs its own file under models/, and it also serves as the test's name, so it must
// stay free of characters such as dots or slashes.
INSTANTIATE_TEST_SUITE_P(Family, FamilyModel,
                         ::testing::Values("Human", "Husband", "Wife", "Child"),
                         [](const auto& info) { return std::string(info.param); });

class MosquitoModel : public ModelFixture {};

TEST_F(MosquitoModel, LoadsWithItsTintableAbdomenAndClips) {
  engine::GameObject* mosquito = Place("models/Mosquito.glb");
  ASSERT_NE(mosquito, nullptr) << LineWith("Mosquito");
  EXPECT_EQ(Errors(), 0);
  for (const char* node : {"Mosquito/Body", "Mosquito/Abdomen", "Mosquito/Wings",
                           "Mosquito/Thorax/Head/Proboscis", "Mosquito/Thorax/Holder"}) {
    EXPECT_NE(Find(mosquito, node), nullptr) << node;
  }
  engine::Model* model = LoadModel("models/Mosquito.glb");
  for (const char* clip : {"Fly", "Hover", "Land", "Suck", "Hit"}) {
    EXPECT_NE(model->FindClip(clip), nullptr) << clip;
  }
  // The abdomen's material is looked up as a part of its own, under its kind and name; on failure
  // the message lists the parts that exist.
  EXPECT_NE(model->FindPart("material/Abdomen"), nullptr) << model->PartNames();
}

}  // namespace
}  // namespace model_test
