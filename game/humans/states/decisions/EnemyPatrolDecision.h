#pragma once

#include "game/humans/states/EnemyDecision.h"

namespace game {

// True once the human's patience with the mosquito has run out.
class EnemyPatrolDecision : public EnemyDecision {
  SKEETER_TYPE(EnemyPatrolDecision, EnemyDecision)

 public:
  bool Decide(EnemyStateController& controller) override;
  bool IsPatienceMeterEmpty(const EnemyStateController& controller) const;
};

}  // namespace game
