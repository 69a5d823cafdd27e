/*
 * Compares the human's place with the position of CurrentTaskTransform, the same spot
 * EnemyPatrolAction walks to, and changes nothing.
 */
#include "game/humans/states/decisions/EnemyPerformTaskDecision.h"

#include "engine/core/Transform.h"
#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyPerformTaskDecision) {}

bool EnemyPerformTaskDecision::Decide(EnemyStateController& controller) {
  return CheckIfTaskDestinationReached(controller);
}

bool EnemyPerformTaskDecision::CheckIfTaskDestinationReached(
    const EnemyStateController& controller) const {
  auto* spot = controller.CurrentTaskTransform.Get();
  // Without a spot the answer is false, and no position is read.
  return spot && controller.WithinReachOf(spot->Position());
}

}  // namespace game
