/*
 * Tests the two ways to get powerups: the blood machine with its cards and slots, and pickups
 * floating in the level. At the machine, entering the volume shows a button, the button plays a
 * cut-scene if there is enough blood, the end of the cut-scene opens the cards, and a chosen card
 * fills a slot whose click starts the powerup. Pickups skip all of that and act on contact.
 * Results are read from the components, the toast and the journal of events that Times searches.
 */
#include <gtest/gtest.h>

#include "engine/cutscene/CutscenePlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/levels/LevelManager.h"
#include "game/powerups/AbilityMachine.h"
#include "game/powerups/AbilityManager.h"
#include "game/powerups/PowerupTrigger.h"
#include "game/powerups/PowerupWorld.h"
#include "game/tutorial/TutorialEventHandler.h"
#include "kit/toast/Toast.h"

namespace {

using game::PowerupType;

// The blood machine in a level: its volume with a 2 s cut-scene, the machine buttons, the
// cards' panel and the two slots with their icons.
class Machine : public poweruptest::PowerupWorld {
 protected:
  Machine() {
    auto* levelsObject = world.CreateObject("LevelManager");
    // The objects stay inactive while they are wired, so their components first become active with
    // the references already set.
    levelsObject->SetActive(false);
    levelsObject->AddComponent<game::LevelManager>()->player = &player->GetTransform();
    levelsObject->SetActive(true);
    auto* o = world.CreateObject("Abilities");
    o->SetActive(false);
    abilities = o->AddComponent<game::AbilityManager>();
    abilities->AbilitiesPanel = Hidden("Cards");
    abilities->MachineBtn = Hidden("MachineBtn");
    abilities->MachineBtnTutorial = Hidden("MachineBtnTutorial");
    for (int i = 0; i < 2; ++i) {
      auto* slot = world.CreateObject("Slot" + std::to_string(i));
      abilities->AbilityBtns.push_back(slot->AddComponent<engine::Button>());
      icons.push_back(world.CreateObject("Icon")->AddComponent<engine::Image>());
      abilities->Abilityicons.push_back(icons.back());
    }
    o->SetActive(true);
    auto* machineObject = world.CreateObject("BloodMachine");
    machineObject->SetActive(false);
    cutscene = machineObject->AddComponent<engine::CutscenePlayer>();
    // The cut-scene must wait for the button; the tests time it from that click.
    cutscene->playOnAwake = false;
    cutscene->duration = 2;
    machine = machineObject->AddComponent<game::AbilityMachine>();
    machine->playableDirector = cutscene;
    machineObject->SetActive(true);
    for (size_t i = 0; i < manager->powerups.size(); ++i) {
      // Each powerup gets its own sprite, stored at the powerup's index, so a slot's icon can be
      // recognised by address: sprites[5] is the shield's. The unique_ptr keeps those addresses
      // fixed while the vector grows.
      sprites.push_back(std::make_unique<engine::Sprite>());
      manager->powerups[i].icon = sprites.back().get();
    }
    world.RunFrame(0.02);
  }
  engine::GameObject* Hidden(const char* name) {
    auto* o = world.CreateObject(name);
    o->SetActive(false);
    return o;
  }
  std::string Toast() { return world.GetSystem<kit::Toast>().Message(); }
  // Fly in, press the machine button, wait out the cut-scene and take a card.
  void Choose(PowerupType powerup) {
    machine->OnTriggerEnter(*collider);
    abilities->OnMachineBtnClick();
    // Slightly longer than the 2 s cut-scene, so the panel is open by then.
    Run(2.1);
    // A failure here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(abilities->AbilitiesPanel->ActiveInHierarchy());
    // The card number is the enum's own value, so the order of the cards depends on the order of
    // PowerupType.
    abilities->ChooseAbilityCard(static_cast<int>(powerup));
  }
  // Fires the click handlers directly, without pointer input.
  void Click(int slot) { abilities->AbilityBtns[slot]->onClick.Invoke(); }

