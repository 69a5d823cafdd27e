#pragma once

#include "engine/core/Math.h"
#include "game/humans/states/EnemyAction.h"

namespace game {

// Hurries to a knocked-over object it heard and looks around there.
class EnemyInvestigatingSoundAction : public EnemyAction {
  SKEETER_TYPE(EnemyInvestigatingSoundAction, EnemyAction)

 public:
  void StartState(EnemyStateController& controller) override;
  void Act(EnemyStateController& controller) override;
};

}  // namespace game
