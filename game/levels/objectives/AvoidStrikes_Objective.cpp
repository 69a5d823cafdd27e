/*
 * Counts missed strikes reported by the hub and completes at the set number.
 */
#include "game/levels/objectives/AvoidStrikes_Objective.h"

namespace game {

SKEETER_REGISTER(AvoidStrikes_Objective) {
  t.Field("StrikesToAvoid", &AvoidStrikes_Objective::StrikesToAvoid);
}

void AvoidStrikes_Objective::CountStrikesMissed() {
  ++_currentStrikes;
  // With 3 strikes to avoid, the third miss completes the objective, and Complete then sets the
  // count back to 0 through ResetValues.
  if (_currentStrikes >= StrikesToAvoid) Complete();
}

void AvoidStrikes_Objective::ResetValues() {
  BecomeIdle();
  _currentStrikes = 0;
}

void AvoidStrikes_Objective::Subscribe() {
  if (auto* hub = HubToJoin()) {
    hub->EOnStrikeMissed.Add(this, &AvoidStrikes_Objective::CountStrikesMissed);
  }
}

void AvoidStrikes_Objective::UnSubscribe() {
  if (auto* hub = _hub.Get()) {
    hub->EOnStrikeMissed.Remove(this, &AvoidStrikes_Objective::CountStrikesMissed);
  }
}

}  // namespace game
