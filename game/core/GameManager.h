#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/SceneNames.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// Carries the current level index and the run flags across scenes, and loads the scenes.
// The first live one registers itself and survives scene loads.
class GameManager : public engine::Component {
  SKEETER_TYPE(GameManager, engine::Component)

 public:
  static engine::Ref<GameManager> Instance;

  int CurrentLevel = 0;
  bool IsLvlCompleteOrFail = false;
  bool IsTutorialRunning = false;
  bool IsmachineTutorialRunning = false;
  bool speedBooster = false;
  bool OldLevels = true;

  // Loads the scene at the end of this frame.
  void LoadScene(SceneNames scene);
  // Loads in the background, showing progress in the image's fill and the text ("0%".."100%");
  // the scene becomes active as soon as it is ready. waitBeforeActivate is not used.
  void LoadScene(SceneNames scene, engine::Image* fillImage, engine::Text* percentageText,
                 bool waitBeforeActivate = false);

  // Empty for a value outside the enumeration.
  static std::string GetSceneName(SceneNames scene);
  bool IsCurrentScene(SceneNames scene) const;

  // The displayed progress of a loader that reports `loaderProgress` (0.9 when ready).
  static float DisplayProgress(float loaderProgress);
  static std::string PercentText(float progress);

 protected:
  void Awake() override;

 private:
  engine::Routine LoadSceneAsync(std::string name, engine::Ref<engine::Image> fillImage,
                                 engine::Ref<engine::Text> percentageText);
};

}  // namespace game
