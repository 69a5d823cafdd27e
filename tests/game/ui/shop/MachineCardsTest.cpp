/*
 * Drives a use of the blood machine through to the shop's cards. The fixture's constructor wires
 * up a mosquito, a level manager, the shop panel loaded from its template, and an ability manager
 * that holds both that panel and the machine's cutscene. UseMachine puts blood on the mosquito,
 * presses the machine's button and runs frames until the cutscene has had time to finish. The test
 * then takes a card through its button and checks the slot and the second draw on the same panel
 * and manager.
 */
#include <gtest/gtest.h>

#include "engine/cutscene/CutscenePlayer.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "game/levels/LevelManager.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/powerups/AbilityMachine.h"
#include "game/ui/shop/ShopFixture.h"

namespace {

using game::PowerupType;

// The gameplay scene's blood machine whose cards are the shop's template: the mosquito with
// its blood, the machine with a one-second turn, the two slots.
class MachineCards : public shoptest::ShopFixture {
 protected:
  MachineCards() : ShopFixture("Gameplay") {
    auto* mosquito = world.CreateObject("Mosquito");
    blood = mosquito->AddComponent<game::MosquitoBloodSuckingController>();
    auto* levels = world.CreateObject("LevelManager");
    // The object stays inactive until `player` is set, so the manager never becomes active with
    // that field empty.
    levels->SetActive(false);
    levels->AddComponent<game::LevelManager>()->player = &mosquito->GetTransform();
    levels->SetActive(true);
    auto* canvas = world.CreateObject("ShopCanvas");
    canvas->AddComponent<engine::Canvas>();
    auto t = world.GetSystem<engine::AssetDatabase>().Load<engine::Template>(
        "templates/ui/ShopPanel.json");
    panelObject = engine::Instantiate(*t, {.parent = &canvas->GetTransform()});
    shop = panelObject->GetComponent<game::ShopPanel>();
    auto* o = world.CreateObject("Abilities");
    // The cards panel and both slot buttons go in before the manager is activated; only the
    // machine's cutscene is handed over later.
    o->SetActive(false);
    abilities = o->AddComponent<game::AbilityManager>();
    abilities->AbilitiesPanel = panelObject;
    for (int i = 0; i < 2; ++i) {
      abilities->AbilityBtns.push_back(world.CreateObject("Slot")->AddComponent<engine::Button>());
    }
    o->SetActive(true);
    auto* machineObject = world.CreateObject("BloodMachine");
    machineObject->SetActive(false);
    turn = machineObject->AddComponent<engine::CutscenePlayer>();
    // Cleared before the object is activated, so the turn waits for the machine's button instead
    // of starting by itself.
    turn->playOnAwake = false;
    turn->duration = 1;
    machineObject->SetActive(true);
    abilities->machinePlayableDir = turn;
    world.RunFrame(0.02);
  }

  // The machine used with 25 ml carried; true when the cards came up.
  bool UseMachine() {
    blood->_bloodCollected = 25;
    abilities->OnMachineBtnClick();
    // 60 frames of 0.02 s make 1.2 s, just past the turn's one second.
    for (int i = 0; i < 60; ++i) world.RunFrame(0.02);
    return panelObject->ActiveInHierarchy();
  }

  game::MosquitoBloodSuckingController* blood = nullptr;
  game::AbilityManager* abilities = nullptr;
  engine::CutscenePlayer* turn = nullptr;
};

TEST_F(MachineCards, TheMachineOffersTheShopsCardsAndTheOneTakenFillsASlot) {
  ASSERT_TRUE(UseMachine());
  EXPECT_TRUE(shop->AbilitiesPanel->ActiveSelf()) << "in a level the shop opens on its cards";
  ASSERT_EQ(shop->randomizedTypes.size(), 3u);
  // Copied before the click, because the second draw replaces the list.
  PowerupType offered = shop->randomizedTypes[2];
  // The type's number is used as an index here, which holds only while upgrade card i sells
  // powerup i.
  EXPECT_EQ(shop->abilityProperties[2].NameText->text,
            shop->upgradeProperties[static_cast<int>(offered)].Name);
  shop->AbilityCardButtons[2]->onClick.Invoke();
  EXPECT_FALSE(panelObject->ActiveInHierarchy());
  PowerupType inSlot{};
  ASSERT_TRUE(abilities->SlotPowerup(0, inSlot));
  EXPECT_EQ(inSlot, offered);
  EXPECT_TRUE(abilities->AbilityBtns[0]->GetGameObject().ActiveSelf());

  ASSERT_TRUE(UseMachine());  // the second visit draws again, without the powerup waiting
  for (PowerupType type : shop->randomizedTypes) EXPECT_NE(type, offered);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

}  // namespace
