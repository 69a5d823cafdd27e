/*
 * Opens the main menu through the game manager, either after a delay or when StartMainMenu is
 * called from outside.
 */
#include "game/startup/SplashManager.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {

SKEETER_REGISTER(SplashManager) {
  t.Field("FillImage", &SplashManager::FillImage);
  t.Field("PercentageText", &SplashManager::PercentageText);
  t.Field("startMainMenuDelay", &SplashManager::startMainMenuDelay);
  t.Method("StartMainMenu", &SplashManager::StartMainMenu);
}

void SplashManager::Start() {
  // A delay of 0 is still scheduled; only a negative one is not.
  if (startMainMenuDelay >= 0) Invoke(&SplashManager::StartMainMenu, startMainMenuDelay);
}

void SplashManager::StartMainMenu() {
  // An outside call may come before the delay is over; the pending call would then load the menu a
  // second time.
  CancelInvoke(&SplashManager::StartMainMenu);
  auto* manager = GameManager::Instance.Get();
  if (!manager) {
    GetWorld().GetLog().Error("SplashManager: no GameManager to load the main menu");
    return;
  }
  manager->LoadScene(SceneNames::MainMenu, FillImage.Get(), PercentageText.Get());
}

}  // namespace game
