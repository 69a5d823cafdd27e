/*
 * Joins the controller's blow test with the mosquito's state. A false answer also sets the
 * locomotion animation, so asking has an effect.
 */
#include "game/humans/states/decisions/EnemyAttackDecision.h"

#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyAttackDecision) {}

bool EnemyAttackDecision::Decide(EnemyStateController& controller) {
  bool canStrike =
      controller.BlowWouldLand() && controller.GetMosquitoState() == MosquitoState::DoingOtherStuff;
  if (!canStrike) controller.SetLocomotionAnimation();
  return canStrike;
}

}  // namespace game
