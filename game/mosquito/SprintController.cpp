/*
 * Drains a sprint timer while sprinting, refills it otherwise, and shows it as a fraction on the
 * HUD bar. The button sets _isSprinting and the speed lines; Update moves the timer and tells the
 * locomotion controller whether sprinting is allowed. Start must run first, since it fills the
 * timer and looks up the components.
 */
#include "game/mosquito/SprintController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ui/hud/MosquitoUIController.h"
#include "kit/locomotion/CreatureController.h"

namespace game {

SKEETER_REGISTER(SprintController) {
  t.Field("maxSprintTimer", &SprintController::maxSprintTimer);
  t.Field("speedLines", &SprintController::speedLines);
  t.Method("HandleSprintButton",
           static_cast<void (SprintController::*)(bool)>(&SprintController::HandleSprintButton));
  t.Method("IsMosquitoFlying", &SprintController::IsMosquitoFlying);
}

void SprintController::Start() {
  _currentSprintTimer = maxSprintTimer;
  _currentAnimal = GetComponent<kit::CreatureController>();
  UI = GetComponent<MosquitoUIController>();
}

void SprintController::HandleSprintButton(bool status) {
  // A press counts only while _mosquitoMovementStatus is true; a release always ends the sprint.
  _isSprinting = status && _mosquitoMovementStatus;
  ShowSpeedLines(_isSprinting);
}

void SprintController::HandleSprintButton(int /*stateID*/) {}

void SprintController::Update() {
  float dt = GetWorld().GetTime().DeltaTime();
  if (_isSprinting) {
    _currentSprintTimer -= dt;
    if (_currentSprintTimer <= 0) {
      // An empty timer forbids sprinting but leaves _isSprinting set, so refilling waits until
      // HandleSprintButton clears it.
      ShowSpeedLines(false);
      _currentSprintTimer = 0;
      if (_currentAnimal) _currentAnimal->SetSprintAllowed(false);
    }
  } else {
    // Refills as fast as it drains: 2 s of sprinting takes 2 s to restore.
    _currentSprintTimer += dt;
    if (_currentAnimal) _currentAnimal->SetSprintAllowed(true);
    _currentSprintTimer = std::min(_currentSprintTimer, maxSprintTimer);
  }
  if (UI && maxSprintTimer > 0) UI->SetSprintBar(_currentSprintTimer / maxSprintTimer);
}

void SprintController::ShowSpeedLines(bool show) {
  if (speedLines) speedLines->SetActive(show);
}

}  // namespace game
