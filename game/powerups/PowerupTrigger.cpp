/*
 * Reacts only to colliders tagged Animal. Ordinary powerups start once, on entry, through
 * PowerupManager. A heal zone is driven by Stay, which turns zone healing on, and Exit, which
 * turns it off; healthManager and _healing carry the state between the two.
 */
#include "game/powerups/PowerupTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/RunLog.h"
#include "game/mosquito/MosquitoHealthManager.h"
#include "game/powerups/PowerupManager.h"

namespace game {

SKEETER_REGISTER(PowerupTrigger) {
  t.Field("myType", &PowerupTrigger::myType);
}

void PowerupTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Animal")) return;
  if (myType == PowerupType::HealPotion) {
    RunLog(*this, "pickup", "heal-zone", {{"pickup", Name()}, {"inside", true}});
    return;
  }
  RunLog(*this, "pickup", "picked", {{"pickup", Name()}, {"type", EnumName(myType)}});
  if (PowerupManager* powerups = PowerupManager::instance.Get())
    powerups->OnPowerUpBtnClick(myType);
}

void PowerupTrigger::OnTriggerStay(engine::Collider& other) {
  if (myType != PowerupType::HealPotion || !other.CompareTag("Animal")) return;
  // Looked up again on each stay call, so Exit can reach the health manager last found without
  // needing the collider.
  healthManager = other.GetComponent<MosquitoHealthManager>();
  if (MosquitoHealthManager* health = healthManager.Get()) {
    health->IsHealing(true, kZoneHeal);
    _healing = true;
  }
}

void PowerupTrigger::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  if (myType != PowerupType::HealPotion) return;
  // An empty Ref passes this test, so healing still ends when the collider no longer exists.
  if (const engine::Collider* gone = other.Get(); gone && !gone->CompareTag("Animal")) return;
  if (MosquitoHealthManager* health = healthManager.Get(); health && _healing) {
    health->IsHealing(false, kZoneHeal);
  }
  _healing = false;
  RunLog(*this, "pickup", "heal-zone", {{"pickup", Name()}, {"inside", false}});
}

}  // namespace game
