#include "game/powerups/AbilityManager.h"

namespace game {

engine::Ref<AbilityManager> AbilityManager::instance;

SKEETER_REGISTER(AbilityManager) {
  t.Field("MosquitoIsInSaveArea", &AbilityManager::MosquitoIsInSaveArea);
}

void AbilityManager::Awake() { instance = this; }

void AbilityManager::SetMosquitoIsInSaveArea(bool inside) {
  if (AbilityManager* manager = instance.Get()) manager->MosquitoIsInSaveArea = inside;
}

}  // namespace game