  game::AbilityManager* abilities = nullptr;
  game::AbilityMachine* machine = nullptr;
  engine::CutscenePlayer* cutscene = nullptr;
  std::vector<engine::Image*> icons;
  std::vector<std::unique_ptr<engine::Sprite>> sprites;
};

TEST_F(Machine, FlyingInShowsTheButtonOrItsTutorialTwinAndFlyingOutHidesBoth) {
  EXPECT_FALSE(abilities->AbilityBtns[0]->GetGameObject().ActiveInHierarchy());
  machine->OnTriggerEnter(*collider);
  EXPECT_TRUE(abilities->MachineBtn->ActiveInHierarchy());
  // Entering also hands this machine's cut-scene to the manager, which the button click then
  // plays.
  EXPECT_EQ(abilities->machinePlayableDir.Get(), cutscene);
  machine->OnTriggerExit(collider);
  EXPECT_FALSE(abilities->MachineBtn->ActiveInHierarchy());
  gameManager->IsTutorialRunning = true;
  machine->OnTriggerEnter(*collider);
  EXPECT_TRUE(abilities->MachineBtnTutorial->ActiveInHierarchy());
  EXPECT_FALSE(abilities->MachineBtn->ActiveInHierarchy());
}

// The limit is inclusive: 19.9 is refused and exactly 20 passes, while a tutorial lets even 0
// through.
TEST_F(Machine, NeedsTwentyMillilitresUnlessATutorialRuns) {
  struct Case {
    float blood;
    bool tutorial;
    bool runs;
  };
  for (Case c : {Case{19.9f, false, false}, Case{20, false, true}, Case{0, true, true}}) {
    SCOPED_TRACE(c.blood);
    sucking->_bloodCollected = c.blood;
    gameManager->IsTutorialRunning = c.tutorial;
    // Clears the toast left by an earlier case, which would otherwise count as a refusal in this
    // one.
    world.GetSystem<kit::Toast>().Hide();
    machine->OnTriggerEnter(*collider);
    abilities->OnMachineBtnClick();
    EXPECT_EQ(abilities->IsRotating, c.runs);
    EXPECT_EQ(world.GetSystem<kit::Toast>().IsShowing(), !c.runs);
    if (!c.runs) {
      EXPECT_EQ(Toast(), "No Enough Blood!");
    }
    Run(2.1);
    EXPECT_EQ(abilities->AbilitiesPanel->ActiveInHierarchy(), c.runs);
    EXPECT_FALSE(abilities->IsRotating);
    EXPECT_EQ(sucking->_bloodCollected, c.blood) << "the blood is only compared";
    // Closes the cards again, so the next case cannot pass on a panel left open.
    abilities->AbilitiesPanel->SetActive(false);
  }
}

TEST_F(Machine, AClickDuringTheAnimationIsIgnored) {
  sucking->_bloodCollected = 25;
  machine->OnTriggerEnter(*collider);
  abilities->OnMachineBtnClick();
  // The second click falls 1.5 s into the 2 s cut-scene. If it restarted the animation, the cards
  // would not open until 3.5 s, yet they are expected at 2.1 s.
  Run(1.5);
  abilities->OnMachineBtnClick();
  Run(0.6);
  EXPECT_TRUE(abilities->AbilitiesPanel->ActiveInHierarchy()) << "shown 2 s after the first click";
  EXPECT_EQ(Times("machine", "started").size(), 1u);
}

// 30 ml would be enough blood, so the refusal comes from the two choices that have not been used
// yet.
TEST_F(Machine, RefusesAThirdWhileTwoChosenPowerupsWait) {
  sucking->_bloodCollected = 30;
  Choose(PowerupType::Shield);
  Choose(PowerupType::HealPotion);
  EXPECT_EQ(abilities->selectedPowerups,
            (std::vector<PowerupType>{PowerupType::Shield, PowerupType::HealPotion}));
  abilities->OnMachineBtnClick();
  EXPECT_EQ(Toast(), "You can only select 2 powerups at a time!");
  EXPECT_FALSE(abilities->IsRotating);
}

// Two things are tracked apart: the list of powerups still waiting, and the slot that the next
// card goes to. Using the shield shortens the list to one and so permits a third card, which lands
// in slot 0 because the slots take turns, not because slot 0 was used.
TEST_F(Machine, TheSlotsFillInTurnAndTheThirdChoiceReplacesSlotZero) {
  sucking->_bloodCollected = 30;
  Choose(PowerupType::Shield);
  Choose(PowerupType::SpeedBooster);
  EXPECT_EQ(icons[0]->sprite.Get(), sprites[5].get());
  EXPECT_EQ(icons[1]->sprite.Get(), sprites[3].get());
  Click(0);  // the shield starts and no longer waits
  EXPECT_TRUE(health->ShieldActive());
  EXPECT_EQ(abilities->selectedPowerups, (std::vector<PowerupType>{PowerupType::SpeedBooster}));
  Choose(PowerupType::InvisiblityPuff);
  EXPECT_EQ(icons[0]->sprite.Get(), sprites[0].get());
  EXPECT_EQ(abilities->selectedPowerups,
            (std::vector<PowerupType>{PowerupType::SpeedBooster, PowerupType::InvisiblityPuff}));
  // Slot 0 now starts invisibility. The shield's single activation proves that its old click
  // handler was removed and not just joined by the new one.
  Click(0);
  EXPECT_TRUE(look->Enabled());
  EXPECT_EQ(Times("powerup", "activated", "Shield").size(), 1u) << "slot 0 no longer starts it";
  Click(1);
  // The first click already emptied the waiting list, so a slot's click does not depend on its
  // powerup still being in that list.
  Click(1);  // a used slot stays and starts its powerup again
  EXPECT_EQ(Times("powerup", "activated", "SpeedBooster").size(), 2u);
  EXPECT_TRUE(abilities->selectedPowerups.empty());
}

// The next slot moves on with each choice, not with each use. Shield took slot 0 and StunSneeze
// takes slot 1, which brings the counter back to 0.
TEST_F(Machine, ASecondChoiceAfterTheFirstWasUsedStillFillsSlotOne) {
  sucking->_bloodCollected = 30;
  Choose(PowerupType::Shield);
  Click(0);
  Choose(PowerupType::StunSneeze);
  EXPECT_TRUE(abilities->AbilityBtns[1]->GetGameObject().ActiveInHierarchy());
  EXPECT_FALSE(abilities->AbilitiesPanel->ActiveInHierarchy());
  EXPECT_EQ(abilities->selectedPowerups, (std::vector<PowerupType>{PowerupType::StunSneeze}));
  EXPECT_EQ(abilities->AbilitySelectedNo, 0);
}

class Pickups : public poweruptest::PowerupWorld {
 protected:
  game::PowerupTrigger* Make(PowerupType type) {
    auto* o = world.CreateObject("Pickup");
    auto* trigger = o->AddComponent<game::PowerupTrigger>();
    trigger->myType = type;
    return trigger;
  }
};

TEST_F(Pickups, FlyingThroughAPickupAgainRestartsItsPowerup) {
  auto* pickup = Make(PowerupType::InvisiblityPuff);  // 8 s at level 0
  auto* cup = world.CreateObject("Cup")->AddComponent<engine::BoxCollider>();
  // The cup is not the mosquito, so this contact starts nothing and is not among the two pick-ups
  // counted at the end.
  pickup->OnTriggerEnter(*cup);
  EXPECT_FALSE(look->Enabled());
  pickup->OnTriggerEnter(*collider);
  pickup->OnTriggerExit(collider);
  Run(4);
  pickup->OnTriggerEnter(*collider);
  // 11.9 s after the first pick-up, well past its 8 s, but just 7.9 s after the second. The next
  // 0.2 s pass the restarted end.
  Run(7.9);
  EXPECT_TRUE(look->Enabled());
  Run(0.2);
  EXPECT_FALSE(look->Enabled());
  EXPECT_EQ(Times("pickup", "picked").size(), 2u);
}

// Healing comes from the stay calls, one per step, so a test that only enters the zone would see
// no change.
TEST_F(Pickups, AHealZoneRefillsWhileTheMosquitoStaysAndStopsWhenItLeaves) {
  auto* zone = Make(PowerupType::HealPotion);
  health->CurrentHealth = 30;
  zone->OnTriggerEnter(*collider);
  EXPECT_EQ(health->CurrentHealth, 30) << "entering alone heals nothing";
  world.RunFrame(0.02);
  zone->OnTriggerStay(*collider);
  EXPECT_FLOAT_EQ(health->CurrentHealth, 30.1f);
  world.RunFrame(0.02);  // the health's own step: 0.1 more, then the heal's end adds 17.5
  EXPECT_FLOAT_EQ(health->CurrentHealth, 47.7f);
  // One stay and one frame added 17.7 above (0.1 + 0.1 + 17.5). At that rate the health goes 47.7,
  // 65.4, 83.1 and passes 100 in the third round; the fourth is spare.
  for (int i = 0; i < 4; ++i) {
    zone->OnTriggerStay(*collider);
    world.RunFrame(0.02);
  }
  EXPECT_GE(health->CurrentHealth, 100) << "full within a few steps";
  zone->OnTriggerExit(collider);
  EXPECT_FALSE(health->Healing());
  EXPECT_TRUE(Times("powerup", "activated").empty()) << "a heal zone is not the potion";
}

}  // namespace
