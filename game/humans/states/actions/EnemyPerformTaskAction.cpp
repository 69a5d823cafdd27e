/*
 * Puts the human to work: StartState does everything, and EnemyPerformTaskCompletedDecision counts
 * the time and ends the task.
 */
#include "game/humans/states/actions/EnemyPerformTaskAction.h"

#include "game/humans/states/EnemyStateController.h"

namespace game {

SKEETER_REGISTER(EnemyPerformTaskAction) {}

void EnemyPerformTaskAction::StartState(EnemyStateController& controller) {
  controller.CurrentAIState = EnemyAIState::PerformingTask;
  controller.UseStoppingDistanceFor(false);
  // Switching the sight off also empties its patience.
  controller.ToggleLineOfSight(false);
  controller.SetLocomotionSpeed(0);
  // Time left over from the previous task would cut this one short.
  controller.CurrentTimePerTask = 0;
  controller.ChangeUpperBodyLayerWeight(0);
  controller.DoingTask(true);
}

void EnemyPerformTaskAction::Act(EnemyStateController&) {}

}  // namespace game
