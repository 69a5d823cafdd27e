#pragma once

#include "engine/core/Math.h"
#include "game/humans/states/EnemyAction.h"

namespace game {

// Walks to where the mosquito was last seen and looks around there.
class EnemySearchAction : public EnemyAction {
  SKEETER_TYPE(EnemySearchAction, EnemyAction)

 public:
  void StartState(EnemyStateController& controller) override;
  void Act(EnemyStateController& controller) override;
};

}  // namespace game
