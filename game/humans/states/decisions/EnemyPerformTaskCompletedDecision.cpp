/*
 * Counts the working time on the controller and compares it with the duration of the current task
 * spot. EnemyPerformTaskAction zeroes that clock when work starts.
 */
#include "game/humans/states/decisions/EnemyPerformTaskCompletedDecision.h"

#include "engine/core/World.h"
#include "game/humans/states/EnemyStateController.h"
#include "game/humans/tasks/EnemyAiTask.h"

namespace game {

SKEETER_REGISTER(EnemyPerformTaskCompletedDecision) {}

bool EnemyPerformTaskCompletedDecision::Decide(EnemyStateController& controller) {
  return WaitForTaskEnding(controller);
}

bool EnemyPerformTaskCompletedDecision::WaitForTaskEnding(EnemyStateController& controller) const {
  auto* task = controller.enemyAiTask.Get();
  // A single spot has nowhere else to go: the human stays at work.
  if (task && task->MyTaskDuration <= controller.CurrentTimePerTask &&
      controller.Waypoints.size() > 1) {
    controller.DoingTask(false);
    return true;
  }
  // Runs on without a task or a second waypoint too. For a duration of 2 and frames of 0.5 s, four
  // calls answer false and the fifth true.
  controller.CurrentTimePerTask += controller.GetWorld().GetTime().DeltaTime();
  return false;
}

}  // namespace game
