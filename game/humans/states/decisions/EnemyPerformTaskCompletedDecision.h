#pragma once

#include "game/humans/states/EnemyDecision.h"

namespace game {

// True once the task has lasted its time, when there is another spot to go to; it then ends the
// task. The task's clock runs while this is asked.
class EnemyPerformTaskCompletedDecision : public EnemyDecision {
  SKEETER_TYPE(EnemyPerformTaskCompletedDecision, EnemyDecision)

 public:
  bool Decide(EnemyStateController& controller) override;
  bool WaitForTaskEnding(EnemyStateController& controller) const;
};

}  // namespace game
