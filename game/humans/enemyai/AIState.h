#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// The states of the all-in-one human behaviour (EnemyAi).
enum class AIState {
  Idle = 0,
  Roaming = 1,
  Chase = 2,
  Search = 3,
  Attack = 4,
  SmokeBombed = 5,
  Confuse = 6,
  DoingTask = 7
};
SKEETER_ENUM(AIState, Idle, Roaming, Chase, Search, Attack, SmokeBombed, Confuse, DoingTask)

}  // namespace game
