/*
 * Describes a powerup's record fields by name, with its upgrade levels nested inside.
 */
#include "game/powerups/Powerups.h"

namespace game {

SKEETER_DESCRIBE_RECORD(Powerups) {
  r.Field("Name", &Powerups::Name)
      .Field("type", &Powerups::type)
      .Field("icon", &Powerups::icon)
      .Field("powerupUpgrades", &Powerups::powerupUpgrades);
}

}  // namespace game
