#pragma once

#include "engine/core/Math.h"
#include "game/humans/states/EnemyAction.h"

namespace game {

// Walks to the next task spot with the eyes open.
class EnemyPatrolAction : public EnemyAction {
  SKEETER_TYPE(EnemyPatrolAction, EnemyAction)

 public:
  void Patrol(EnemyStateController& controller);
  void GetRandomTaskDestination(EnemyStateController& controller);

  void StartState(EnemyStateController& controller) override;
  void Act(EnemyStateController& controller) override;
};

}  // namespace game
