/*
 * Hands the progress image and text to the game manager's scene loading as soon as the scene
 * starts; without a manager it logs an error and loads nothing.
 */
#include "game/startup/LoadingHandler.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {

SKEETER_REGISTER(LoadingHandler) {
  t.Field("FillImage", &LoadingHandler::FillImage);
  t.Field("PercentageText", &LoadingHandler::PercentageText);
}

void LoadingHandler::Start() {
  auto* manager = GameManager::Instance.Get();
  if (!manager) {
    GetWorld().GetLog().Error("LoadingHandler: no GameManager to load the gameplay scene");
    return;
  }
  manager->LoadScene(SceneNames::Gameplay, FillImage.Get(), PercentageText.Get());
}

}  // namespace game
