#pragma once

#include "game/humans/states/EnemyDecision.h"

namespace game {

// True once the human has heard a knocked-over object.
class EnemyHeardThrowableDecision : public EnemyDecision {
  SKEETER_TYPE(EnemyHeardThrowableDecision, EnemyDecision)

 public:
  bool Decide(EnemyStateController& controller) override;
};

}  // namespace game
