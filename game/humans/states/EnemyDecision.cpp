/*
 * Registers the abstract decision type, which has no data fields itself.
 */
#include "game/humans/states/EnemyDecision.h"

namespace game {

SKEETER_REGISTER(EnemyDecision) {}

}  // namespace game
