/*
 * Tests the powerup manager: the table of upgrade levels, and the start, restart and end of each
 * timed effect. A button click looks up the saved level in the table and passes that entry's value
 * to the matching On_ method; many tests call those methods directly to choose the duration
 * themselves. Starting a running effect again resets its time instead of adding a second timer, so
 * the journal should show one end. Speeds need special care, because the area, the booster flag
 * and the custom flight speed all affect them.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/levels/guidance/TeleportPoint.h"
#include "game/powerups/PowerupWorld.h"

namespace {

using game::PowerupType;
using poweruptest::PowerupWorld;

class Powerups : public PowerupWorld {};

TEST_F(Powerups, TheShippedTableHasFourLevelsOfEachPowerupInTheOrderOfTheirValues) {
  ASSERT_TRUE(manager->powerupTable);
  EXPECT_EQ(manager->powerupTable->Problem(), "");
  ASSERT_EQ(manager->powerups.size(), 6u);
  // A powerup's enum value is its index in the table, so Shield, the last, sits at 5.
  EXPECT_EQ(manager->powerups[5].type, PowerupType::Shield);
  for (const auto& p : manager->powerups) {
    ASSERT_TRUE(p.icon) << p.Name;
    ASSERT_TRUE(p.icon->texture) << p.Name;
    EXPECT_EQ(p.icon->texture->Width(), 128) << p.Name;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

TEST_F(Powerups, ATableOutOfOrderOrShortOfLevelsIsNamedWithTheEntry) {
  game::PowerupTable table;
  // Works on a copy, so breaking the entries leaves the manager's own table alone.
  table.powerups = manager->powerups;
  std::swap(table.powerups[1], table.powerups[2]);
  EXPECT_EQ(table.Problem(), "/powerups/1 is HealPotion, but entry 1 must be Teleportation");
  // Undoes the swap first, since the wrong order would otherwise be reported in place of the
  // missing level.
  std::swap(table.powerups[1], table.powerups[2]);
  table.powerups[4].powerupUpgrades.pop_back();
  EXPECT_EQ(table.Problem(), "/powerups/4 (StunSneeze) has 3 upgrade levels, 4 needed");
}

TEST_F(Powerups, APowerupBoughtToLevelTwoUsesTheThirdEntryOfItsTable) {
  auto& shield = manager->powerups[5].powerupUpgrades;
  // Four different durations show which entry was used: level 2 counts from zero, so it is the
  // third, 4 s. The shield must hold at 3.9 s and be gone at 4.1 s.
  for (int i = 0; i < 4; ++i) shield[i].Duration = 2.0f + i;  // 2, 3, 4, 5 s
  game::PreferenceManager::SetPowerupUpgradeLevel("Shield", 2);
  manager->OnPowerUpBtnClick(PowerupType::Shield);
  EXPECT_TRUE(health->ShieldActive());
  Run(3.9);
  EXPECT_TRUE(health->ShieldActive());
  Run(0.2);
  EXPECT_FALSE(health->ShieldActive());
  ASSERT_EQ(Times("powerup", "ended", "Shield").size(), 1u);
  EXPECT_EQ(journal.front().event.args.at("level"), 2);
}

TEST_F(Powerups, ASavedLevelTheTableLacksStartsNothingAndSaysWhich) {
  // Leaves levels 0 and 1, so the saved level 3 has no entry. The click must log that and not read
  // past the end.
  manager->powerups[5].powerupUpgrades.resize(2);
  game::PreferenceManager::SetPowerupUpgradeLevel("Shield", 3);
  manager->OnPowerUpBtnClick(PowerupType::Shield);
  EXPECT_FALSE(health->ShieldActive());
  EXPECT_TRUE(log.Contains("Shield has no upgrade level 3"));
  // 9 lies outside the six powerups and must be turned away before it is used as an index.
  manager->OnPowerUpBtnClick(static_cast<PowerupType>(9));
  EXPECT_TRUE(Times("powerup", "activated").empty());
}

TEST_F(Powerups, InvisibilityStartedAgainFiveSecondsLaterEndsSeventeenSecondsAfterTheFirst) {
  int water = world.Layers().NameToLayer("Water");
  manager->On_InvisiblityPuff(12);
  EXPECT_TRUE(look->Enabled());
  EXPECT_EQ(player->Layer(), water);
  double first = Now();
  Run(5);
  manager->On_InvisiblityPuff(12);
  // 16.9 s after the first start: 5 + 11.9. The restarted effect runs out at 5 + 12 = 17 s.
  Run(11.9);
  EXPECT_TRUE(look->Enabled()) << "the first 12 s are over, but the second start restarted it";
  Run(0.2);
  EXPECT_FALSE(look->Enabled());
  EXPECT_EQ(player->Layer(), world.Layers().NameToLayer("Animal"));
  auto ends = Times("powerup", "ended", "InvisiblityPuff");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(ends[0] - first, 17, 0.03);
}

TEST_F(Powerups, InvisibilityWithoutTheLookOnTheMosquitoDoesNothing) {
  world.Destroy(look);
  // The frame completes the removal; the manager's own pointer is then cleared so that it sees no
  // look at all.
  world.RunFrame(0.02);
  manager->invisibility = nullptr;
  manager->On_InvisiblityPuff(3);
  Run(3.1);
  EXPECT_TRUE(Times("powerup", "ended").empty());
}

TEST_F(Powerups, ABoostMultipliesTheFlightAndSafeAreasDuringItAreDoubledUntilItEnds) {
  input->OnExitedSafeArea();  // 3, 6, 10
  manager->On_SpeedBooster(true, 1.5f, 2);
  EXPECT_TRUE(animal->CustomSpeedMode());
  EXPECT_FLOAT_EQ(animal->customSpeed.position, 15) << "the last speed of the set, times 1.5";
  EXPECT_TRUE(gameManager->speedBooster);
  input->OnEnteredSafeArea();
  EXPECT_EQ(Speeds(), (std::vector<float>{1.5f, 2, 4.5f}));
  // Changed during the boost on purpose: the end must bring back index 1, saved at the start, and
  // not keep this 0.
  animal->SetCurrentSpeedIndex(0);
  Run(2.1);
  EXPECT_FALSE(animal->CustomSpeedMode());
  EXPECT_EQ(animal->CurrentSpeedIndex(), 1) << "the index saved at the start";
  EXPECT_FALSE(gameManager->speedBooster);
  // The area was entered under the boost, so its doubled speeds must be halved when the boost
  // ends: 1.5, 2, 4.5 back to 0.75, 1, 2.25.
  EXPECT_EQ(Speeds(), (std::vector<float>{0.75f, 1, 2.25f}));
}

TEST_F(Powerups, SwitchingTheBoosterOffEndsARunningBoostAtOnce) {
  manager->On_SpeedBooster(true, 2, 10);
  Run(1);
  manager->On_SpeedBooster(false);
  EXPECT_FALSE(manager->SpedBoossterIsOn);
  EXPECT_FALSE(animal->CustomSpeedMode());
  EXPECT_FALSE(gameManager->speedBooster);
  // Runs past the boost's original 10 s end, where a timer left running would record a second end.
  Run(10);
  EXPECT_EQ(Times("powerup", "ended", "SpeedBooster").size(), 1u)
      << "the stopped boost stays ended";
  manager->On_SpeedBooster(false);
  EXPECT_EQ(Times("powerup", "ended", "SpeedBooster").size(), 1u) << "nothing to end";
}

TEST_F(Powerups, ChangingSpeedsTwiceBeforeARestoreScalesTheStoredValuesOnlyOnce) {
  // The first call stores the speeds and the second must scale from that store. The key "1_1" is
  // the second speed of the second set, here 4.
  manager->ChangeSpeedNew(2, true);
  manager->ChangeSpeedNew(2, true);
  EXPECT_EQ(manager->originalSpeeds.size(), 3u);
  EXPECT_FLOAT_EQ(manager->originalSpeeds.at("1_1"), 4);
  EXPECT_FLOAT_EQ(animal->customSpeed.position, 8) << "4 x 2, not 4 x 2 x 2";
  animal->SetCurrentSpeedIndex(0);
  manager->RestoreOriginalSpeedsNew();
  // Emptying the store matters: the next change must save fresh values and not reuse these.
  EXPECT_TRUE(manager->originalSpeeds.empty());
  EXPECT_FALSE(animal->CustomSpeedMode());
  EXPECT_EQ(animal->CurrentSpeedIndex(), 1);
  EXPECT_FLOAT_EQ(animal->customSpeed.position, 4);
}

TEST_F(Powerups, TeleportingWithNoPointsStillFadesOutAndInAndLeavesTheMosquito) {
  auto* fadeObject = world.CreateObject("Fade");
  fadeObject->SetActive(false);
  auto* fade = fadeObject->AddComponent<engine::Image>();
  manager->FadeImage = fade;
  player->GetTransform().SetPosition({1, 2, 3});
  manager->On_Teleportation();
  EXPECT_TRUE(fadeObject->ActiveInHierarchy());
  // The screen takes about 1 s to go dark and about 1 s to clear, so alpha is near 1 here and the
  // image is hidden again at 2.15 s.
  Run(1.05);
  EXPECT_GT(fade->color.a, 0.95f);
  Run(1.1);
  EXPECT_FALSE(fadeObject->ActiveInHierarchy());
  EXPECT_EQ(fade->color.a, 0);
  EXPECT_EQ(player->GetTransform().Position(), engine::Vec3(1, 2, 3));
  EXPECT_EQ(Times("powerup", "ended", "Teleportation").size(), 1u);
}

TEST_F(Powerups, TeleportingGoesToTheFirstPointAndTakesOnItsArea) {
  auto* near = world.CreateObject("Near");
  auto* far = world.CreateObject("Far");
  far->GetTransform().SetPosition({9, 1, 9});
  near->GetTransform().SetPosition({0, 1, 0.5f});
  near->AddComponent<game::TeleportPoint>()->MyArea = game::MosquitoArea::SafeArea;
  // Starts from the other area, so both the area and the speeds have to change for the checks to
  // pass.
  area->SetMosquitoArea(game::MosquitoArea::Outside);
  manager->TeleportaionPoints = {&near->GetTransform(), &far->GetTransform()};
  // The first entry in the list is taken whatever its distance; here that is Near, although Far is
  // also listed.
  manager->TeleportToFarthestPoint();
  EXPECT_EQ(player->GetTransform().Position(), engine::Vec3(0, 1, 0.5f));
  EXPECT_EQ(area->CurrentMosquitoArea, game::MosquitoArea::SafeArea);
  EXPECT_EQ(Speeds(), (std::vector<float>{0.75f, 1, 2.25f}));
}

TEST_F(Powerups, TheHealPotionHealsByItsLevelsFactor) {
  health->CurrentHealth = 20;
  game::PreferenceManager::SetPowerupUpgradeLevel("HealPotion", 1);  // 15
  manager->OnPowerUpBtnClick(PowerupType::HealPotion);
  EXPECT_EQ(health->CurrentHealth, 35);
  Run(0.1);
  // The click adds 15 at once, and the frames after it add another 15 and the closing 17.5, which
  // gives 67.5. Starting at 20 keeps the sum below full health, so no limit hides a wrong amount.
  EXPECT_EQ(health->CurrentHealth, 20 + 15 + 15 + 17.5f);
}

TEST_F(Powerups, TheShieldStartedAgainRestartsItsTime) {
  manager->On_Shield(2);
  Run(1.5);
  manager->On_Shield(2);
  // 3.4 s after the first start, whose 2 s are long over, but only 1.9 s after the second. A hit
  // of 35 must therefore still cost nothing.
  Run(1.9);
  EXPECT_TRUE(health->ShieldActive());
  health->ChangeHealth(-35, "strike");
  EXPECT_EQ(health->CurrentHealth, 100);
  Run(0.2);
  EXPECT_FALSE(health->ShieldActive());
}

}  // namespace
