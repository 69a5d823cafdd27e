/*
 * Copies each slot's remaining powerup time into its fill image on every update, keeping no state
 * between updates.
 */
#include "game/ui/hud/PowerupSlotsView.h"

#include "engine/ui/Image.h"
#include "game/powerups/AbilityManager.h"
#include "game/powerups/PowerupManager.h"

namespace game {

SKEETER_REGISTER(PowerupSlotsView) {
  t.Field("cooldownFills", &PowerupSlotsView::cooldownFills);
}

void PowerupSlotsView::Update() {
  AbilityManager* abilities = AbilityManager::instance.Get();
  PowerupManager* powerups = PowerupManager::instance.Get();
  for (size_t n = 0; n < cooldownFills.size(); ++n) {
    engine::Image* fill = cooldownFills[n].Get();
    if (!fill) continue;
    PowerupType type{};
    // The checks short-circuit, so an idle slot or a missing manager empties the fill instead of
    // leaving its last value.
    bool running = abilities && powerups && abilities->SlotPowerup(static_cast<int>(n), type);
    fill->SetFillAmount(running ? powerups->RemainingFraction(type) : 0);
  }
}

}  // namespace game
