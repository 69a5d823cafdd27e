#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The splash scene: once the outside services have started, the main menu loads in the
// background with this progress bar.
class SplashManager : public engine::Component {
  SKEETER_TYPE(SplashManager, engine::Component)

 public:
  engine::Ref<engine::Image> FillImage;
  engine::Ref<engine::Text> PercentageText;
  // Until the services start-up calls StartMainMenu, the splash calls it itself after this
  // many seconds; below 0 it waits for that call.
  float startMainMenuDelay = 1.0f;

  void StartMainMenu();

 protected:
  void Start() override;
};

}  // namespace game
