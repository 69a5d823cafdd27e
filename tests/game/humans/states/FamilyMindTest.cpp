/*
 * Builds each family member from its template file and checks, after one frame, that the
 * references between its parts are filled in. Place sets the level, loads and instantiates the
 * template, and leaves the object in member and its controller in mind. The test calls it first,
 * then follows mind to the eyes, the voice clips and the relay on the animated model.
 */
#include <gtest/gtest.h>

#include <string>

#include "HumanFixture.h"
#include "engine/anim/Animator.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "game/humans/EnemyDifficulty.h"
#include "game/core/RunLog.h"
#include "game/humans/HumanEventHandler.h"

namespace humanstest {
namespace {

// Each family member's shipped template, placed in the fixture's level at index 4.
class FamilyMind : public HumanFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void Place() {
    gameManager->CurrentLevel = 4;
    auto file = assets->Load<engine::Template>("templates/humans/" + GetParam() + ".json");
    ASSERT_TRUE(file) << log.Text(engine::LogLevel::Error);
    member = engine::Instantiate(*file, engine::Vec3(0, 0, 0), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(member, nullptr);
    // Gives start-up a frame to run, so that the checks see a controller already in its first
    // state.
    world.RunFrame(0.02);
    mind = member->GetComponent<game::EnemyStateController>();
    ASSERT_NE(mind, nullptr);
  }
  engine::GameObject* member = nullptr;
  game::EnemyStateController* mind = nullptr;
};

TEST_P(FamilyMind, ComesWiredToItsStatesEyesVoiceAndBlow) {
  Place();
  EXPECT_EQ(assets->ErrorCount(), 0) << log.Text(engine::LogLevel::Error);
  ASSERT_TRUE(mind->GetCurrentState());
  EXPECT_EQ(mind->GetCurrentState()->Name(), "Patrol");
  EXPECT_TRUE(mind->RemainState);
  EXPECT_EQ(game::EnumName(mind->aiType), GetParam());
  ASSERT_TRUE(mind->DifficultyAsset);
  auto* eyes = mind->lineOfSight.Get();
  ASSERT_NE(eyes, nullptr);
  EXPECT_TRUE(eyes->GetGameObject().ActiveInHierarchy()) << "sighted from level index 4";
  EXPECT_FLOAT_EQ(eyes->viewRadius, mind->DifficultyAsset->DetectRadius);
  EXPECT_TRUE(mind->FoundMosquito_VO && mind->LostMosquito_VO && mind->AttackedMosquito_VO);
  auto* relay =
      member->GetTransform().Find("Model")->GetGameObject().GetComponent<game::HumanEventHandler>();
  ASSERT_NE(relay, nullptr) << "the blow's event reaches the animated model";
  EXPECT_EQ(relay->enemyAi.Get(), mind);
  EXPECT_TRUE(relay->GetGameObject().GetComponent<engine::Animator>());
}

// Each string serves twice, as the template's file name and as the name EnumName must give for the
// controller's aiType, so the two spellings have to agree.
INSTANTIATE_TEST_SUITE_P(Family, FamilyMind, ::testing::Values("Husband", "Wife", "Child"));

}  // namespace
}  // namespace humanstest
