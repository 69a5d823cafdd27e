#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace game {

// The six powerups. The member names are also part of saved-preference keys.
enum class PowerupType : int32_t {
  InvisiblityPuff = 0,
  Teleportation = 1,
  HealPotion = 2,
  SpeedBooster = 3,
  StunSneeze = 4,
  Shield = 5
};
SKEETER_ENUM(PowerupType, InvisiblityPuff, Teleportation, HealPotion, SpeedBooster, StunSneeze,
             Shield)

}  // namespace game
