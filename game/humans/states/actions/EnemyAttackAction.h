#pragma once

#include "engine/core/Math.h"
#include "game/humans/states/EnemyAction.h"

namespace game {

// Stands, faces the mosquito and swings every TimeBetweenAttacks seconds.
class EnemyAttackAction : public EnemyAction {
  SKEETER_TYPE(EnemyAttackAction, EnemyAction)

 public:
  // The last horizontal direction to the mosquito; only used within one call.
  engine::Vec3 _dirVector{0.0f};

  void LookAtMosquito(EnemyStateController& controller);
  void AttackAfterTime(EnemyStateController& controller);
  void Attack(EnemyStateController& controller) { Act(controller); }

  void StartState(EnemyStateController& controller) override;
  void Act(EnemyStateController& controller) override;
};

}  // namespace game
