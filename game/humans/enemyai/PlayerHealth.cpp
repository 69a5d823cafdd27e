/*
 * Turns on the damage panel when GetHitByHuman is called; the panel is never switched off here.
 */
#include "game/humans/enemyai/PlayerHealth.h"

#include "engine/core/GameObject.h"

namespace game {

SKEETER_REGISTER(PlayerHealth) {
  t.Field("DamagePanel", &PlayerHealth::DamagePanel);
  t.Method("GetHitByHuman", &PlayerHealth::GetHitByHuman);
}

void PlayerHealth::GetHitByHuman() {
  if (auto* panel = DamagePanel.Get()) panel->SetActive(true);
}

}  // namespace game
