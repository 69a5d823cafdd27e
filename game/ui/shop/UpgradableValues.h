#pragma once

#include "engine/core/Field.h"

namespace game {

// One upgrade level's values in the shape of the powerup table's entries. Kept for the
// designers; the shop reads the powerup table itself.
struct UpgradableValues {
  SKEETER_RECORD(UpgradableValues)

  int CoinsToDeduct = 0;
  int BloodNeeded = 0;
  float Duration = 0;
  float MulFactor = 0;
};

}  // namespace game
