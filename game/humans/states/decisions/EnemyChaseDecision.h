#pragma once

#include "game/humans/states/EnemyDecision.h"

namespace game {

// True while the human's patience is used up; seeing the mosquito again ends any looking around and
// any heard object.
class EnemyChaseDecision : public EnemyDecision {
  SKEETER_TYPE(EnemyChaseDecision, EnemyDecision)

 public:
  bool Decide(EnemyStateController& controller) override;
  bool IfPatienceMeterEmpty(EnemyStateController& controller) const;
};

}  // namespace game
