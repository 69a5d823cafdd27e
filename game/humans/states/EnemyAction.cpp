/*
 * Registers the abstract action type, which has no data fields itself.
 */
#include "game/humans/states/EnemyAction.h"

namespace game {

SKEETER_REGISTER(EnemyAction) {}

}  // namespace game
