#include "game/startup/StartCinematic.h"

#include "engine/core/World.h"
#include "game/levels/LevelManager.h"
#include "game/services/EventManager.h"

namespace game {

SKEETER_REGISTER(StartCinematic) {
  t.Field("playableDirector", &StartCinematic::playableDirector);
  t.Routine("ExitStartScene", &StartCinematic::ExitStartScene);
}

void StartCinematic::Start() {
  EventManager::SendDesignEvent("Gameplay", ":StartCinematic:Started");
  StartRoutine(&StartCinematic::ExitStartScene);
}

engine::Routine StartCinematic::ExitStartScene() {
  double duration = playableDirector ? playableDirector->Duration() : 0;
  co_await engine::WaitSeconds{duration};
  EventManager::SendDesignEvent("Gameplay", ":StartCinematic:Ended");
  if (auto* manager = LevelManager::Instance.Get()) {
    manager->StartLevel();
  } else {
    GetWorld().GetLog().Error("StartCinematic: no LevelManager to start the level");
  }
  GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
