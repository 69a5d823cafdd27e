/*
 * Runs the patrolling state at half locomotion speed with sight on. StartState asks the controller
 * for a random transform and opens the blood-sucking points, which attack and chase close; each
 * Act then sends the human to the position of CurrentTaskTransform.
 */
#include "game/humans/states/actions/EnemyPatrolAction.h"

#include "engine/core/Transform.h"
#include "game/humans/body/Human.h"
#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyPatrolAction) {}

void EnemyPatrolAction::StartState(EnemyStateController& controller) {
  controller.CurrentAIState = EnemyAIState::Patrolling;
  controller.UseStoppingDistanceFor(false);
  controller.ToggleLineOfSight(true);
  controller.SetLocomotionSpeed(0.5f);
  GetRandomTaskDestination(controller);
  controller.ChangeUpperBodyLayerWeight(0);
  controller.DoingTask(false);
  if (auto* body = controller.HumanComponent.Get()) body->EnableAllBloodSuckingPoints();
}

void EnemyPatrolAction::Act(EnemyStateController& controller) {
  Patrol(controller);
}

void EnemyPatrolAction::Patrol(EnemyStateController& controller) {
  // The position is read afresh on each call; without a spot the destination is left as it was.
  if (auto* spot = controller.CurrentTaskTransform.Get())
    controller.SetDestination(spot->Position());
}

void EnemyPatrolAction::GetRandomTaskDestination(EnemyStateController& controller) {
  controller.GetRandomTransform();
}

}  // namespace game
