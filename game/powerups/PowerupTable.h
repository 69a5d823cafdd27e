#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/powerups/Powerups.h"

namespace game {

// The designers' powerup table, shared by the powerup manager and the shop: one entry per
// powerup in the order of their values, each with an entry for every upgrade level the shop
// can reach.
class PowerupTable : public engine::Asset {
  SKEETER_TYPE(PowerupTable, engine::Asset)

 public:
  static constexpr int kLevels = 4;  // upgrade levels 0 to 3
  static constexpr int kPowerups = 6;

  std::vector<Powerups> powerups;

  // What is wrong with the table, or empty when nothing is.
  std::string Problem() const;
};

}  // namespace game
