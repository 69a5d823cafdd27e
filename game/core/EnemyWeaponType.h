#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// The weapon a human strikes with; the value indexes the weapons container and is the
// animator's "WeaponIndex".
enum class EnemyWeaponType { Swatter = 0, FireTorch = 1 };
SKEETER_ENUM(EnemyWeaponType, Swatter, FireTorch)

}  // namespace game
