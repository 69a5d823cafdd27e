/*
 * Carries a powerup from the machine button to its use. A click checks the waiting list and the
 * blood, then starts a routine that plays the cut-scene and opens the card panel; a card click
 * fills one slot and closes the panel; a slot press hands the powerup to PowerupManager.
 * `selectedPowerups` and the slots' `waiting` flags must change together, since the list's size
 * decides whether the machine may start again. `IsRotating` blocks further clicks while the
 * routine runs.
 */
#include "game/powerups/AbilityManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/cutscene/CutscenePlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/RunLog.h"
#include "game/levels/LevelManager.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/powerups/PowerupManager.h"
#include "game/powerups/SoundSetClip.h"
#include "game/tutorial/TutorialEventHandler.h"
#include "game/ui/ResourceManager.h"
#include "kit/toast/Toast.h"

namespace game {

namespace {
constexpr float kMessageSeconds = 1.5f;
}

engine::Ref<AbilityManager> AbilityManager::instance;

SKEETER_REGISTER(AbilityManager) {
  t.Field("AbilitiesPanel", &AbilityManager::AbilitiesPanel);
  t.Field("MachineBtn", &AbilityManager::MachineBtn);
  t.Field("MachineBtnTutorial", &AbilityManager::MachineBtnTutorial);
  t.Field("AbilityBtns", &AbilityManager::AbilityBtns);
  t.Field("Abilityicons", &AbilityManager::Abilityicons);
  t.Field("MosquitoIsInSaveArea", &AbilityManager::MosquitoIsInSaveArea);
  t.Field("deductionFactor", &AbilityManager::deductionFactor);
  t.Method("OnMachineBtnClick", &AbilityManager::OnMachineBtnClick);
  t.Method("ChooseAbilityCard", &AbilityManager::ChooseAbilityCard);
  t.Method("PressSlot", &AbilityManager::PressSlot);
  // The routine is started by this name, so it must match the string in OnMachineBtnClick.
  t.Routine("MachineAnimation", &AbilityManager::MachineAnimation);
}

void AbilityManager::Awake() {
  instance = this;
}

void AbilityManager::Start() {
  for (const auto& button : AbilityBtns) {
    if (button) button->GetGameObject().SetActive(false);
  }
}

void AbilityManager::SetMosquitoIsInSaveArea(bool inside) {
  if (AbilityManager* manager = instance.Get()) manager->MosquitoIsInSaveArea = inside;
}

void AbilityManager::ShowMessage(const char* text) const {
  GetWorld().GetSystem<kit::Toast>().Show(text, kMessageSeconds);
  RunLog(*this, "machine", "refused", {{"message", text}});
}

void AbilityManager::OnMachineBtnClick() {
  if (IsRotating) return;
  if (selectedPowerups.size() > 1) {
    ShowMessage("You can only select 2 powerups at a time!");
    return;
  }
  // Set before the remaining checks, so a path that does not start the routine has to clear it
  // again; on success MachineAnimation clears it after opening the panel.
  IsRotating = true;
  LevelManager* levels = LevelManager::Instance.Get();
  engine::Transform* player = levels ? levels->player.Get() : nullptr;
  bloodController = player ? player->GetComponent<MosquitoBloodSuckingController>() : nullptr;
  if (!bloodController) {
    IsRotating = false;
    return;
  }
  GameManager* game = GameManager::Instance.Get();
  bool tutorial = game && game->IsTutorialRunning;
  // With the default factor of 20, 19 blood is refused and 20 is enough; a running tutorial passes
  // whatever the amount.
  if (bloodController->_bloodCollected >= deductionFactor || tutorial) {
    RunLog(*this, "machine", "started", {{"blood", bloodController->_bloodCollected}});
    StartRoutine("MachineAnimation");
  } else {
    ShowMessage("No Enough Blood!");
    IsRotating = false;
  }
  // Raised after a refusal for lack of blood too, but not after the early returns above.
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnMachineBtnClick);
}

