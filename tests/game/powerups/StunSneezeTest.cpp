/*
 * Checks that the stun sneeze freezes the active humans of a level and that the freeze ends by
 * itself. The fixture starts the levels, gives a mind to the wife and to an added human who is
 * switched off, and the test then calls the powerup manager directly.
 */
#include <gtest/gtest.h>

#include "../levels/LevelFixture.h"
#include "game/humans/states/EnemyStateController.h"
#include "game/powerups/PowerupManager.h"

namespace {

// A built level with its wife and a second human who is switched off, each with a mind.
class StunSneeze : public leveltest::LevelFixture {
 protected:
  StunSneeze() {
    levels = Start({"SequenceBox.json", "SequenceBox.json", "SequenceBox.json"}, 2);
    engine::GameObject* wife = levels->GetCurrentLevel()->Humans.at(0).Get();
    wife->SetActive(true);
    awake = wife->AddComponent<game::EnemyStateController>();
    auto* other = world.CreateObject("Asleep");
    asleep = other->AddComponent<game::EnemyStateController>();
    other->SetActive(false);
    // On the level's list as well, so that being inactive, not being missing from the list, is
    // what sets this human apart.
    levels->GetCurrentLevel()->Humans.push_back(other);
    manager = world.CreateObject("Powerups")->AddComponent<game::PowerupManager>();
    world.RunFrame(0.02);
  }
  game::LevelManager* levels = nullptr;
  game::EnemyStateController* awake = nullptr;
  game::EnemyStateController* asleep = nullptr;
  game::PowerupManager* manager = nullptr;
};

TEST_F(StunSneeze, FreezesTheActiveHumansOnlyForItsLength) {
  manager->On_StunSneeze(2);
  EXPECT_TRUE(awake->IsFrozen());
  EXPECT_FALSE(asleep->IsFrozen()) << "an inactive human is left alone";
  // Just past the 2 s asked for above.
  Run(2.1);
  EXPECT_FALSE(awake->IsFrozen()) << "the humans unfreeze themselves";
}

}  // namespace
