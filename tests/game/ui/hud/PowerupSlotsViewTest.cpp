/*
 * Checks that a slot's cool-down fill tracks the time left of the powerup in it. The abilities and
 * the view share one object; choosing a card fills a slot, pressing the slot starts the time, and
 * as frames run the view turns what is left into a fill.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/levels/LevelManager.h"
#include "game/powerups/AbilityManager.h"
#include "game/powerups/PowerupWorld.h"
#include "game/ui/hud/PowerupSlotsView.h"

namespace {

// Two slots with their cool-down fills; the shield (8 s at level 0) goes into slot 0.
class SlotTime : public poweruptest::PowerupWorld {
 protected:
  SlotTime() {
    auto* o = world.CreateObject("Abilities");
    abilities = o->AddComponent<game::AbilityManager>();
    view = o->AddComponent<game::PowerupSlotsView>();
    for (int i = 0; i < 2; ++i) {
      abilities->AbilityBtns.push_back(world.CreateObject("Slot")->AddComponent<engine::Button>());
      fills.push_back(world.CreateObject("Fill")->AddComponent<engine::Image>());
      // Half full at first, so the view has to write the 0 expected for an empty slot.
      fills.back()->SetFillAmount(0.5f);
      view->cooldownFills.push_back(fills.back());
    }
    world.RunFrame(0.02);
  }
  game::AbilityManager* abilities = nullptr;
  game::PowerupSlotsView* view = nullptr;
  std::vector<engine::Image*> fills;
};

TEST_F(SlotTime, ASlotsFillEmptiesWithItsPowerupsTimeAndStaysEmptyOnceItIsOver) {
  world.RunFrame(0.02);
  EXPECT_EQ(fills[0]->FillAmount(), 0) << "an empty slot shows no time";
  abilities->ChooseAbilityCard(static_cast<int>(game::PowerupType::Shield));
  world.RunFrame(0.02);
  EXPECT_EQ(fills[0]->FillAmount(), 0) << "chosen, not started";
  abilities->PressSlot(0);
  world.RunFrame(0.02);
  EXPECT_NEAR(fills[0]->FillAmount(), 1, 0.01);
  // 4 of the shield's 8 s leave 0.5; the 4.1 s below run past the end.
  Run(4);
  EXPECT_NEAR(fills[0]->FillAmount(), 0.5f, 0.01);
  EXPECT_EQ(fills[1]->FillAmount(), 0);
  Run(4.1);
  EXPECT_EQ(fills[0]->FillAmount(), 0);
}

}  // namespace
