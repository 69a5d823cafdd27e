#include "game/ui/menu/MainMenuHandler.h"

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/ui/ResourceManager.h"
#include "game/services/EventManager.h"
#include "game/sound/SoundManager.h"

namespace game {

SKEETER_REGISTER(MainMenuHandler) {
  t.Method("OnPlayBtnClick", &MainMenuHandler::OnPlayBtnClick);
}

void MainMenuHandler::Start() {
  if (auto* wallet = ResourceManager::Instance.Get()) wallet->OnEnterGameplay(false);
  if (auto* sound = SoundManager::instance.Get()) sound->PlayMainMenuMusic(1);
  EventManager::SendDesignEvent("MainMenu", ":Started");
  PreferenceManager::SetIsFirstTimePlaying(false);
}

void MainMenuHandler::OnPlayBtnClick() {
  if (auto* wallet = ResourceManager::Instance.Get()) wallet->OnEnterGameplay(true);
  EventManager::SendDesignEvent("MainMenu", ":PlayBtnClick");
  if (auto* manager = GameManager::Instance.Get()) {
    manager->LoadScene(SceneNames::Loading);
  } else {
    GetWorld().GetLog().Error("MainMenuHandler: no GameManager to load the loading scene");
  }
}

}  // namespace game
