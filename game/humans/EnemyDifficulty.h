#pragma once

#include "engine/core/Asset.h"

namespace game {

// A human's tuning, applied by its controller at start-up.
class EnemyDifficulty : public engine::Asset {
  SKEETER_TYPE(EnemyDifficulty, engine::Asset)

 public:
  float HumanMovingSpeed = 0;
  float TimeBetweenAttacks = 0;
  float HearThrowableRadius = 0;
  float DetectRadius = 0;
  float DangerScaleFactor = 0;
};

}  // namespace game
