/*
 * Times an investigation by being asked: each false answer adds one frame to the controller's
 * CurrentSearchingTime, and the true one resets it and ends the looking animation.
 */
#include "game/humans/states/decisions/EnemyInvestigationCompleteDecision.h"

#include "engine/core/World.h"
#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyInvestigationCompleteDecision) {}

bool EnemyInvestigationCompleteDecision::Decide(EnemyStateController& controller) {
  return IsSearchingCompleted(controller);
}

bool EnemyInvestigationCompleteDecision::IsSearchingCompleted(
    EnemyStateController& controller) const {
  // Tested before adding: from zero with frames of 0.5 s, twenty calls answer false and the next
  // true.
  if (controller.CurrentSearchingTime >= kInvestigationTime) {
    controller.CurrentSearchingTime = 0;
    controller.SetLookingAnimation(false);
    return true;
  }
  controller.CurrentSearchingTime += controller.GetWorld().GetTime().DeltaTime();
  return false;
}

}  // namespace game
