/*
 * Joins and leaves the hub's sitting event; sitting on anyone but the target leaves the objective
 * running and subscribed.
 */
#include "game/levels/objectives/SitOnHuman.h"

namespace game {

SKEETER_REGISTER(SitOnHuman) { t.Field("HumanTarget", &SitOnHuman::HumanTarget); }

void SitOnHuman::Subscribe() {
  if (auto* hub = HubToJoin()) hub->EOnSitOnHuman.Add(this, &SitOnHuman::OnSitOnHuman);
}

void SitOnHuman::UnSubscribe() {
  if (auto* hub = _hub.Get()) hub->EOnSitOnHuman.Remove(this, &SitOnHuman::OnSitOnHuman);
}

}  // namespace game
