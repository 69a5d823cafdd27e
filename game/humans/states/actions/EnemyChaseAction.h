#pragma once

#include "engine/core/Math.h"
#include "game/humans/states/EnemyAction.h"

namespace game {

// Runs after the mosquito, to the floor point below it, calling out as it starts.
class EnemyChaseAction : public EnemyAction {
  SKEETER_TYPE(EnemyChaseAction, EnemyAction)

 public:
  void ChasePlayer(EnemyStateController& controller);

  void StartState(EnemyStateController& controller) override;
  void Act(EnemyStateController& controller) override;
};

}  // namespace game
