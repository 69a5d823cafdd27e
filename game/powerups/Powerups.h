#pragma once

#include <string>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/powerups/PowerupType.h"
#include "game/powerups/PowerupUpgrades.h"

namespace game {

// One powerup as the designers describe it: its name and icon, and one entry per upgrade
// level, level 0 first.
struct Powerups {
  SKEETER_RECORD(Powerups)

  std::string Name;
  PowerupType type = PowerupType::InvisiblityPuff;
  engine::Ref<engine::Sprite> icon;
  std::vector<PowerupUpgrades> powerupUpgrades;
};

}  // namespace game
