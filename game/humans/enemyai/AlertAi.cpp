/*
 * Registers TargetForAi as a data field; OnAlert is static and not registered.
 */
#include "game/humans/enemyai/AlertAi.h"

#include "engine/core/Transform.h"

namespace game {

SKEETER_REGISTER(AlertAi) {
  t.Field("TargetForAi", &AlertAi::TargetForAi);
}

}  // namespace game
