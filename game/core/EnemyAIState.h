#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// What a human is doing, as the action of its current state last set it.
enum class EnemyAIState {
  Patrolling = 0,
  PerformingTask = 1,
  Chasing = 2,
  Searching = 3,
  InvestigatingSound = 4,
  Attacking = 5
};
SKEETER_ENUM(EnemyAIState, Patrolling, PerformingTask, Chasing, Searching, InvestigatingSound,
             Attacking)

}  // namespace game
