/*
 * Registers a human's tuning values under their field names; the type has no logic, and a new
 * instance starts with zeros.
 */
#include "game/humans/EnemyDifficulty.h"

namespace game {

SKEETER_REGISTER(EnemyDifficulty) {
  t.Field("HumanMovingSpeed", &EnemyDifficulty::HumanMovingSpeed);
  t.Field("TimeBetweenAttacks", &EnemyDifficulty::TimeBetweenAttacks);
  t.Field("HearThrowableRadius", &EnemyDifficulty::HearThrowableRadius);
  t.Field("DetectRadius", &EnemyDifficulty::DetectRadius);
  t.Field("DangerScaleFactor", &EnemyDifficulty::DangerScaleFactor);
}

}  // namespace game
