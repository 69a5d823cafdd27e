/*
 * Describes one upgrade level's fields by name for the record system, the unused BloodNeeded
 * included.
 */
#include "game/powerups/PowerupUpgrades.h"

namespace game {

SKEETER_DESCRIBE_RECORD(PowerupUpgrades) {
  r.Field("CoinsNeeded", &PowerupUpgrades::CoinsNeeded)
      .Field("BloodNeeded", &PowerupUpgrades::BloodNeeded)
      .Field("Duration", &PowerupUpgrades::Duration)
      .Field("MulFactor", &PowerupUpgrades::MulFactor);
}

}  // namespace game
