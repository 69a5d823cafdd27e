/*
 * Declares the meeting point between gameplay, which reports what happened, and tutorial steps,
 * which wait for it. A listener subscribes to one of the public event members on a hub object; a
 * raise picks the same member by pointer and goes through the static Raise() to the hub in
 * Instance. The small inline methods wrap that call, so that code able to call only a plain method
 * can raise an event too. Because they share Instance, listeners must subscribe on that same hub
 * to hear anything.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/HubEvent.h"

namespace game {

// The tutorial's own event hub: one argument-less event per thing a tutorial step can wait
// for. Gameplay raises them everywhere through Raise(), which does nothing when the scene has
// no tutorial hub. Raises go to the run log under kind "tutorial".
class TutorialEventHandler : public engine::Component {
  SKEETER_TYPE(TutorialEventHandler, engine::Component)

 public:
  using TutorialEvent = HubEvent<>;
  // Filled by the first hub's Awake() and empty before that, so readers have to check it for null.
  static engine::Ref<TutorialEventHandler> Instance;

  // Each event is given its owning hub, its own name as text and the log kind. The text is not
  // derived from the member, so keep the two equal when renaming.
  TutorialEvent EOnJoystickMoved{this, "EOnJoystickMoved", "tutorial"};
  TutorialEvent EOnCameraMoved{this, "EOnCameraMoved", "tutorial"};
  TutorialEvent EOnFlyButtonPressed{this, "EOnFlyButtonPressed", "tutorial"};
  TutorialEvent EOnExitedSafeArea{this, "EOnExitedSafeArea", "tutorial"};
  TutorialEvent EOnEnteredSafeArea{this, "EOnEnteredSafeArea", "tutorial"};
  TutorialEvent EOnEnteredHumanRange{this, "EOnEnteredHumanRange", "tutorial"};
  TutorialEvent EOnFocusedHumanBeing{this, "EOnFocusedHumanBeing", "tutorial"};
  TutorialEvent EOnFocusCompleted{this, "EOnFocusCompleted", "tutorial"};
  TutorialEvent EOnBloodSuckingCompleted{this, "EOnBloodSuckingCompleted", "tutorial"};
  // A separate event from EOnBloodSuckingCompleted: raising one does not raise the other, and a
  // step waits for exactly the one it bound.
  TutorialEvent EOnBlood10mlSuckingCompleted{this, "EOnBlood10mlSuckingCompleted", "tutorial"};
  TutorialEvent EOnEnteredBloodBagArea{this, "EOnEnteredBloodBagArea", "tutorial"};
  TutorialEvent EOnEnteredMachineArea{this, "EOnEnteredMachineArea", "tutorial"};
  TutorialEvent EOnMachineBtnClick{this, "EOnMachineBtnClick", "tutorial"};
  TutorialEvent EOnAbilityBtnClick{this, "EOnAbilityBtnClick", "tutorial"};
  TutorialEvent EOnAbilityCardBtnClick{this, "EOnAbilityCardBtnClick", "tutorial"};
  TutorialEvent EOnBloodBagFilled{this, "EOnBloodBagFilled", "tutorial"};
  TutorialEvent EOnSprintButtonPressed{this, "EOnSprintButtonPressed", "tutorial"};
  // The spelling is part of the interface: the wrapper, its registration and the manager's binding
  // all use it, so it has to change everywhere at once.
  TutorialEvent EOnHumanDetectedMosqutio{this, "EOnHumanDetectedMosqutio", "tutorial"};
  TutorialEvent EOnTutorialCheckPoint{this, "EOnTutorialCheckPoint", "tutorial"};
  TutorialEvent EOnMosquitoSitOnHuman{this, "EOnMosquitoSitOnHuman", "tutorial"};
  TutorialEvent EOnFlyAway{this, "EOnFlyAway", "tutorial"};
  TutorialEvent EOnEnterPickableTrigger{this, "EOnEnterPickableTrigger", "tutorial"};
  TutorialEvent EOnEnterDropableTrigger{this, "EOnEnterDropableTrigger", "tutorial"};
  TutorialEvent EOnPickUpBug{this, "EOnPickUpBug", "tutorial"};
  TutorialEvent EOnDropBug{this, "EOnDropBug", "tutorial"};
  TutorialEvent EOnPlayHarmonicaComplete{this, "EOnPlayHarmonicaComplete", "tutorial"};

  // Raises the event on the live tutorial hub when there is one and somebody listens:
  //   TutorialEventHandler::Raise(&TutorialEventHandler::EOnFlyAway);
  static void Raise(TutorialEvent TutorialEventHandler::*event);

  // One raise operation per event, for scene controls and designer-bound calls; each goes to
  // the live hub like Raise().
  void JoystickMoved() { Raise(&TutorialEventHandler::EOnJoystickMoved); }
  // Like the other wrappers, this ignores the object it is called on. Calling it on a second hub
  // still raises the event of the hub in Instance.
  void CameraMoved() { Raise(&TutorialEventHandler::EOnCameraMoved); }
  void FlyButtonPressed() { Raise(&TutorialEventHandler::EOnFlyButtonPressed); }
  void ExitedSafeArea() { Raise(&TutorialEventHandler::EOnExitedSafeArea); }
  void EnteredSafeArea() { Raise(&TutorialEventHandler::EOnEnteredSafeArea); }
  void EnteredHumanRange() { Raise(&TutorialEventHandler::EOnEnteredHumanRange); }
  void FocusedHumanBeing() { Raise(&TutorialEventHandler::EOnFocusedHumanBeing); }
  void FocusCompleted() { Raise(&TutorialEventHandler::EOnFocusCompleted); }
  void BloodSuckingCompleted() { Raise(&TutorialEventHandler::EOnBloodSuckingCompleted); }
  void Blood10mlSuckingCompleted() { Raise(&TutorialEventHandler::EOnBlood10mlSuckingCompleted); }
  void EnteredBloodBagArea() { Raise(&TutorialEventHandler::EOnEnteredBloodBagArea); }
  void EnteredMachineArea() { Raise(&TutorialEventHandler::EOnEnteredMachineArea); }
  void MachineBtnClick() { Raise(&TutorialEventHandler::EOnMachineBtnClick); }
  void AbilityBtnClick() { Raise(&TutorialEventHandler::EOnAbilityBtnClick); }
  void AbilityCardBtnClick() { Raise(&TutorialEventHandler::EOnAbilityCardBtnClick); }
  void BloodBagFilled() { Raise(&TutorialEventHandler::EOnBloodBagFilled); }
  void SprintButtonPressed() { Raise(&TutorialEventHandler::EOnSprintButtonPressed); }
  void HumanDetectedMosqutio() { Raise(&TutorialEventHandler::EOnHumanDetectedMosqutio); }
  // TutorialManager::UpdateTutorialCheckPoint() calls this once its count of reached points is no
  // longer below the number of check points.
  void TutorialCheckPoint() { Raise(&TutorialEventHandler::EOnTutorialCheckPoint); }
  void MosquitoSitOnHuman() { Raise(&TutorialEventHandler::EOnMosquitoSitOnHuman); }
  void FlyAway() { Raise(&TutorialEventHandler::EOnFlyAway); }
  void EnterPickableTrigger() { Raise(&TutorialEventHandler::EOnEnterPickableTrigger); }
  void EnterDropableTrigger() { Raise(&TutorialEventHandler::EOnEnterDropableTrigger); }
  void PickUpBug() { Raise(&TutorialEventHandler::EOnPickUpBug); }
  void DropBug() { Raise(&TutorialEventHandler::EOnDropBug); }
  void PlayHarmonicaComplete() { Raise(&TutorialEventHandler::EOnPlayHarmonicaComplete); }

 protected:
  // Claims Instance if it is still empty; a hub that comes later stays usable as an object but
  // receives no raises.
  void Awake() override;
};

}  // namespace game
