#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tutorial/TutorialEventHandler.h"
#include "game/tutorial/TutorialStep.h"
#include "game/tutorial/TutorialStepList.h"

namespace engine {
class CutscenePlayer;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

class DestinationArrow;
class TutorialUIManager;

// Runs the guided first levels as an ordered list of steps: each shows its instruction, runs
// its start actions, waits for the event its actions bound (or a timed end), runs its end
// actions and hands over to the next. The last step completes the level, or, in a task
// level, hands the level back to free play. The level manager switches its object on at every
// level start; it decides from the level index whether a tutorial runs.
class TutorialManager : public engine::Component {
  SKEETER_TYPE(TutorialManager, engine::Component)

 public:
  using TutorialEvent = TutorialEventHandler::TutorialEvent;
  static engine::Ref<TutorialManager> instance;

  engine::Ref<engine::ParticleSystem> PlayerCheckpointEffect;
  std::vector<TutorialStep> TutorialSteps;
  std::vector<TutorialStep> TutorialStepsLvl1;
  std::vector<TutorialStep> TutorialStepsLvl2;  // never selected
  std::vector<TutorialStep> TutorialStepsLvl3;
  std::vector<TutorialStep> TutorialStepsLvl11;
  std::vector<TutorialStep> TutorialStepsLvl12;
  // The same lists written as data files; a file set here replaces its list at creation.
  engine::Ref<TutorialStepList> TutorialStepsFile;
  engine::Ref<TutorialStepList> TutorialStepsLvl1File;
  engine::Ref<TutorialStepList> TutorialStepsLvl3File;
  engine::Ref<TutorialStepList> TutorialStepsLvl11File;
  engine::Ref<TutorialStepList> TutorialStepsLvl12File;
  engine::Ref<TutorialUIManager> TutorialUI;
  engine::Ref<TutorialEventHandler> TutorialEvents;
  engine::Ref<DestinationArrow> arrow;
  engine::Ref<engine::CutscenePlayer> HumanEnetringInRoom;
  int currentDummyLvlNo = 0;
  // In crossing order; empty: the current level's check points, in the level's order.
  std::vector<engine::Ref<engine::GameObject>> CheckPoints;

  void StartTutorial();
  engine::Routine StartTutrialCo();
  engine::Routine StartStep(float time = 0.25f);
  engine::Routine EndStepAfterDelay(float delay = 0);
  // The handler the bindings subscribe: ignored while a step is already ending.
  void EndStep();
  // A timed end, unguarded: each call completes one step.
  void EndStep(float delay);
  void NextStep_HumanEnteredInRoom();

  // ---- Bindings: true subscribes EndStep() to the event, false unsubscribes it.
  void BindJoystickMove(bool status);
  void BindCameraMove(bool status);
  void BindFlyButton(bool status);
  void BindExitedSafeArea(bool status);
  void BindEnteredSafeArea(bool status);
  // Subscribes only the first time in the manager's life.
  void BindEnteredHumanRange(bool status);
  void BindFocusButton(bool status);
  void BindFocusCompleted(bool status);
  void BindBloodSuckingCompleted(bool status);
  // False also lets go of the suck button.
  void Bind_10ml_BloodSuckingCompleted(bool status);
  void BindEnteredBloodBagArea(bool status);
  void BindEnteredMachineArea(bool status);
  void BindMachineBtnClick(bool status);
  void BindAbilityBtnClick(bool status);
  void BindAbilityCardBtnClick(bool status);
  void BindBloodBagFilled(bool status);
  void BindSprintButton(bool status);
  void BindHumanDetectedMosquito(bool status);
  void BindMosquitoSitOnHuman(bool status);
  void BindFlyAway(bool status);
  // True first turns the mosquito towards the next check point.
  void BindCheckPoint(bool status);
  void BindEnterPickableTrigger(bool status);
  void BindEnterDropableTrigger(bool status);
  void BindPickUpBug(bool status);
  void BindDropBug(bool status);
  void BindPlayHarmonicaComplete(bool status);

  // ---- Other step actions
  void HumansCanSee(bool status);
  void EnableFocus(bool status);
  void DisableStatesOfHuman();
  void EnableStatesOfHuman();
  void LookatHuman();
  void LookatSafeArea();
  void ActiveHuman();
  void DeactivateHumanPoints();
  void LockPlayerMovement(bool status);
  void ShowDangerScreen();
  void UpdateTutorialCheckPoint();
  void LevelComplete() {}
  void OnMAchineTutorialEnd() {}
  bool CanShowMachineTutorial() const { return false; }

  int CurrentStep() const { return _currentStep; }
  int CheckPointIndex() const { return checkPointIndex; }
  bool IsStepEnding() const { return isStepEnding; }
  engine::GameObject* HumanAI() const { return humanAI.Get(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  TutorialEventHandler* Hub() const;
  void Bind(TutorialEvent TutorialEventHandler::*event, bool status);
  void LoadStepFiles();
  std::vector<engine::GameObject*> CheckPointList() const;
  const TutorialStep* Step() const;
  void ShowText(const std::string& text);
  void FinishTutorial();
  static int LevelIndex();

  engine::Ref<engine::GameObject> humanAI;
  int _currentStep = 0;
  bool isStepEnding = false;
  bool onetime = false;
  int checkPointIndex = 0;
};

}  // namespace game
