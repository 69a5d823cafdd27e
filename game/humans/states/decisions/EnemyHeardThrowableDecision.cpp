/*
 * Reports the HeardThrowable flag without clearing it; EnemyInvestigatingSoundAction and
 * EnemyChaseDecision do that.
 */
#include "game/humans/states/decisions/EnemyHeardThrowableDecision.h"

#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyHeardThrowableDecision) {}

bool EnemyHeardThrowableDecision::Decide(EnemyStateController& controller) {
  return controller.HeardThrowable;
}

}  // namespace game
