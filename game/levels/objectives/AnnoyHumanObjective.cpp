/*
 * Ties completion to the hub's detection event. Completing ends in ResetValues and so in
 * UnSubscribe, which means one detection also stops the listening.
 */
#include "game/levels/objectives/AnnoyHumanObjective.h"

namespace game {

SKEETER_REGISTER(AnnoyHumanObjective) {}

void AnnoyHumanObjective::Subscribe() {
  if (auto* hub = HubToJoin()) {
    hub->EOnHumanDetectedMosquito.Add(this, &AnnoyHumanObjective::OnHumanAnnoyed);
  }
}

void AnnoyHumanObjective::UnSubscribe() {
  if (auto* hub = _hub.Get()) {
    hub->EOnHumanDetectedMosquito.Remove(this, &AnnoyHumanObjective::OnHumanAnnoyed);
  }
}

}  // namespace game
