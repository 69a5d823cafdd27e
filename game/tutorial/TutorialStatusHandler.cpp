/*
 * Flips a scene between two lists of objects, those of the tutorial and the others. Enabling hides
 * the others before it shows the tutorial's; disabling does the reverse and then tells the
 * tutorial manager. Both go through the two list toggles, which share one static helper.
 */
#include "game/tutorial/TutorialStatusHandler.h"

#include "engine/core/GameObject.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

SKEETER_REGISTER(TutorialStatusHandler) {
  t.Field("tutorialManager", &TutorialStatusHandler::tutorialManager);
  t.Field("tutorialObjects", &TutorialStatusHandler::tutorialObjects);
  t.Field("otherObjects", &TutorialStatusHandler::otherObjects);
  t.Method("EnableTutorial", &TutorialStatusHandler::EnableTutorial);
  t.Method("DisableTutorial", &TutorialStatusHandler::DisableTutorial);
  t.Method("ToggleTutorialObjects", &TutorialStatusHandler::ToggleTutorialObjects);
  t.Method("ToggleOtherObjects", &TutorialStatusHandler::ToggleOtherObjects);
}

void TutorialStatusHandler::Toggle(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                   bool state) {
  for (auto& o : objects) {
    // An empty reference is skipped, so one unset slot does not keep the rest of the list from
    // switching.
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
  // Runs last, so the manager is called when both lists have already been switched back.
  if (auto* manager = tutorialManager.Get()) manager->OnMAchineTutorialEnd();
}

void TutorialStatusHandler::ToggleTutorialObjects(bool state) {
  Toggle(tutorialObjects, state);
}

void TutorialStatusHandler::ToggleOtherObjects(bool state) {
  Toggle(otherObjects, state);
}

}  // namespace game
