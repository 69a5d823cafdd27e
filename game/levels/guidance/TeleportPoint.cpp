/*
 * Registers the area as a field; there is no other logic.
 */
#include "game/levels/guidance/TeleportPoint.h"

namespace game {

SKEETER_REGISTER(TeleportPoint) {
  t.Field("MyArea", &TeleportPoint::MyArea);
}

}  // namespace game
