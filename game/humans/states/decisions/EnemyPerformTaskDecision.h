#pragma once

#include "game/humans/states/EnemyDecision.h"

namespace game {

// True once the human stands at its task spot.
class EnemyPerformTaskDecision : public EnemyDecision {
  SKEETER_TYPE(EnemyPerformTaskDecision, EnemyDecision)

 public:
  bool Decide(EnemyStateController& controller) override;
  bool CheckIfTaskDestinationReached(const EnemyStateController& controller) const;
};

}  // namespace game
