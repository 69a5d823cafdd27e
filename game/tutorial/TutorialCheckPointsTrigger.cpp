/*
 * Reacts to the first collider tagged "Animal", then marks, colours, logs and reports the ring.
 */
#include "game/tutorial/TutorialCheckPointsTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/RunLog.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

SKEETER_REGISTER(TutorialCheckPointsTrigger) {
  t.Field("IsCrossed", &TutorialCheckPointsTrigger::IsCrossed);
}

void TutorialCheckPointsTrigger::OnTriggerEnter(engine::Collider& other) {
  if (IsCrossed || !other.CompareTag("Animal")) return;
  // Set before the report, so that later entries return at the test above and the ring is counted
  // once.
  IsCrossed = true;
  if (auto* effect = GetComponent<engine::ParticleSystem>()) effect->startColor = {0, 1, 0, 1};
  RunLog(*this, "tutorial", "check-point", {{"checkPoint", GetGameObject().Name()}});
  if (auto* manager = TutorialManager::instance.Get()) manager->UpdateTutorialCheckPoint();
}

}  // namespace game
