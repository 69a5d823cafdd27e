#include "game/ui/hud/MosquitoUIController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

SKEETER_REGISTER(MosquitoUIController) {
  t.Field("movementJoystick", &MosquitoUIController::movementJoystick);
  t.Field("controlsCanvas", &MosquitoUIController::controlsCanvas);
  t.Field("TutorialCanvas", &MosquitoUIController::TutorialCanvas);
  t.Field("UiCanvas", &MosquitoUIController::UiCanvas);
  t.Field("focusImage", &MosquitoUIController::focusImage);
  t.Method("HideControls", &MosquitoUIController::HideControls);
  t.Method("ShowControls", &MosquitoUIController::ShowControls);
}

void MosquitoUIController::ToggleControls(bool active) {
  for (auto* o : {movementJoystick.Get(), controlsCanvas.Get(), TutorialCanvas.Get()}) {
    if (o) o->SetActive(active);
  }
}

void MosquitoUIController::HideControls() {
  ToggleControls(false);
}

void MosquitoUIController::ShowControls() {
  ToggleControls(true);
}

void MosquitoUIController::EnableFocusImage(bool status) {
  if (auto* image = focusImage.Get()) image->SetEnabled(status);
}

}  // namespace game
