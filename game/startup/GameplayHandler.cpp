/*
 * Decides at scene start between the intro and the level itself. On the first play the intro is
 * loaded in a routine, and the level start is then left to the intro; on later plays, or when the
 * intro fails to load, the level starts from here.
 */
#include "game/startup/GameplayHandler.h"

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "game/core/PreferenceManager.h"
#include "game/levels/LevelManager.h"

namespace game {

engine::Ref<GameplayHandler> GameplayHandler::Instance;

SKEETER_REGISTER(GameplayHandler) {}

void GameplayHandler::Start() {
  if (isLoading || !PreferenceManager::IsFirstTimeLevelPlaying()) {
    StartLevel();
    return;
  }
  StartRoutine(&GameplayHandler::LoadAsync, kIntroResource);
}

void GameplayHandler::StartLevel() {
  if (auto* manager = LevelManager::Instance.Get()) {
    manager->StartLevel();
  } else {
    GetWorld().GetLog().Error("GameplayHandler: no LevelManager to start the level");
  }
}

// The path is taken by value, so that the routine still owns it after the wait, for the error
// message.
engine::Routine GameplayHandler::LoadAsync(std::string resourcePath) {
  isLoading = true;
  auto request = GetWorld().GetSystem<engine::AssetDatabase>().LoadResourceAsync(resourcePath);
  co_await request->UntilDone();
  if (auto intro = request->Get<engine::Template>()) {
    engine::Instantiate(*intro.Get());
  } else {
    GetWorld().GetLog().Error("Failed to load prefab from Resources/{}", resourcePath);
    // Without the intro nothing would start the level; the player expects to play.
    StartLevel();
  }
  isLoading = false;
  // Cleared after a failed load too, so the intro is not tried again next time.
  PreferenceManager::SetIsFirstTimeLevelPlaying(false);
}

}  // namespace game
