#pragma once

#include "engine/core/Math.h"
#include "game/humans/states/EnemyAction.h"

namespace game {

// Works at the task spot reached: placement, prop, sound; blind while at it.
class EnemyPerformTaskAction : public EnemyAction {
  SKEETER_TYPE(EnemyPerformTaskAction, EnemyAction)

 public:
  float _currentTime = 0;  // carried by the asset, never read

  void PerformTask(EnemyStateController&) {}

  void StartState(EnemyStateController& controller) override;
  void Act(EnemyStateController& controller) override;
};

}  // namespace game
