/*
 * Turns its own object, rather than a separate marker, towards the mosquito every frame once a
 * delayed lookup has found it.
 */
#include "game/hazards/LookAtPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/hazards/Hazard.h"
#include "game/levels/LevelManager.h"

namespace game {

namespace {
constexpr float kFindDelay = 0.5f;
constexpr float kShowDelay = 1;
}  // namespace

SKEETER_REGISTER(LookAtPlayer) {
  t.Field("indicator", &LookAtPlayer::indicator);
}

void LookAtPlayer::Start() {
  StartRoutine(&LookAtPlayer::FindPlayer);
}

engine::Routine LookAtPlayer::FindPlayer() {
  co_await engine::WaitSeconds{kFindDelay};
  // An existing level manager decides the target alone; the scene is searched only when there is
  // no manager, not when its player is unset.
  if (LevelManager* levels = LevelManager::Instance.Get()) {
    _playerTransform = levels->player;
  } else {
    _playerTransform = Hazard::FindMosquito(GetWorld());
  }
  co_await engine::WaitSeconds{kShowDelay};
  if (engine::GameObject* shown = indicator.Get()) shown->SetActive(true);
}

void LookAtPlayer::Update() {
  if (engine::Transform* player = _playerTransform.Get()) {
    Hazard::FaceHorizontally(GetTransform(), *player);
  }
}

}  // namespace game
