/*
 * Describes one upgrade level's costs, duration and factor to the engine, pairing each name with
 * its member.
 */
#include "game/ui/shop/UpgradableValues.h"

namespace game {

SKEETER_DESCRIBE_RECORD(UpgradableValues) {
  r.Field("CoinsToDeduct", &UpgradableValues::CoinsToDeduct)
      .Field("BloodNeeded", &UpgradableValues::BloodNeeded)
      .Field("Duration", &UpgradableValues::Duration)
      .Field("MulFactor", &UpgradableValues::MulFactor);
}

}  // namespace game
