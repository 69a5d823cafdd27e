/*
 * Holds the tutorial hub's shared side: its registration, the claim on the static Instance and the
 * one function all raises pass through. Awake() has to run before a raise can reach anybody, since
 * Raise() finds its hub only through Instance.
 */
#include "game/tutorial/TutorialEventHandler.h"

namespace game {

engine::Ref<TutorialEventHandler> TutorialEventHandler::Instance;

SKEETER_REGISTER(TutorialEventHandler) {
  // Gameplay raises its events from the first frame on.
  t.ExecutionOrder(-100);
  // The wrappers are registered by name, so a new event needs a line here as well as its member
  // and wrapper before named calls can reach it.
  t.Method("JoystickMoved", &TutorialEventHandler::JoystickMoved);
  t.Method("CameraMoved", &TutorialEventHandler::CameraMoved);
  t.Method("FlyButtonPressed", &TutorialEventHandler::FlyButtonPressed);
  t.Method("ExitedSafeArea", &TutorialEventHandler::ExitedSafeArea);
  t.Method("EnteredSafeArea", &TutorialEventHandler::EnteredSafeArea);
  t.Method("EnteredHumanRange", &TutorialEventHandler::EnteredHumanRange);
  t.Method("FocusedHumanBeing", &TutorialEventHandler::FocusedHumanBeing);
  t.Method("FocusCompleted", &TutorialEventHandler::FocusCompleted);
  t.Method("BloodSuckingCompleted", &TutorialEventHandler::BloodSuckingCompleted);
  t.Method("Blood10mlSuckingCompleted", &TutorialEventHandler::Blood10mlSuckingCompleted);
  t.Method("EnteredBloodBagArea", &TutorialEventHandler::EnteredBloodBagArea);
  t.Method("EnteredMachineArea", &TutorialEventHandler::EnteredMachineArea);
  t.Method("MachineBtnClick", &TutorialEventHandler::MachineBtnClick);
  t.Method("AbilityBtnClick", &TutorialEventHandler::AbilityBtnClick);
  t.Method("AbilityCardBtnClick", &TutorialEventHandler::AbilityCardBtnClick);
  t.Method("BloodBagFilled", &TutorialEventHandler::BloodBagFilled);
  t.Method("SprintButtonPressed", &TutorialEventHandler::SprintButtonPressed);
  t.Method("HumanDetectedMosqutio", &TutorialEventHandler::HumanDetectedMosqutio);
  t.Method("TutorialCheckPoint", &TutorialEventHandler::TutorialCheckPoint);
  t.Method("MosquitoSitOnHuman", &TutorialEventHandler::MosquitoSitOnHuman);
  t.Method("FlyAway", &TutorialEventHandler::FlyAway);
  t.Method("EnterPickableTrigger", &TutorialEventHandler::EnterPickableTrigger);
  t.Method("EnterDropableTrigger", &TutorialEventHandler::EnterDropableTrigger);
  t.Method("PickUpBug", &TutorialEventHandler::PickUpBug);
  t.Method("DropBug", &TutorialEventHandler::DropBug);
  t.Method("PlayHarmonicaComplete", &TutorialEventHandler::PlayHarmonicaComplete);
}

void TutorialEventHandler::Awake() {
  // The first hub to wake keeps the place; a later one leaves Instance alone while it is set.
  if (!Instance) Instance = this;
}

// The argument names which event to raise, not whose: the member pointer is applied to the hub in
// Instance, so callers need no hub of their own.
void TutorialEventHandler::Raise(TutorialEvent TutorialEventHandler::*event) {
  // Nobody listening is the usual case (only a running step listens); skipping keeps the run
  // log free of raises nothing heard.
  TutorialEventHandler* hub = Instance.Get();
  // The null test must come first, because the event can only be looked up on an existing hub.
  if (hub && !(hub->*event).Empty()) (hub->*event).Raise();
}

}  // namespace game
