#pragma once

#include "game/humans/states/EnemyDecision.h"

namespace game {

// True while the mosquito can be struck: within reach, seen, flying in the open and not drinking,
// and the level still on. Otherwise the human goes back to walking.
class EnemyAttackDecision : public EnemyDecision {
  SKEETER_TYPE(EnemyAttackDecision, EnemyDecision)

 public:
  bool Decide(EnemyStateController& controller) override;
};

}  // namespace game
