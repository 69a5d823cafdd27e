/*
 * Checks how blows, heals, coils, the shield and the frog change the mosquito's health, and what
 * death sets off. The mosquito stands alone with a hub and the panels; tests change health
 * directly or raise hub events, then step the world by 0.02 s so that timers and delayed effects
 * run.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/core/GameEventHandler.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/mosquito/MosquitoHealthManager.h"
#include "game/ui/panels/UiManager.h"

namespace {

class Health : public testing::Test {
 protected:
  Health() {
    hub = world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    panels = world.CreateObject("Panels")->AddComponent<game::UiManager>();
    auto* mosquito = world.CreateObject("Mosquito");
    sucking = mosquito->AddComponent<game::MosquitoBloodSuckingController>();
    health = mosquito->AddComponent<game::MosquitoHealthManager>();
    // One frame lets the new components start before a test raises events.
    world.RunFrame(0.02f);
  }
  // Physics steps of 0.02 s.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(0.02f);
  }

  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  game::GameEventHandler* hub = nullptr;
  game::UiManager* panels = nullptr;
  game::MosquitoBloodSuckingController* sucking = nullptr;
  game::MosquitoHealthManager* health = nullptr;
};

TEST_F(Health, ThreeBlowsKillAndFailTheLevelAfterEightTenthsOfSlowedTime) {
  // 100 less three times 35 would be -5, so the health must stop at 0. The two changes after
  // death, down and up, must both be ignored.
  for (int i = 0; i < 3; ++i) health->ChangeHealth(-35);
  EXPECT_EQ(health->CurrentHealth, 0);
  EXPECT_TRUE(health->isDead);
  health->ChangeHealth(-35);
  health->ChangeHealth(50);
  EXPECT_EQ(health->CurrentHealth, 0);
  EXPECT_FALSE(panels->IsFail);
  world.RunFrame(0.02f);
  EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 0.2f);
  // At a scale of 0.2 a frame of 0.02 s advances game time by 0.004 s, so 0.8 s takes about 200
  // frames; 250 leaves a margin.
  for (int i = 0; i < 250 && !panels->IsFail; ++i) world.RunFrame(0.02f);  // 0.8 s at 0.2
  EXPECT_TRUE(panels->IsFail);
  EXPECT_EQ(world.GetTime().TimeScale(), 0);
}

TEST_F(Health, AHealOfThirtyFromTwentyGoesFiftyEightyThenNinetySevenAndAHalf) {
  health->CurrentHealth = 20;
  health->IsHealing(true, 30);
  EXPECT_EQ(health->CurrentHealth, 50);
  Steps(1);
  EXPECT_EQ(health->CurrentHealth, 97.5f);  // 80 from the step, then 17.5 as the heal ends
  EXPECT_FALSE(health->Healing());
  Steps(3);
  EXPECT_EQ(health->CurrentHealth, 97.5f);
}

TEST_F(Health, CoilTimeCarriesOverToTheNextContact) {
  hub->CoilTriggered(true);
  Steps(150);  // 3 s
  hub->CoilTriggered(false);
  Steps(50);
  EXPECT_EQ(health->CurrentHealth, 100);
  hub->CoilTriggered(true);
  // With the 3 s from the first contact this makes 3.9 s, still free of cost. Ten more steps bring
  // it to 4.1 s, and one blow of 35 has landed.
  Steps(45);
  EXPECT_EQ(health->CurrentHealth, 100);
  Steps(10);  // about 1 s into the new contact
  EXPECT_EQ(health->CurrentHealth, 65);
}

TEST_F(Health, ACoilCostsNothingWhileSuckingAndCountsNoTime) {
  sucking->CurrentState = game::MosquitoState::SuckingBlood;
  hub->ElectricCoilTriggered(true);
  // Six seconds, longer than the four or so of contact that cost a blow in the test above.
  Steps(300);
  EXPECT_EQ(health->CurrentHealth, 100);
  EXPECT_EQ(health->CoilTime(), 0);
}

TEST_F(Health, TheShieldBlocksBlowsHealsAndTheCoilClock) {
  health->IsShieldActive(true);
  health->ChangeHealth(-35);
  // If both changes went through, 100 - 35 + 20 would leave 85.
  health->ChangeHealth(20);
  hub->CoilTriggered(true);
  Steps(100);
  EXPECT_EQ(health->CurrentHealth, 100);
  EXPECT_EQ(health->CoilTime(), 0);
}

TEST_F(Health, TheFrogKillsTwoSecondsAfterItsCatchEvenUnderTheShield) {
  health->IsShieldActive(true);
  hub->FrogCaughtMosquito();
  // 95 steps are 1.9 s, just short of the kill, and the ten below reach 2.1 s.
  Steps(95);
  EXPECT_FALSE(health->isDead);
  Steps(10);
  EXPECT_TRUE(health->isDead);
}

TEST_F(Health, DeathMovesTheMosquitoToTheDeadLayerAndSwapsItsLooks) {
  int dead = world.Layers().Add("Dead");
  // DeadLayer is a bit mask while an object's layer is an index, so the death code has to turn the
  // one into the other.
  health->DeadLayer.bits = 1u << dead;
  auto* alive = world.CreateObject("Body");
  auto* splat = world.CreateObject("Splat");
  splat->SetActive(false);
  // The empty entry checks that death passes over a missing object.
  health->OrgMos = {alive, nullptr};
  health->DeadObjects = {splat};
  health->HandleDeath();
  EXPECT_EQ(health->GetGameObject().Layer(), dead);
  EXPECT_FALSE(alive->ActiveSelf());
  EXPECT_TRUE(splat->ActiveSelf());
}

}  // namespace
