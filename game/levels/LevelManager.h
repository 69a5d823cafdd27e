#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/cutscene/CutscenePlayer.h"
#include "engine/data/TemplateRef.h"
#include "game/levels/Level.h"
#include "game/levels/objectives/DrainAmountOfBlood_Objective.h"
#include "game/mosquito/MosquitoArea.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace kit {
class CreatureController;
class FollowCamera;
}  // namespace kit

namespace game {

class CountdownTimer;
class DestinationArrow;
class TaskObject;
class TutorialManager;
class TutorialStatusHandler;

// Turns the saved level number into a playable level: builds its template, places the
// mosquito, starts the countdown and the objectives, and runs the level's flow (tutorial,
// sequence of objectives, or tasks) until it asks the result panels to complete the level.
// The first live one registers itself; a freshly loaded gameplay scene's manager takes over.
class LevelManager : public engine::Component {
  SKEETER_TYPE(LevelManager, engine::Component)

 public:
  static engine::Ref<LevelManager> Instance;

  engine::Ref<engine::Transform> player;
  engine::Ref<kit::CreatureController> mAnimal;
  engine::Ref<engine::GameObject> playerCanvas;
  engine::Ref<engine::Camera> playerCamera;
  engine::Ref<TutorialManager> tutorialManager;
  engine::Ref<engine::GameObject> BloodMahcine;
  engine::Ref<engine::Transform> SafeAreaPoint;
  engine::Ref<DrainAmountOfBlood_Objective> Objective;
  engine::Ref<DestinationArrow> arrow;
  engine::Ref<kit::FollowCamera> thirdPersonCamera;
  engine::Ref<engine::Text> objectiveText;
  engine::Ref<TutorialStatusHandler> tutorialStatus;
  engine::Ref<CountdownTimer> countdownTimer;
  std::vector<engine::Ref<engine::Text>> optionalObjectives_Text;
  engine::Ref<engine::RectTransform> ObjImg;
  // Indexed by the number of tasks of the level.
  std::vector<float> ObjImgHeight;
  engine::Ref<engine::Transform> LevelsParent;
  std::vector<engine::TemplateRef<Level>> GameLevels;
  std::vector<engine::Ref<engine::GameObject>> LevelTasks;
  engine::Ref<engine::CutscenePlayer> EndCutScene;
  std::string Orgobj;
  int heightNo = 0;

  void StartLevel();
  void InitializeLevel();
  Level* GetCurrentLevel() const { return _currentLevel.Get(); }
  int OptionalObjectivesCompleted() const { return _optionalObjectivesCompleted; }

  void ObjectiveCompleted();
  void OptionalObjectiveCompleted();
  // Ignored once the last task is done (a fill zone may be visited again).
  void CompleteTask();
  TaskObject* GetCurrentTaskObject();

  void ActivatePlayer();
  void ActivateProps(bool status);
  void ActivateHumans();
  void DeActivateHumans();
  void DeactivateHumanPoints();
  // The first human of the first level, for a landing in level 0 that names no human.
  engine::Transform* FirstHumanOfFirstLevel() const;
  void ActiveAlllLineOfSigth(bool status);
  void LockPlayerMovement(bool status);
  void PlayerResetMovement();
  void PlayerLookAt(engine::Transform* target, bool onlyCamLookat = false);
  void LookatSafeArea();
  void FaceCamForward();
  void EnableFocus(bool status);
  MosquitoArea GetMosquitoArea() const;
  void DeactiveThingsOnWinFail();
  void DisableTaskObjects();
  void ClearAllObjectives();

  void SetDefaultObjectiveText();
  void SetNextObjectiveText();
  void StartTaskInSequence();
  void StartCurrentObjectiveInSequence();
  void InitializeOptionalObjectives();
  void ActivateCountdownTimer();
  void Test_ChangeObjectiveHeight();

  // The level progression the result panels run on completion: the saved level number and
  // the displayed counter go up by one; past the last level the saved number restarts at a
  // random level from the eighth on; GameManager.CurrentLevel follows.
  void UnlockNextLevel();
  // The index a finished game restarts at, for `levelCount` levels.
  static int WrappedLevelIndex(int levelCount, engine::Random& random);

  static std::string BloodObjectiveLine(int millilitres);

 protected:
  void Awake() override;
  void OnDestroy() override;

 public:
  // Routines, also started by name.
  engine::Routine SetFlyState_Routine();
  engine::Routine EndingScene();

 private:
  template <class T>
  T* OnPlayer() const;
  void SetObjImgHeight(float height);
  void SetHumansActive(bool active);
  void AskPanelsToComplete(float delay);

  engine::Ref<Level> _currentLevel;
  int _currentObjectiveIndex = 0;
  int _currentLevelIndex = 0;
  int _optionalObjectivesCompleted = 0;
  int _currentTaskIndex = 0;
  // The current level's objectives; assets outlive the level object, so they can still be
  // reset when the level goes down with the scene.
  std::vector<engine::Ref<ObjectiveSO>> _requiredInPlay;
  std::vector<engine::Ref<ObjectiveSO>> _optionalInPlay;
};

}  // namespace game
