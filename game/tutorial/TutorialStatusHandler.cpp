#include "game/tutorial/TutorialStatusHandler.h"

#include "engine/core/GameObject.h"

namespace game {

SKEETER_REGISTER(TutorialStatusHandler) {
  t.Field("TutorialObjects", &TutorialStatusHandler::TutorialObjects);
  t.Field("OtherObjects", &TutorialStatusHandler::OtherObjects);
  t.Method("EnableTutorial", &TutorialStatusHandler::EnableTutorial);
  t.Method("DisableTutorial", &TutorialStatusHandler::DisableTutorial);
  t.Method("ToggleTutorialObjects", &TutorialStatusHandler::ToggleTutorialObjects);
  t.Method("ToggleOtherObjects", &TutorialStatusHandler::ToggleOtherObjects);
}

void TutorialStatusHandler::Toggle(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                   bool state) {
  for (auto& o : objects) {
    if (o) o->SetActive(state);
  }
}

void TutorialStatusHandler::EnableTutorial() {
  ToggleOtherObjects(false);
  ToggleTutorialObjects(true);
}

void TutorialStatusHandler::DisableTutorial() {
  ToggleTutorialObjects(false);
  ToggleOtherObjects(true);
}

void TutorialStatusHandler::ToggleTutorialObjects(bool state) {
  Toggle(TutorialObjects, state);
}

void TutorialStatusHandler::ToggleOtherObjects(bool state) {
  Toggle(OtherObjects, state);
}

}  // namespace game
