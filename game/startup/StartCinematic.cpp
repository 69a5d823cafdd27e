/*
 * Runs the intro from start to level. Start reports the beginning, listens for a skip and starts
 * the routine, which waits for the player, reports the end, starts the level and destroys the
 * intro object.
 */
#include "game/startup/StartCinematic.h"

#include "engine/core/World.h"
#include "game/levels/LevelManager.h"
#include "game/services/EventManager.h"
#include "game/startup/CutsceneLog.h"

namespace game {

SKEETER_REGISTER(StartCinematic) {
  t.Field("playableDirector", &StartCinematic::playableDirector);
  t.Routine("ExitStartScene", &StartCinematic::ExitStartScene);
}

void StartCinematic::Start() {
  EventManager::SendDesignEvent("Gameplay", ":StartCinematic:Started");
  if (auto* player = playableDirector.Get())
    player->onSkipped.Add(this, &StartCinematic::OnSkipped);
  LogCutscene(*this, "started", playableDirector.Get(), "intro");
  StartRoutine(&StartCinematic::ExitStartScene);
}

void StartCinematic::OnSkipped(engine::CutscenePlayer& player) {
  LogCutscene(*this, "skipped", &player, "intro");
}

engine::Routine StartCinematic::ExitStartScene() {
  // Without a player there is no wait, and the level starts straight away.
  if (auto* player = playableDirector.Get()) co_await player->UntilEndOrSkip();
  EventManager::SendDesignEvent("Gameplay", ":StartCinematic:Ended");
  // Reached after a skip as well, so a skipped intro logs both "skipped" and "ended".
  LogCutscene(*this, "ended", playableDirector.Get(), "intro");
  if (auto* manager = LevelManager::Instance.Get()) {
    manager->StartLevel();
  } else {
    GetWorld().GetLog().Error("StartCinematic: no LevelManager to start the level");
  }
  // Comes last, because the routine belongs to the object it removes.
  GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
