/*
 * Tests how safe areas, the speed booster and sprinting change the mosquito's movement. The
 * fixture puts the real components on one object, and the tests call the input, sprint and trigger
 * methods directly instead of simulating keys or physics contacts. An area change reaches the
 * input controller, which ends in new values in the creature's speed sets and a new current area.
 * Sprinting runs on frames, so those tests step the world by a fixed 0.02 s and count steps.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameManager.h"
#include "game/mosquito/MosquitoAreaHandler.h"
#include "game/mosquito/MosquitoInputController.h"
#include "game/mosquito/SafeAreaEntryPoint.h"
#include "game/mosquito/SprintController.h"
#include "game/powerups/AbilityManager.h"
#include "game/tutorial/TutorialEventHandler.h"
#include "kit/locomotion/CreatureController.h"

namespace {

class Movement : public testing::Test {
 protected:
  Movement() {
    game = world.CreateObject("GameManager")->AddComponent<game::GameManager>();
    abilities = world.CreateObject("Abilities")->AddComponent<game::AbilityManager>();
    tutorial = world.CreateObject("Tutorial")->AddComponent<game::TutorialEventHandler>();
    mosquito = world.CreateObject("Mosquito");
    mosquito->SetTag("Animal");
    collider = mosquito->AddComponent<engine::SphereCollider>();
    animal = mosquito->AddComponent<kit::CreatureController>();
    // The speeds start at 1, a value that none of the expected lists holds in the same place for
    // all three, so a speed list left unwritten fails the comparison.
    animal->speedSets = {{"walk", {{"slow", 1, 90}}},
                         {"fly", {{"cruise", 1, 90}, {"dash", 1, 90}}}};
    area = mosquito->AddComponent<game::MosquitoAreaHandler>();
    sprint = mosquito->AddComponent<game::SprintController>();
    input = mosquito->AddComponent<game::MosquitoInputController>();
    input->_sprintController = sprint;
    // One frame lets the components start up with the sprint controller already wired in.
    world.RunFrame(0.02f);
  }

  // Order: the single walk speed, then the two flying speeds. The SpeedCase lists use the same
  // order.
  std::vector<float> Speeds() const {
    return {animal->speedSets[0].speeds[0].position, animal->speedSets[1].speeds[0].position,
            animal->speedSets[1].speeds[1].position};
  }

  // Declared first, so it exists before the constructor body creates objects in it; the pointers
  // below point into it.
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  game::GameManager* game = nullptr;
  game::AbilityManager* abilities = nullptr;
  game::TutorialEventHandler* tutorial = nullptr;
  engine::GameObject* mosquito = nullptr;
  engine::Collider* collider = nullptr;
  kit::CreatureController* animal = nullptr;
  game::MosquitoAreaHandler* area = nullptr;
  game::SprintController* sprint = nullptr;
  game::MosquitoInputController* input = nullptr;
};

struct SpeedCase {
  bool booster;
  bool safe;
  std::vector<float> speeds;
};

class AreaSpeeds : public Movement, public testing::WithParamInterface<SpeedCase> {};

TEST_P(AreaSpeeds, EachAreaSetsItsThreeSpeedsDoubledByTheBooster) {
  const SpeedCase c = GetParam();
  // Set before the area call, because the speeds are worked out at the moment the area changes.
  game->speedBooster = c.booster;
  if (c.safe) {
    input->OnEnteredSafeArea();
  } else {
    input->OnExitedSafeArea();
  }
  EXPECT_EQ(Speeds(), c.speeds);
  EXPECT_EQ(area->CurrentMosquitoArea,
            c.safe ? game::MosquitoArea::SafeArea : game::MosquitoArea::Outside);
}

// The booster rows are exactly twice the plain ones: outside 3, 6, 10 become 6, 12, 20, and inside
// 0.75, 1, 2.25 become 1.5, 2, 4.5.
INSTANTIATE_TEST_SUITE_P(Areas, AreaSpeeds,
                         testing::Values(SpeedCase{false, false, {3, 6, 10}},
                                         SpeedCase{false, true, {0.75f, 1, 2.25f}},
                                         SpeedCase{true, false, {6, 12, 20}},
                                         SpeedCase{true, true, {1.5f, 2, 4.5f}}));

// Entry is handled before exit, so the exit has the last word on the area and on the ability
// manager's flag.
TEST_F(Movement, AVolumeMarkedBothWaysLeavesTheMosquitoOutsideAfterBothTutorialEvents) {
  std::vector<std::string> heard;
  tutorial->EOnEnteredSafeArea.Add([&] { heard.push_back("entered"); });
  tutorial->EOnExitedSafeArea.Add([&] { heard.push_back("exited"); });
  auto* volume = world.CreateObject("Mouth")->AddComponent<game::SafeAreaEntryPoint>();
  volume->EntryTrigger = volume->ExitTrigger = true;
  volume->OnTriggerEnter(*collider);
  EXPECT_EQ(heard, (std::vector<std::string>{"entered", "exited"}));
  EXPECT_EQ(area->CurrentMosquitoArea, game::MosquitoArea::Outside);
  EXPECT_FALSE(abilities->MosquitoIsInSaveArea);
}

TEST_F(Movement, OnlyTheMosquitoCountsAtASafeAreaMouth) {
  auto* other = world.CreateObject("Cup")->AddComponent<engine::BoxCollider>();
  auto* volume = world.CreateObject("Mouth")->AddComponent<game::SafeAreaEntryPoint>();
  // An exit volume would move the mosquito outside, so still being in the starting safe area shows
  // that the cup was ignored.
  volume->ExitTrigger = true;
  volume->OnTriggerEnter(*other);
  EXPECT_EQ(area->CurrentMosquitoArea, game::MosquitoArea::SafeArea);
}

TEST_F(Movement, SprintDrainsInFiveSecondsThenRefillsInFive) {
  sprint->IsMosquitoFlying(true);
  sprint->HandleSprintButton(true);
  // 240 steps of 0.02 s are 4.8 s, just short of the 5 s supply. The 15 further steps bring it to
  // 5.1 s, and the timer stops at exactly 0.
  for (int i = 0; i < 240; ++i) world.RunFrame(0.02f);
  EXPECT_GT(sprint->CurrentSprintTimer(), 0);
  EXPECT_TRUE(animal->SprintAllowed());
  for (int i = 0; i < 15; ++i) world.RunFrame(0.02f);
  EXPECT_EQ(sprint->CurrentSprintTimer(), 0);
  EXPECT_FALSE(animal->SprintAllowed());  // still held, still forbidden
  sprint->HandleSprintButton(false);
  world.RunFrame(0.02f);
  EXPECT_TRUE(animal->SprintAllowed());
  // 5.2 s of refilling is more than needed, so the exact 5 also proves the upper limit.
  for (int i = 0; i < 260; ++i) world.RunFrame(0.02f);
  EXPECT_FLOAT_EQ(sprint->CurrentSprintTimer(), 5);
}

// The button is held for 1 s, but IsMosquitoFlying(true) was never called, so no time is used up.
TEST_F(Movement, SprintWhileNotMovingDoesNothing) {
  sprint->HandleSprintButton(true);
  for (int i = 0; i < 50; ++i) world.RunFrame(0.02f);
  EXPECT_FALSE(sprint->IsSprinting());
  EXPECT_FLOAT_EQ(sprint->CurrentSprintTimer(), 5);
}

}  // namespace
