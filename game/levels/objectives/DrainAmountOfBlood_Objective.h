#pragma once

#include "game/levels/objectives/DrainBloodObjective.h"

namespace game {

// Drain an amount of blood: counts every amount the hub reports, whatever its source.
class DrainAmountOfBlood_Objective : public DrainBloodObjective {
  SKEETER_TYPE(DrainAmountOfBlood_Objective, DrainBloodObjective)

 public:
  void HandleBloodDrained(float amount, std::string source) { DrainBlood(amount, source); }

  void ResetValues() override;
  void Subscribe() override;
  void UnSubscribe() override;
};

}  // namespace game
