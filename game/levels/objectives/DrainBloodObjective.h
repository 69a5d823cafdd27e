#pragma once

#include "game/levels/objectives/ObjectiveSO.h"

namespace game {

// An objective that counts drained blood up to a required amount (millilitres).
class DrainBloodObjective : public ObjectiveSO {
  SKEETER_TYPE(DrainBloodObjective, ObjectiveSO)

 public:
  float RequiredBloodAmount = 0;
  float currentBloodAmount = 0;

  // Adds the amount unless already complete; completes once the total reaches the requirement.
  void DrainBlood(float amount, const std::string& source);
  void ResetObjective();
};

}  // namespace game
