/*
 * Passes a mosquito's contact with the trigger on to the tutorial events, the input controller and
 * the AbilityManager flag, in that order, as an entry, an exit or both.
 */
#include "game/mosquito/SafeAreaEntryPoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/mosquito/MosquitoInputController.h"
#include "game/powerups/AbilityManager.h"
#include "game/tutorial/TutorialEventHandler.h"

namespace game {

SKEETER_REGISTER(SafeAreaEntryPoint) {
  t.Field("EntryTrigger", &SafeAreaEntryPoint::EntryTrigger);
  t.Field("ExitTrigger", &SafeAreaEntryPoint::ExitTrigger);
}

void SafeAreaEntryPoint::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Animal")) return;
  mosquitoAnimal = other.GetComponent<MosquitoInputController>();
  // Both handlers below use mosquitoAnimal unchecked, so this test must come before them.
  if (!mosquitoAnimal) return;
  if (EntryTrigger) MosquitoEnteredSafeArea();
  // With both flags set the exit runs last, so the mosquito ends up outside and the AbilityManager
  // flag false.
  if (ExitTrigger) MosquitoExitedSafeArea();
}

void SafeAreaEntryPoint::MosquitoEnteredSafeArea() {
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnEnteredSafeArea);
  mosquitoAnimal->OnEnteredSafeArea();
  AbilityManager::SetMosquitoIsInSaveArea(true);
}

void SafeAreaEntryPoint::MosquitoExitedSafeArea() {
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnExitedSafeArea);
  mosquitoAnimal->OnExitedSafeArea();
  AbilityManager::SetMosquitoIsInSaveArea(false);
}

}  // namespace game