// The deduction sound falls at the middle of the cut-scene and the panel opens at its end: for a
// length of 4 seconds, at 2 and at 4. With no cut-scene set, `d` stays 0 and the panel opens
// without that delay.
engine::Routine AbilityManager::MachineAnimation() {
  float d = 0;
  if (engine::CutscenePlayer* machine = machinePlayableDir.Get()) {
    machine->Play();
    PlaySoundSetClip(&SoundsSO::SFX_AbilityMachine);
    d = static_cast<float>(machine->Duration());
  }
  co_await engine::WaitSeconds{d / 2};
  PlaySoundSetClip(&SoundsSO::SFX_BloodDeduct);
  co_await engine::WaitSeconds{d / 2};
  if (engine::GameObject* panel = AbilitiesPanel.Get()) panel->SetActive(true);
  if (ResourceManager* wallet = ResourceManager::Instance.Get()) {
    if (engine::GameObject* coins = wallet->CoinsImage.Get()) coins->SetActive(true);
  }
  IsRotating = false;
  RunLog(*this, "machine", "cards", {});
}

void AbilityManager::ChooseAbilityCard(int powerup) {
  if (powerup < 0 || powerup > 5) return;
  if (selectedPowerups.size() <= 1) selectedPowerups.push_back(static_cast<PowerupType>(powerup));
  AbilityCardBtnClick(static_cast<PowerupType>(powerup));
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnAbilityCardBtnClick);
}

void AbilityManager::RemoveOne(PowerupType powerup) {
  // Erases a single match, since both slots can hold the same powerup and the other slot's entry
  // has to stay.
  auto found = std::find(selectedPowerups.begin(), selectedPowerups.end(), powerup);
  if (found != selectedPowerups.end()) selectedPowerups.erase(found);
}

// The card has just appended `powerup`; a slot's earlier powerup that still waits is the one
// it replaces, so the list keeps one entry per waiting slot.
void AbilityManager::AbilityCardBtnClick(PowerupType powerup) {
  int n = std::clamp(AbilitySelectedNo, 0, kSlots - 1);
  Slot& slot = _slots[n];
  // Example: the slots hold A and B and B is used, leaving [A]; choosing C makes [A, C], and
  // refilling slot 0 removes A, leaving [C] for the one waiting slot.
  if (slot.filled && slot.waiting) RemoveOne(slot.powerup);
  slot = {true, true, powerup};
  RunLog(*this, "machine", "chosen", {{"type", EnumName(powerup)}, {"slot", n}});
  if (static_cast<size_t>(n) < AbilityBtns.size()) {
    if (engine::Button* button = AbilityBtns[n].Get()) {
      button->GetGameObject().SetActive(true);
      if (static_cast<size_t>(n) < Abilityicons.size()) {
        if (PowerupManager* powerups = PowerupManager::instance.Get()) {
          powerups->ChangeIcon(Abilityicons[n].Get(), powerup);
        }
      }
      // A refilled slot would otherwise keep its earlier listener, and one click would press it
      // twice.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener(*this, [this, n] { PressSlot(n); });
    }
  }
  if (engine::GameObject* panel = AbilitiesPanel.Get()) panel->SetActive(false);
  AbilitySelectedNo = n == 0 ? 1 : 0;
}

void AbilityManager::PressSlot(int n) {
  if (n < 0 || n >= kSlots || !_slots[n].filled) return;
  Slot& slot = _slots[n];
  RunLog(*this, "powerup", "slot", {{"slot", n}, {"type", EnumName(slot.powerup)}});
  if (PowerupManager* powerups = PowerupManager::instance.Get()) {
    powerups->OnPowerUpBtnClick(slot.powerup);
  }
  // A pressed slot stays filled and can be pressed again; the check keeps a repeat press from
  // erasing an equal powerup that waits in the other slot.
  if (slot.waiting) RemoveOne(slot.powerup);
  slot.waiting = false;
  PlaySoundSetClip(&SoundsSO::SFX_Click, 0);
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnAbilityBtnClick);
}

bool AbilityManager::SlotPowerup(int n, PowerupType& out) const {
  if (n < 0 || n >= kSlots || !_slots[n].filled) return false;
  out = _slots[n].powerup;
  return true;
}

}  // namespace game
