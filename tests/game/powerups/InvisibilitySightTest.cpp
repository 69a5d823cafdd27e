/*
 * Checks that the invisibility powerup hides the mosquito from a human's line of sight, and only
 * while it lasts.
 */
#include <gtest/gtest.h>

#include "game/humans/sight/LineOfSight.h"
#include "game/powerups/PowerupWorld.h"

namespace {

// A human's eyes 2 m from the mosquito, looking at it, seeing the layer "Animal" only.
class InvisibleToHumans : public poweruptest::PowerupWorld {
 protected:
  InvisibleToHumans() {
    auto* eyes = world.CreateObject("Eyes");
    eyes->GetTransform().SetPosition({0, 1, -2});
    sight = eyes->AddComponent<game::LineOfSight>();
    // Bit 8 is the Animal layer. Invisibility moves the player to the Water layer, which this mask
    // leaves out.
    sight->targetMask.bits = 1u << 8;
    sight->drawFieldOfView = false;
    player->GetTransform().SetPosition({0, 1, 0});
    world.RunFrame(0.02);
  }
  bool Seen() {
    // The frame lets a changed layer take effect before the search is run by hand.
    world.RunFrame(0.02);
    sight->FindVisibleTargets();
    return !sight->visibleTargets.empty() &&
           sight->visibleTargets.front().Get() == &player->GetTransform();
  }
  game::LineOfSight* sight = nullptr;
};

TEST_F(InvisibleToHumans, TheHumansLoseTheMosquitoWhileItIsInvisibleAndFindItAfterwards) {
  ASSERT_TRUE(Seen());
  manager->On_InvisiblityPuff(1);
  EXPECT_FALSE(Seen());
  // Just past the 1 s duration, so the layer is back and the search finds the player again.
  Run(1.05);
  EXPECT_TRUE(Seen());
}

}  // namespace
