/*
 * Builds each family member's body from its JSON template and checks that its animator, blood
 * points, props, weapons, skin and voice lines fit together. SetUp loads and instantiates the
 * template and runs one frame; the tests then set animator parameters, let the world run and read
 * back states or bone positions. The test parameter is the family name, which picks the template
 * file, the model's bone path and the voice clips, so all three must use the same spelling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/render/Material.h"
#include "game/humans/body/EnemyPropsHandler.h"
#include "game/humans/body/Human.h"
#include "game/humans/body/WeaponsContainer.h"
#include "game/mosquito/BloodSuckingPoint.h"
#include "support/TestWorld.h"

namespace {

// The family's shipped bodies, each built in a quiet world from the game's assets.
class FamilyTemplate : public ::testing::TestWithParam<std::string> {
 protected:
  // The order matters: the asset root is set before the load, the load is asserted before the
  // pointer is dereferenced, and a frame passes before components are looked up, because the
  // weapon holder reaches the hand bone only once it is awake.
  void SetUp() override {
    assets = &t.world.GetSystem<engine::AssetDatabase>();
    assets->SetRoot(SKEETER_ASSETS_DIR);
    auto file = assets->Load<engine::Template>("templates/humans/" + GetParam() + ".json");
    ASSERT_TRUE(file) << t.log.Text(engine::LogLevel::Error);
    root = engine::Instantiate(*file, engine::Vec3(2, 0, -1), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(root, nullptr);
    t.world.RunFrame(0.02);
    human = root->GetComponent<game::Human>();
    animator = Find("Model")->GetGameObject().GetComponent<engine::Animator>();
  }

  engine::Transform* Find(const std::string& path) const { return root->GetTransform().Find(path); }
  // The chain is appended straight after "Chest", so it must start with a slash, as in
  // "/UpperArm.R/LowerArm.R/Hand.R"; an empty chain gives the chest itself.
  engine::Transform* Bone(const std::string& chain) const {
    return Find("Model/" + GetParam() + "/Hips/Spine/Chest" + chain);
  }

  testing_support::TestWorld t;
  engine::AssetDatabase* assets = nullptr;
  engine::GameObject* root = nullptr;
  game::Human* human = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_P(FamilyTemplate, LoadsCleanlyWithTheAnimatorTheControllerDrives) {
  // A body on its own has no task spots, and its mind says so; nothing else may complain.
  auto errors = t.log.Lines(engine::LogLevel::Error);
  EXPECT_EQ(errors, std::vector<std::string>{"NO WAYPOINTS GIVEN"});
  EXPECT_EQ(t.log.Count(engine::LogLevel::Warning), 0) << t.log.Text(engine::LogLevel::Warning);
  ASSERT_NE(animator, nullptr);
  ASSERT_NE(animator->Controller(), nullptr);
  EXPECT_TRUE(animator->Controller()->Problems().empty());
  using Kind = engine::AnimatorParameterKind;
  for (auto [name, kind] : {std::pair{"xSpeed", Kind::Float}, std::pair{"WeaponIndex", Kind::Int},
                            std::pair{"TaskNo", Kind::Int}, std::pair{"Attack", Kind::Trigger},
                            std::pair{"Looking", Kind::Bool}}) {
    EXPECT_TRUE(animator->HasParameter(name)) << name;
    EXPECT_EQ(animator->ParameterKind(name), kind) << name;
  }
  // -1 stands for no task. Zero would not do as a resting value, since task 0 is Sleeping and the
  // body would lie down.
  EXPECT_EQ(animator->GetInteger("TaskNo"), -1);
  int upper = animator->GetLayerIndex("UpperBody");
  // The index is asserted before it is used, so a missing layer stops the test here instead of
  // passing a negative index to GetLayerWeight.
  ASSERT_GE(upper, 0);
  EXPECT_EQ(animator->GetLayerWeight(upper), 0);
  EXPECT_EQ(animator->CurrentStateName(0), "Locomotion");
}

TEST_P(FamilyTemplate, EachTaskNumberPlaysItsClipAndMinusOneWalksAgain) {
  // The position in this array is the task number: tasks[0] is Sleeping and tasks[4] is Cooking,
  // the same numbers the tests below set by hand. Moving an entry breaks that match.
  const char* tasks[] = {"Sleeping",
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
  // The tasks follow one another without going back to -1, so the controller must get from one
  // task's state to the next within 0.4 s, not just out of the walk.
  for (int task = 0; task < 11; ++task) {
    animator->SetInteger("TaskNo", task);
    testing_support::RunSeconds(t.world, 0.4);
    EXPECT_EQ(animator->CurrentStateName(0), tasks[task]);
  }
  animator->SetInteger("TaskNo", -1);
  testing_support::RunSeconds(t.world, 0.4);
  EXPECT_EQ(animator->CurrentStateName(0), "Locomotion");
  // TaskNo is still -1 here, so looking around is entered from Locomotion and not from a task.
  animator->SetBool("Looking", true);
  testing_support::RunSeconds(t.world, 0.4);
  EXPECT_EQ(animator->CurrentStateName(0), "LookAround");
}

TEST_P(FamilyTemplate, FrontAndBackPointsRideTheChestAsTheBodyLiesDown) {
  ASSERT_NE(human, nullptr);
  ASSERT_EQ(human->frontBloodSuckingPoints.size(), 1u);
  ASSERT_EQ(human->backBloodSuckingPoints.size(), 1u);
  EXPECT_EQ(human->bloodSuckingPoints.size(), 2u);
  auto* front = human->frontBloodSuckingPoints[0].Get();
  auto* back = human->backBloodSuckingPoints[0].Get();
  ASSERT_TRUE(front && back);
  EXPECT_EQ(front->HumanTransform.Get(), &root->GetTransform());
  engine::Transform* chest = Bone("");
  ASSERT_NE(chest, nullptr);
  // Standing: the front point before the chest, the back one behind it, at chest height.
  engine::Vec3 standingFront = front->GetTransform().Position();
  // SetUp gives the body no rotation, so its front is towards +z and the world z values can be
  // compared directly.
  EXPECT_GT(standingFront.z, back->GetTransform().Position().z + 0.2f);
  EXPECT_NEAR(standingFront.y, chest->Position().y, 0.05f);
  // A distance does not change when the chest turns, so it can be compared across the two poses.
  // It stays the same only if the point moves rigidly with the bone.
  float offset = glm::length(standingFront - chest->Position());

  animator->SetInteger("TaskNo", 0);  // Sleeping: on the back on a bed
  testing_support::RunSeconds(t.world, 1.5);
  engine::Vec3 lyingFront = front->GetTransform().Position();
  EXPECT_NEAR(glm::length(lyingFront - chest->Position()), offset, 0.01f);
  // Lying on the back, the front faces up: it is now above the back point.
  EXPECT_GT(lyingFront.y, back->GetTransform().Position().y + 0.1f);
  // Without this check a body that never lay down would still pass the distance check above.
  EXPECT_GT(glm::length(lyingFront - standingFront), 0.3f);
}

TEST_P(FamilyTemplate, PropsAndWeaponsAreHiddenInTheHandsAndFollowThem) {
  auto* props = root->GetComponent<game::EnemyPropsHandler>();
  ASSERT_NE(props, nullptr);
  // Empty entries end the test, unlike in the handler's own tests, where a human may lack props:
  // the family's bodies must have the full set.
  for (const auto& prop : props->props) {
    ASSERT_TRUE(prop) << "every prop of the family is filled in";
    EXPECT_FALSE(prop->ActiveSelf()) << prop->Name();
  }
  engine::Transform* hand = Bone("/UpperArm.R/LowerArm.R/Hand.R");
  ASSERT_NE(hand, nullptr);
  // The holder hangs on the hand bone once awake.
  engine::Transform* holder = hand->Find("RightHand/Weapons");
  ASSERT_NE(holder, nullptr);
  auto* weapons = holder->GetGameObject().GetComponent<game::WeaponsContainer>();
  ASSERT_NE(weapons, nullptr);
  ASSERT_EQ(weapons->Weapons.size(), 2u);
  EXPECT_TRUE(weapons->SprayVFX);
  engine::Transform& swatter = weapons->Weapons[0]->GetTransform();
  // The distance is measured before the hand moves and serves as the reference afterwards. A
  // swatter left behind by the stirring hand would end up at another distance.
  float reach = glm::length(swatter.Position() - hand->Position());
  EXPECT_LT(reach, 0.15f);
  animator->SetInteger("TaskNo", 4);  // Cooking: the right hand stirs
  testing_support::RunSeconds(t.world, 1.0);
  EXPECT_NEAR(glm::length(swatter.Position() - hand->Position()), reach, 0.01f);
}

TEST_P(FamilyTemplate, TheSkinIsTheModelsOwnMaterialAndItsVoiceLinesExist) {
  ASSERT_NE(human, nullptr);
  ASSERT_TRUE(human->bodyMaterial);
  EXPECT_EQ(human->bodyMaterial->color, human->defaultColor);
  // The color is read back through the same material that was checked above, so the change must
  // reach the material itself and not just a field of the human.
  human->SetRedSkinColor();
  EXPECT_EQ(human->bodyMaterial->color, human->redColor);
  human->SetDefaultSkinColor();
  engine::AudioClipCache sounds(SKEETER_ASSETS_DIR);
  for (const char* line : {"FoundMosquito", "LostMosquito", "AttackedMosquito"}) {
    SCOPED_TRACE(line);
    // The file name is made of the family name and the line, for example
    // "data/voice/Wife_LostMosquito.json". That asset names the sound file, which is then loaded
    // on its own, so a good asset pointing to a missing sound still fails.
    auto clip = assets->Load<engine::AudioClip>("data/voice/" + GetParam() + "_" + line + ".json");
    ASSERT_TRUE(clip);
    std::string error;
    auto sound = sounds.Load(clip->file, error);
    EXPECT_EQ(error, "");
    ASSERT_TRUE(sound && sound->HasSound());
    // A line, not a speech: it must end before the next one may start (2.5 s apart).
    EXPECT_LT(sound->Length(), 2.5);
  }
}

// The five tests run once for each name, which makes fifteen cases. A new family member needs a
// template, a model node and three voice assets under its name.
INSTANTIATE_TEST_SUITE_P(Family, FamilyTemplate, ::testing::Values("Husband", "Wife", "Child"));

}  // namespace
