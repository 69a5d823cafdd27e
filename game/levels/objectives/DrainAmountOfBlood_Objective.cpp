/*
 * Feeds the amounts reported by the hub into the inherited blood count.
 */
#include "game/levels/objectives/DrainAmountOfBlood_Objective.h"

namespace game {

SKEETER_REGISTER(DrainAmountOfBlood_Objective) {}

void DrainAmountOfBlood_Objective::ResetValues() {
  BecomeIdle();
  // Complete ends in this call, and the asset outlives the scene, so a total left here would count
  // towards the next run.
  currentBloodAmount = 0;
}

void DrainAmountOfBlood_Objective::Subscribe() {
  if (auto* hub = HubToJoin()) {
    hub->EOnBloodDraiedFromHuman.Add(this, &DrainAmountOfBlood_Objective::HandleBloodDrained);
  }
}

void DrainAmountOfBlood_Objective::UnSubscribe() {
  if (auto* hub = _hub.Get()) {
    hub->EOnBloodDraiedFromHuman.Remove(this, &DrainAmountOfBlood_Objective::HandleBloodDrained);
  }
}

}  // namespace game
