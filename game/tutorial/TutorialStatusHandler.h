#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class TutorialManager;

// Switches between the tutorial's own objects and the rest of the level.
class TutorialStatusHandler : public engine::Component {
  SKEETER_TYPE(TutorialStatusHandler, engine::Component)

 public:
  engine::Ref<TutorialManager> tutorialManager;
  // Shown only in tutorial levels.
  std::vector<engine::Ref<engine::GameObject>> tutorialObjects;
  // Hidden during tutorial levels.
  std::vector<engine::Ref<engine::GameObject>> otherObjects;

  void EnableTutorial();
  void DisableTutorial();
  void ToggleTutorialObjects(bool state);
  void ToggleOtherObjects(bool state);

 private:
  static void Toggle(const std::vector<engine::Ref<engine::GameObject>>& objects, bool state);
};

}  // namespace game
