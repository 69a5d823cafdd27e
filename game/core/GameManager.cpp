/*
 * Maps scene values to names and hands these to the engine's scene manager, either directly or
 * through a routine that shows progress while the scene loads. Both paths check the name first, so
 * an unknown value is logged and no load begins. The registered manager is persistent, which lets
 * its run flags and a running load outlast the scene they began in.
 */
#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PreferenceManager.h"

namespace game {

engine::Ref<GameManager> GameManager::Instance;

SKEETER_REGISTER(GameManager) {
  t.Field("CurrentLevel", &GameManager::CurrentLevel);
  t.Field("OldLevels", &GameManager::OldLevels);
}

void GameManager::Awake() {
  if (!Instance) {
    Instance = this;
    GetWorld().MarkPersistent(&GetGameObject());
  }
  // Read once, at awake, so the store given to PreferenceManager has to be in place by then; later
  // changes to the saved level do not reach this field by themselves.
  CurrentLevel = PreferenceManager::CurrentLevel();
}

std::string GameManager::GetSceneName(SceneNames scene) {
  switch (scene) {
    case SceneNames::Splash:
      return "Splash";
    case SceneNames::MainMenu:
      return "MainMenu";
    case SceneNames::Loading:
      return "Loading";
    case SceneNames::Gameplay:
      return "Gameplay";
  }
  // Callers take the empty name to mean that there is no such scene.
  return {};
}

bool GameManager::IsCurrentScene(SceneNames scene) const {
  std::string name = GetSceneName(scene);
  auto* scenes = GetWorld().FindSystem<engine::SceneManager>();
  // Without the empty test, an unknown value would match an active scene with an empty name. A
  // missing scene manager gives false.
  return !name.empty() && scenes && scenes->ActiveSceneName() == name;
}

void GameManager::LoadScene(SceneNames scene) {
  std::string name = GetSceneName(scene);
  if (name.empty()) {
    GetWorld().GetLog().Error("GameManager: no scene for SceneNames value {}",
                              static_cast<int>(scene));
    return;
  }
  GetWorld().GetSystem<engine::SceneManager>().LoadScene(name);
}

void GameManager::LoadScene(SceneNames scene, engine::Image* fillImage,
                            engine::Text* percentageText, bool /*waitBeforeActivate*/) {
  std::string name = GetSceneName(scene);
  if (name.empty()) {
    GetWorld().GetLog().Error("GameManager: no scene for SceneNames value {}",
                              static_cast<int>(scene));
    return;
  }
  // Runs here, on the persistent manager, so it lives through the switch.
  StartRoutine(&GameManager::LoadSceneAsync, name, fillImage, percentageText);
}

float GameManager::DisplayProgress(float loaderProgress) {
  // Stretches 0..0.9 to the full bar: 0.45 shows as 0.5, 0.9 as 1, and the clamp holds anything
  // above that at 1.
  return std::clamp(loaderProgress / 0.9f, 0.0f, 1.0f);
}

std::string GameManager::PercentText(float progress) {
  return fmt::format("{:.0f}%", progress * 100);
}

// The name is taken by value because the routine outlives the LoadScene call whose local it was; a
// reference would dangle after the first wait.
engine::Routine GameManager::LoadSceneAsync(std::string name, engine::Ref<engine::Image> fillImage,
                                            engine::Ref<engine::Text> percentageText) {
  auto op = GetWorld().GetSystem<engine::SceneManager>().LoadSceneAsync(name);
  while (!op->IsDone()) {
    float progress = DisplayProgress(op->Progress());
    // Both belong to the scene being left; they read absent once it is gone.
    if (auto* image = fillImage.Get()) image->SetFillAmount(progress);
    if (auto* text = percentageText.Get()) text->text = PercentText(progress);
    // Gives the frame back between two checks; without it the loop would hold up the game while
    // the load is pending.
    co_await engine::NextFrame{};
  }
}

}  // namespace game
