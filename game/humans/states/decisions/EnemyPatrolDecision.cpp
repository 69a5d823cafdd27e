/*
 * Passes on the controller's PatienceMeterEmpty flag through a const reference, so unlike
 * EnemyChaseDecision it leaves the controller unchanged.
 */
#include "game/humans/states/decisions/EnemyPatrolDecision.h"

#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyPatrolDecision) {}

bool EnemyPatrolDecision::Decide(EnemyStateController& controller) {
  return IsPatienceMeterEmpty(controller);
}

bool EnemyPatrolDecision::IsPatienceMeterEmpty(const EnemyStateController& controller) const {
  return controller.PatienceMeterEmpty;
}

}  // namespace game
