/*
 * Registers the type without fields, since it carries no data.
 */
#include "game/levels/guidance/Waypoint.h"

namespace game {

SKEETER_REGISTER(Waypoint) {}

}  // namespace game
