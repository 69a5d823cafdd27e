/*
 * Adds up drained blood and completes when the total reaches the requirement.
 */
#include "game/levels/objectives/DrainBloodObjective.h"

namespace game {

SKEETER_REGISTER(DrainBloodObjective) {
  t.Field("RequiredBloodAmount", &DrainBloodObjective::RequiredBloodAmount);
}

void DrainBloodObjective::DrainBlood(float amount, const std::string&) {
  if (IsCompleted) return;
  currentBloodAmount += amount;
  // Reaching the amount exactly is enough: with 5 required, 3 and then 2 complete it.
  if (RequiredBloodAmount <= currentBloodAmount) Complete();
}

// Unlike BecomeIdle, this keeps the subscription and the completion handlers.
void DrainBloodObjective::ResetObjective() {
  IsCompleted = false;
  currentBloodAmount = 0;
}

}  // namespace game
