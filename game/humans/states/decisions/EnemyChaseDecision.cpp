/*
 * Reads the same flag as EnemyPatrolDecision, but a true answer also stops the looking animation
 * and drops the heard object; a false one changes nothing.
 */
#include "game/humans/states/decisions/EnemyChaseDecision.h"

#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyChaseDecision) {}

bool EnemyChaseDecision::Decide(EnemyStateController& controller) {
  return IfPatienceMeterEmpty(controller);
}

bool EnemyChaseDecision::IfPatienceMeterEmpty(EnemyStateController& controller) const {
  if (!controller.PatienceMeterEmpty) return false;
  controller.SetLookingAnimation(false);
  controller.HeardThrowable = false;
  return true;
}

}  // namespace game
