#pragma once

#include "engine/core/Field.h"

namespace game {

// One upgrade level of a powerup: the shop's price of the next level, and the powerup's
// length and strength at this one (MulFactor: the speed booster's multiplier, the heal
// potion's healing; the others ignore it).
struct PowerupUpgrades {
  SKEETER_RECORD(PowerupUpgrades)

  int CoinsNeeded = 0;
  int BloodNeeded = 0;  // not used
  float Duration = 12;
  float MulFactor = 1;
};

}  // namespace game
