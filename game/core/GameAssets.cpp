/*
 * Settles in Awake which copy of the shared effect templates is the registered one.
 */
#include "game/core/GameAssets.h"

#include "engine/core/World.h"

namespace game {

engine::Ref<GameAssets> GameAssets::Instance;

SKEETER_REGISTER(GameAssets) {
  t.Field("CrackExplosionVFX", &GameAssets::CrackExplosionVFX);
}

void GameAssets::Awake() {
  // The second test keeps the registered instance from destroying itself.
  if (Instance && Instance.Get() != this) {
    GetWorld().Destroy(&GetGameObject());
    return;
  }
  Instance = this;
}

}  // namespace game
