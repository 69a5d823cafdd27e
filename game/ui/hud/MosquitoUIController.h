#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// The mosquito's in-level display: its controls and the focus reticle.
class MosquitoUIController : public engine::Component {
  SKEETER_TYPE(MosquitoUIController, engine::Component)

 public:
  engine::Ref<engine::GameObject> movementJoystick;
  engine::Ref<engine::GameObject> controlsCanvas;
  engine::Ref<engine::GameObject> TutorialCanvas;
  engine::Ref<engine::GameObject> UiCanvas;
  engine::Ref<engine::Image> focusImage;

  void HideControls();
  void ShowControls();
  void EnableFocusImage(bool status);

 private:
  void ToggleControls(bool active);
};

}  // namespace game
