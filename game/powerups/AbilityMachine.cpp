/*
 * Shows and hides the machine buttons as colliders tagged Animal enter and leave the trigger.
 * Entering hands this machine's cut-scene to the shared AbilityManager, whose button click later
 * plays it; leaving only hides the buttons. Without an AbilityManager neither handler changes
 * anything.
 */
#include "game/powerups/AbilityMachine.h"

#include "engine/core/GameObject.h"
#include "engine/cutscene/CutscenePlayer.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/RunLog.h"
#include "game/powerups/AbilityManager.h"
#include "game/tutorial/TutorialEventHandler.h"
#include "kit/outline/Outline.h"

namespace game {

SKEETER_REGISTER(AbilityMachine) {
  t.Field("playableDirector", &AbilityMachine::playableDirector);
  t.Field("outline", &AbilityMachine::outline);
}

void AbilityMachine::Start() {
  GameManager* game = GameManager::Instance.Get();
  if (auto* highlight = GetComponent<kit::Outline>()) {
    // With no GameManager the highlight is switched off, as it is on level 0.
    highlight->SetEnabled(game && game->CurrentLevel > 0);
  }
}

void AbilityMachine::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Animal")) return;
  AbilityManager* manager = AbilityManager::instance.Get();
  if (!manager) return;
  manager->machinePlayableDir = playableDirector;
  GameManager* game = GameManager::Instance.Get();
  engine::GameObject* button =
      (game && game->IsTutorialRunning ? manager->MachineBtnTutorial : manager->MachineBtn).Get();
  if (button) button->SetActive(true);
  RunLog(*this, "machine", "entered", {{"machine", Name()}});
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnEnteredMachineArea);
}

void AbilityMachine::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  // An empty reference counts as the mosquito leaving, so the buttons are still hidden when the
  // collider is gone.
  if (const engine::Collider* gone = other.Get(); gone && !gone->CompareTag("Animal")) return;
  AbilityManager* manager = AbilityManager::instance.Get();
  if (!manager) return;
  // Both are hidden because the tutorial flag may have changed since the entry chose one.
  if (engine::GameObject* button = manager->MachineBtn.Get()) button->SetActive(false);
  if (engine::GameObject* button = manager->MachineBtnTutorial.Get()) button->SetActive(false);
  RunLog(*this, "machine", "left", {{"machine", Name()}});
}

}  // namespace game
