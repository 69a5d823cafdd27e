/*
 * Registers the powerup list as a field and checks its shape, stopping at the first problem found.
 */
#include "game/powerups/PowerupTable.h"

#include <fmt/format.h>

#include "game/core/RunLog.h"

namespace game {

SKEETER_REGISTER(PowerupTable) {
  t.Field("powerups", &PowerupTable::powerups);
}

std::string PowerupTable::Problem() const {
  // The count must match exactly, which also keeps the cast from index to PowerupType below within
  // the six powerups.
  if (powerups.size() != kPowerups) {
    return fmt::format("has {} powerups, {} expected", powerups.size(), kPowerups);
  }
  for (size_t i = 0; i < powerups.size(); ++i) {
    const Powerups& p = powerups[i];
    auto expected = static_cast<PowerupType>(i);
    if (p.type != expected) {
      return fmt::format("/powerups/{} is {}, but entry {} must be {}", i, EnumName(p.type), i,
                         EnumName(expected));
    }
    // More levels than needed are accepted; only a shortage is a problem.
    if (p.powerupUpgrades.size() < kLevels) {
      return fmt::format("/powerups/{} ({}) has {} upgrade levels, {} needed", i, EnumName(p.type),
                         p.powerupUpgrades.size(), kLevels);
    }
  }
  return {};
}

}  // namespace game
