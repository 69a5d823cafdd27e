/*
 * Runs one level once StartLevel is called: it reads the level index, builds that entry of
 * GameLevels and hands control to the flow the level's type asks for. Sequence levels advance
 * through ObjectiveCompleted, fired by an objective's OnCompleted. Task levels advance through
 * CompleteTask, which a TaskObject calls, and finish in EndingScene. Both ends go through
 * AskPanelsToComplete. InitializeLevel has to succeed first, because the methods that touch the
 * level read it through _currentLevel and do nothing to it while that is empty. UnlockNextLevel
 * works on the saved progress, apart from the level in play.
 */
#include "game/levels/LevelManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"
#include "game/humans/body/Human.h"
#include "game/humans/states/EnemyStateController.h"
#include "game/levels/PlayLevelIndex.h"
#include "game/levels/TaskObject.h"
#include "game/levels/guidance/CountdownTimer.h"
#include "game/levels/guidance/DestinationArrow.h"
#include "game/levels/props/DoorsHandler.h"
#include "game/mosquito/MosquitoAreaHandler.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/services/AdsManager.h"
#include "game/services/EventManager.h"
#include "game/sound/SoundManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialStatusHandler.h"
#include "game/ui/ResourceManager.h"
#include "game/ui/hud/MosquitoUIController.h"
#include "game/ui/panels/ResultPanels.h"
#include "kit/camera/FollowCamera.h"
#include "kit/locomotion/CreatureController.h"

namespace game {

namespace {

constexpr float kFlyDelayRealSeconds = 2;
// The level indices here count from 0, so 2 is the third level, 4 the fifth and 7 the eighth.
constexpr int kFirstLevelWithHumans = 2;
constexpr int kFirstLevelWithSight = 4;
constexpr int kFirstReplayLevel = 7;
const engine::Color kGreen{0, 1, 0, 1};

// The game manager's value wins over the saved one, because PlayLevelIndex sets only the manager's
// when a scene plays a fixed level. After UnlockNextLevel this already names the next level, while
// _currentLevelIndex keeps the one being played.
int SavedLevelIndex() {
  auto* manager = GameManager::Instance.Get();
  return manager ? manager->CurrentLevel : PreferenceManager::CurrentLevel();
}

}  // namespace

engine::Ref<LevelManager> LevelManager::Instance;

// The strings are the names by which data and bindings reach these members, so a string has to
// stay as it is even if the member is renamed. EndCutScene is left out because InitializeLevel
// fills it from the level.
SKEETER_REGISTER(LevelManager) {
  t.Field("player", &LevelManager::player);
  t.Field("mAnimal", &LevelManager::mAnimal);
  t.Field("playerCanvas", &LevelManager::playerCanvas);
  t.Field("playerCamera", &LevelManager::playerCamera);
  t.Field("tutorialManager", &LevelManager::tutorialManager);
  t.Field("BloodMahcine", &LevelManager::BloodMahcine);
  t.Field("SafeAreaPoint", &LevelManager::SafeAreaPoint);
  t.Field("Objective", &LevelManager::Objective);
  t.Field("arrow", &LevelManager::arrow);
  t.Field("thirdPersonCamera", &LevelManager::thirdPersonCamera);
  t.Field("objectiveText", &LevelManager::objectiveText);
  t.Field("tutorialStatus", &LevelManager::tutorialStatus);
  t.Field("countdownTimer", &LevelManager::countdownTimer);
  t.Field("optionalObjectives_Text", &LevelManager::optionalObjectives_Text);
  t.Field("ObjImg", &LevelManager::ObjImg);
  t.Field("ObjImgHeight", &LevelManager::ObjImgHeight);
  t.Field("LevelsParent", &LevelManager::LevelsParent);
  t.Field("GameLevels", &LevelManager::GameLevels);
  // This is the manager's own list of objects. The task flow reads the LevelTasks of the built
  // Level instead.
  t.Field("LevelTasks", &LevelManager::LevelTasks);
  t.Method("StartLevel", &LevelManager::StartLevel);
  t.Method("CompleteTask", &LevelManager::CompleteTask);
  t.Method("ActivatePlayer", &LevelManager::ActivatePlayer);
  t.Method("ActivateProps", &LevelManager::ActivateProps);
  t.Method("ActivateHumans", &LevelManager::ActivateHumans);
  t.Method("DeActivateHumans", &LevelManager::DeActivateHumans);
  t.Method("DeactivateHumanPoints", &LevelManager::DeactivateHumanPoints);
  t.Method("ActiveAlllLineOfSigth", &LevelManager::ActiveAlllLineOfSigth);
  t.Method("LockPlayerMovement", &LevelManager::LockPlayerMovement);
  t.Method("PlayerResetMovement", &LevelManager::PlayerResetMovement);
  t.Method("LookatSafeArea", &LevelManager::LookatSafeArea);
  t.Method("FaceCamForward", &LevelManager::FaceCamForward);
  t.Method("EnableFocus", &LevelManager::EnableFocus);
  t.Method("DeactiveThingsOnWinFail", &LevelManager::DeactiveThingsOnWinFail);
  t.Method("DisableTaskObjects", &LevelManager::DisableTaskObjects);
  t.Method("ClearAllObjectives", &LevelManager::ClearAllObjectives);
  t.Method("SetDefaultObjectiveText", &LevelManager::SetDefaultObjectiveText);
  t.Method("SetNextObjectiveText", &LevelManager::SetNextObjectiveText);
  t.Method("Test_ChangeObjectiveHeight", &LevelManager::Test_ChangeObjectiveHeight);
  t.Routine("SetFlyState_Routine", &LevelManager::SetFlyState_Routine);
  t.Routine("EndingScene", &LevelManager::EndingScene);
}

// Searches the player's object and its children on every call and keeps nothing. The result is
// null without a player or without a T, so callers test it.
template <class T>
T* LevelManager::OnPlayer() const {
  auto* p = player.Get();
  return p ? p->GetGameObject().GetComponentInChildren<T>(true) : nullptr;
}

// The canvas and camera stay off until SetFlyState_Routine has a level to show and turns them on
// again.
void LevelManager::Awake() {
  if (!Instance) Instance = this;
  if (auto* canvas = playerCanvas.Get()) canvas->SetActive(false);
  if (auto* camera = playerCamera.Get()) camera->SetEnabled(false);
  if (auto* sound = SoundManager::instance.Get()) sound->StopMainMenuMusic();
}

void LevelManager::OnDestroy() {
  ClearAllObjectives();
}

// ---- Start and build

void LevelManager::StartLevel() {
  if (auto* wallet = ResourceManager::Instance.Get()) wallet->OnEnterGameplay(true);
  if (auto* ads = AdsManager::Instance()) ads->ShowBanner(1);
  EventManager::SendDesignEvent(
      "Gameplay:Level", std::to_string(PreferenceManager::CurrentLeveldummy()) + ":Started");
  if (auto* tutorial = tutorialManager.Get()) tutorial->GetGameObject().SetActive(true);
  // The objective line alternates between two texts: when sucking ends it tells the player to
  // store the blood, and when collecting ends it goes back to the amount still needed.
  if (auto* hub = GameEventHandler::Instance.Get()) {
    hub->EOnBloodCollectedFinished.Add(this, &LevelManager::SetDefaultObjectiveText);
    hub->EOnBloodSuckingFinished.Add(this, &LevelManager::SetNextObjectiveText);
  }
  if (auto* sound = SoundManager::instance.Get()) sound->PlayMainMenuMusic(0.2f);
  // Read here once and kept, so a later change of the saved index does not move the level in play.
  _currentLevelIndex = SavedLevelIndex();
  // Cleared before the build, so the new level does not begin with the previous result still
  // flagged.
  if (auto* manager = GameManager::Instance.Get()) manager->IsLvlCompleteOrFail = false;
  InitializeLevel();
}

void LevelManager::InitializeLevel() {
  if (auto* doors = DoorsHandler::instance.Get()) doors->OpenLvlDoors();
  int count = static_cast<int>(GameLevels.size());
  // An empty slot counts as missing, just like an index out of range. Leaving here keeps
  // _currentLevel as it was and starts no flow, timer or routine.
  if (_currentLevelIndex < 0 || _currentLevelIndex >= count || !GameLevels[_currentLevelIndex]) {
    GetWorld().GetLog().Error("LevelManager: no level template at index {} (GameLevels holds {})",
                              _currentLevelIndex, count);
    return;
  }
  engine::GameObject* root = engine::Instantiate(*GameLevels[_currentLevelIndex].Get(),
                                                 engine::Placement{.parent = LevelsParent.Get()});
  Level* level = root ? root->GetComponent<Level>() : nullptr;
  if (!level) {
    GetWorld().GetLog().Error("LevelManager: level template {} did not build a Level",
                              _currentLevelIndex);
    return;
  }
  // Set before anything below runs, since the routine, props, humans, timer and objectives all
  // find the level through this reference.
  _currentLevel = level;
  // Both lists must be filled before ClearAllObjectives, which resets exactly what they hold. The
  // reset in turn comes before any Init below, so that it cannot wipe an objective that has just
  // started.
  _requiredInPlay = level->LevelObjectives;
  _optionalInPlay = level->OptionalObjectives;
  ClearAllObjectives();
  StartRoutine(&LevelManager::SetFlyState_Routine);
  // Props go on before the task flow starts. TaskObject::OnEnable switches its trigger off, so a
  // prop holding the first task's object, if enabled after StartTaskInSequence, would close the
  // trigger that call had just opened.
  ActivateProps(true);
  // At index 0 and 1 the humans keep the state their template gave them until something calls
  // ActivateHumans.
  if (_currentLevelIndex >= kFirstLevelWithHumans) ActivateHumans();
  ActivateCountdownTimer();
  InitializeOptionalObjectives();
  if (auto* hub = GameEventHandler::Instance.Get()) hub->LevelInitialized();

  auto* panels = ResultPanels::Current.Get();
  // The shown number can differ from the index plus one. UnlockNextLevel raises the displayed
  // counter on each completion, so with 30 levels a player whose counter reads 31 may be replaying
  // index 9.
  const int shown = PlayLevelIndex::ShownLevel();
  if (auto* label = panels ? panels->LevelNoText.Get() : nullptr) {
    label->text = "Level " + std::to_string(shown);
  }
  RunLog(*this, "level", "started", {{"index", _currentLevelIndex}, {"shown", shown}});
  // Has to precede the switch, because a Sequence level writes its first objective text from this
  // amount.
  if (auto* blood = Objective.Get())
    blood->RequiredBloodAmount = static_cast<float>(level->BloodNeeded);
  // Task levels bring their own wording, the other types use the blood line: BloodNeeded 50 gives
  // "Suck 50 ML Blood From Humans".
  Orgobj =
      level->Type == LevelType::Task ? level->LvlObjecive : BloodObjectiveLine(level->BloodNeeded);
  if (auto* win = panels ? panels->WinObjectiveText.Get() : nullptr) win->text = Orgobj;

  // Only the first step is started here. Later steps are started by ObjectiveCompleted or
  // CompleteTask.
  switch (level->Type) {
    case LevelType::Tutorial:
      if (auto* status = tutorialStatus.Get()) status->EnableTutorial();
      break;
    case LevelType::Task:
      StartTaskInSequence();
      break;
    case LevelType::Sequence:
      StartCurrentObjectiveInSequence();
      break;
  }
  // Taken from the level so that EndingScene can tell whether there is a scene to play. An empty
  // reference is valid and means the level ends without one.
  EndCutScene = level->EndCutScene;
  // The arrow's first child is shown in task levels only. The child count is checked first so that
  // GetChild(0) has something to return.
  if (auto* a = arrow.Get(); a && a->GetTransform().ChildCount() > 0) {
    a->GetTransform().GetChild(0)->GetGameObject().SetActive(level->Type == LevelType::Task);
  }
  if (panels) {
    panels->SetTaskInfo(level->LevelTasks);
    panels->AdjustUiAccordingToLevel(level->Type);
  }
}

// Used for the start of a level and again by ActivatePlayer, so each run puts the player back at
// the level's start position.
engine::Routine LevelManager::SetFlyState_Routine() {
  if (auto* canvas = playerCanvas.Get()) canvas->SetActive(true);
  if (auto* camera = playerCamera.Get()) camera->SetEnabled(true);
  if (auto* p = player.Get()) {
    p->GetGameObject().SetActive(true);
    if (auto* start = _currentLevel ? _currentLevel->PlayerPosition.Get() : nullptr) {
      p->SetPositionAndRotation(start->Position(), start->Rotation());
    }
  }
  if (auto* area = OnPlayer<MosquitoAreaHandler>(); area && _currentLevel) {
    area->CurrentMosquitoArea = _currentLevel->AreaType;
  }
  // Comes after the placement, as it copies the yaw the player has at that moment.
  FaceCamForward();
  co_await engine::WaitRealSeconds{kFlyDelayRealSeconds};
  // The reference is read after the wait, not before it, since the creature may be gone by the
  // time the routine resumes.
  if (auto* locomotion = mAnimal.Get()) locomotion->ActivateState(kit::CreatureStates::Fly);
}

void LevelManager::ActivateCountdownTimer() {
  auto* level = _currentLevel.Get();
  auto* timer = countdownTimer.Get();
  // A time of 0 or less means the level has no limit, and the timer is left untouched.
  if (level && timer && level->TimeToCompleteLevel > 0) {
    timer->ToggleTimerRunning(true, level->TimeToCompleteLevel);
  }
}

void LevelManager::SetObjImgHeight(float height) {
  if (auto* rect = ObjImg.Get()) rect->sizeDelta.y = height;
}

void LevelManager::InitializeOptionalObjectives() {
  auto* level = _currentLevel.Get();
  if (!level) return;
  if (ObjImgHeight.empty()) {
    GetWorld().GetLog().Error("LevelManager: ObjImgHeight holds no height");
    return;
  }
  int n = static_cast<int>(level->LevelTasks.size());
  int length = static_cast<int>(ObjImgHeight.size());
  if (n == 0) {
    SetObjImgHeight(ObjImgHeight[0]);
    return;
  }
  // The task count is used directly as an index, so n tasks need n + 1 heights. With 4 heights and
  // 6 tasks, n becomes 3 and the last height is used.
  if (n >= length) {
    GetWorld().GetLog().Warning("ObjImgHeight array is too small! Count: {0}, Length: {1}", n,
                                length);
    n = length - 1;
  }
  SetObjImgHeight(ObjImgHeight[n]);
  // Objectives and text lines are paired by position. A missing objective leaves its line unused
  // instead of moving the following ones up.
  for (size_t i = 0; i < level->OptionalObjectives.size(); ++i) {
    auto* objective = level->OptionalObjectives[i].Get();
    if (!objective) continue;
    auto* line = i < optionalObjectives_Text.size() ? optionalObjectives_Text[i].Get() : nullptr;
    if (!line) {
      GetWorld().GetLog().Error("LevelManager: no optional objective line {} for '{}'", i,
                                objective->Title);
      continue;
    }
    line->GetGameObject().SetActive(true);
    line->text = objective->Title;
    // The objective gets its text line before Init, so the line is already in place when the
    // objective starts.
    objective->TextInScene = line;
    objective->Init();
    objective->OnCompleted.Add(this, &LevelManager::OptionalObjectiveCompleted);
  }
}

void LevelManager::OptionalObjectiveCompleted() {
  if (auto* sound = SoundManager::instance.Get()) {
    sound->PlaySFX(SFX::SFX_OptionalObjectiveCompleted);
  }
  ++_optionalObjectivesCompleted;
}

// Progress lives in the objective assets, so it is reset before a level starts and again when the
// manager is destroyed; otherwise it would carry over into the next play. Before a level is built
// both lists are empty and nothing happens.
void LevelManager::ClearAllObjectives() {
  for (auto* list : {&_requiredInPlay, &_optionalInPlay}) {
    for (auto& objective : *list) {
      if (objective) objective->ResetValues();
    }
  }
}

// ---- Sequence flow

void LevelManager::StartCurrentObjectiveInSequence() {
  auto* level = _currentLevel.Get();
  if (!level) return;
  auto& list = level->LevelObjectives;
  // An index past the end and an empty slot both give null and end in the same error, so the flow
  // stops there instead of skipping to the next objective.
  auto* objective = _currentObjectiveIndex < static_cast<int>(list.size())
                        ? list[_currentObjectiveIndex].Get()
                        : nullptr;
  if (!objective) {
    GetWorld().GetLog().Error("LevelManager: level {} has no required objective {}",
                              _currentLevelIndex, _currentObjectiveIndex);
    return;
  }
  objective->Init();
  // An objective is subscribed only when its turn comes, so one further down the list cannot
  // advance the index early.
  objective->OnCompleted.Add(this, &LevelManager::ObjectiveCompleted);
  SetDefaultObjectiveText();
}

// Advances the index and then decides. With 3 objectives, the third completion moves it from 2 to
// 3, which equals the size, and the level ends. A completion before that starts the next objective
// in Sequence levels only; in the other types just the index moves.
void LevelManager::ObjectiveCompleted() {
  auto* level = _currentLevel.Get();
  if (!level) return;
  ++_currentObjectiveIndex;
  if (_currentObjectiveIndex == static_cast<int>(level->LevelObjectives.size())) {
    // A task level finishes through CompleteTask and EndingScene, so completing its objectives
    // must not ask the panels a second time.
    if (level->Type == LevelType::Task) return;
    if (auto* text = objectiveText.Get()) text->color = kGreen;
    // Takes the mosquito out of sucking before the panels are asked, as the last objective may
    // complete in the middle of it.
    if (auto* sucking = OnPlayer<MosquitoBloodSuckingController>()) sucking->ExitFromSuckingBlood();
    AskPanelsToComplete(1);
    return;
  }
  if (level->Type == LevelType::Sequence) StartCurrentObjectiveInSequence();
}

// A delay of 0 or less selects the panels' version without a delay, which EndingScene uses after a
// cutscene.
void LevelManager::AskPanelsToComplete(float delay) {
  auto* panels = ResultPanels::Current.Get();
  if (!panels) {
    GetWorld().GetLog().Error("LevelManager: no result panels to complete the level");
    return;
  }
  if (delay > 0) {
    panels->LevelComplete(delay);
  } else {
    panels->LevelComplete();
  }
}

std::string LevelManager::BloodObjectiveLine(int millilitres) {
  return fmt::format("Suck {0} ML Blood From Humans", millilitres);
}

void LevelManager::SetDefaultObjectiveText() {
  auto* text = objectiveText.Get();
  auto* blood = Objective.Get();
  if (!text || !blood) return;
  // Each amount is cut to a whole number before subtracting: 50 required and 12.7 collected shows
  // 50 - 12 = 38.
  text->text = BloodObjectiveLine(static_cast<int>(blood->RequiredBloodAmount) -
                                  static_cast<int>(blood->currentBloodAmount));
}

void LevelManager::SetNextObjectiveText() {
  if (auto* text = objectiveText.Get()) text->text = "Store The Blood In The Bag";
}

// ---- Task flow

TaskObject* LevelManager::GetCurrentTaskObject() {
  GetWorld().GetLog().Info("_currentTaskIndex= {}", _currentTaskIndex);
  auto* level = _currentLevel.Get();
  // Once the last task is done the index equals the task count, so this returns null from then on.
  if (!level || _currentTaskIndex >= static_cast<int>(level->LevelTasks.size())) return nullptr;
  return level->LevelTasks[_currentTaskIndex].ObjectForTask.Get();
}

void LevelManager::StartTaskInSequence() {
  auto* task = GetCurrentTaskObject();
  if (!task) {
    GetWorld().GetLog().Error("LevelManager: level {} has no object for task {}",
                              _currentLevelIndex, _currentTaskIndex);
    return;
  }
  task->ToggleParticleVFX(true);
  // The trigger was closed by TaskObject::OnEnable, so a task's volume reacts only from its turn
  // on.
  task->ToggleTrigger(true);
  if (auto* a = arrow.Get()) {
    a->_destinationTransform = &task->GetTransform();
    a->ToggleArrow(true);
  }
}

// Closes the current task and opens the next. With 3 tasks, finishing the last moves the index
// from 2 to 3, which equals count, and EndingScene starts instead of another task.
void LevelManager::CompleteTask() {
  auto* level = _currentLevel.Get();
  int count = level ? static_cast<int>(level->LevelTasks.size()) : 0;
  if (_currentTaskIndex >= count) return;  // after the last task: nothing left to complete
  // The panels and the highlight both need the index of the finished task, so these two steps come
  // before the increment.
  if (auto* panels = ResultPanels::Current.Get()) panels->OnTaskComplete(_currentTaskIndex);
  // Only the highlight goes off. The trigger stays open, and TaskObject::CompleteTask ignores
  // later visits because the object is no longer the current one.
  if (auto* task = GetCurrentTaskObject()) task->ToggleParticleVFX(false);
  ++_currentTaskIndex;
  if (_currentTaskIndex == count) {
    StartRoutine(&LevelManager::EndingScene);
    return;
  }
  StartTaskInSequence();
  if (auto* panels = ResultPanels::Current.Get()) {
    panels->UpdateMainObjective(level->LevelTasks[_currentTaskIndex].TaskDescription);
  }
}

// Without a cutscene the level waits its own delay and asks the panels to complete. With one,
// controls, props, task objects, humans and arrow are cleared away first so that they do not show
// in the scene.
engine::Routine LevelManager::EndingScene() {
  float delay = _currentLevel ? _currentLevel->DelayToPlayEndScene : 0;
  if (!EndCutScene) {
    co_await engine::WaitSeconds{delay};
    AskPanelsToComplete(1);
    co_return;
  }
  GetWorld().GetLog().Info("EndingScene");
  co_await engine::WaitSeconds{delay};
  GetWorld().GetLog().Info("EndingScene 1");
  if (auto* ui = OnPlayer<MosquitoUIController>()) {
    ui->HideControls();
    if (auto* canvas = ui->UiCanvas.Get()) canvas->SetActive(false);
  }
  // The tasks manager's object goes off here once the humans' tasks exist.
  ActivateProps(false);
  DisableTaskObjects();
  DeActivateHumans();
  if (auto* a = arrow.Get()) a->ToggleArrow(false);
  // Fetched again after the wait, because the cutscene object may have been destroyed while the
  // routine was suspended. The same holds after the scene has played.
  auto* cut = EndCutScene.Get();
  if (!cut) co_return;
  cut->GetGameObject().SetActive(true);
  // A skipped end scene ends the level at once, as it would have at its end.
  co_await cut->UntilEndOrSkip();
  if (auto* still = EndCutScene.Get()) still->GetGameObject().SetActive(false);
  AskPanelsToComplete(0);
}

void LevelManager::DisableTaskObjects() {
  auto* level = _currentLevel.Get();
  if (!level) return;
  for (auto& task : level->LevelTasks) {
    if (auto* o = task.ObjectForTask.Get()) o->GetGameObject().SetActive(false);
  }
}

// ---- Level objects

void LevelManager::ActivatePlayer() {
  StartRoutine(&LevelManager::SetFlyState_Routine);
}

void LevelManager::ActivateProps(bool status) {
  auto* level = _currentLevel.Get();
  if (!level) return;
  for (auto& prop : level->Props) {
    if (prop) prop->SetActive(status);
  }
}

void LevelManager::SetHumansActive(bool active) {
  auto* level = _currentLevel.Get();
  if (!level) return;
  for (auto& human : level->Humans) {
    if (human) human->SetActive(active);
  }
}

void LevelManager::ActivateHumans() {
  SetHumansActive(true);
}

void LevelManager::DeActivateHumans() {
  SetHumansActive(false);
}

// Leaves the humans visible and only turns off their sucking points. Objects in the list without a
// Human component are passed over.
void LevelManager::DeactivateHumanPoints() {
  auto* level = _currentLevel.Get();
  if (!level) return;
  for (auto& human : level->Humans) {
    if (!human) continue;
    if (auto* body = human->GetComponent<Human>()) body->DisableAllBloodSuckingPoints();
  }
}

engine::Transform* LevelManager::FirstHumanOfFirstLevel() const {
  auto* level = _currentLevel.Get();
  if (!level || _currentLevelIndex != 0 || level->Humans.empty() || !level->Humans[0]) {
    return nullptr;
  }
  return &level->Humans[0]->GetTransform();
}

// Below index 4 the call is ignored for both true and false. The index comes from SavedLevelIndex,
// so it follows the game manager and not _currentLevelIndex.
void LevelManager::ActiveAlllLineOfSigth(bool status) {
  if (SavedLevelIndex() < kFirstLevelWithSight) return;
  auto* level = _currentLevel.Get();
  if (!level) return;
  for (auto& human : level->Humans) {
    if (!human) continue;
    if (auto* mind = human->GetComponent<EnemyStateController>()) mind->ToggleLineOfSight(status);
  }
}

void LevelManager::DeactiveThingsOnWinFail() {
  if (auto* canvas = playerCanvas.Get()) {
    auto& t = canvas->GetTransform();
    // Hides the first three children by position, so the order of the canvas's children matters.
    // The minimum covers a canvas with fewer than three.
    for (size_t i = 0; i < std::min<size_t>(3, t.ChildCount()); ++i) {
      t.GetChild(i)->GetGameObject().SetActive(false);
    }
  }
  if (auto* a = arrow.Get()) a->GetGameObject().SetActive(false);
  DeActivateHumans();
}

// ---- Player and camera

void LevelManager::LockPlayerMovement(bool status) {
  if (auto* locomotion = mAnimal.Get()) locomotion->LockMovement(status);
}

void LevelManager::PlayerResetMovement() {
  if (auto* locomotion = mAnimal.Get()) locomotion->ResetMovement();
}

// With onlyCamLookat the player is not turned and the target has no effect; the camera just swings
// to the player's present heading. The same happens when target is null.
void LevelManager::PlayerLookAt(engine::Transform* target, bool onlyCamLookat) {
  auto* p = player.Get();
  if (p && target && !onlyCamLookat) p->LookAt(*target);
  FaceCamForward();
}

void LevelManager::LookatSafeArea() {
  auto* p = player.Get();
  if (p && SafeAreaPoint) p->LookAt(*SafeAreaPoint.Get());
  FaceCamForward();
}

// Sets the camera to the player's own yaw with a level pitch, so a caller that turns the player
// has to do it first.
void LevelManager::FaceCamForward() {
  auto* camera = thirdPersonCamera.Get();
  auto* p = player.Get();
  if (!camera || !p) return;
  camera->SetTargetYaw(p->EulerAngles().y);
  camera->SetTargetPitch(0);
}

void LevelManager::EnableFocus(bool status) {
  if (auto* ui = OnPlayer<MosquitoUIController>()) ui->EnableFocusImage(status);
}

// Answers SafeArea when there is no player or no area handler, so callers always get a valid area.
MosquitoArea LevelManager::GetMosquitoArea() const {
  auto* area = OnPlayer<MosquitoAreaHandler>();
  return area ? area->CurrentMosquitoArea : MosquitoArea::SafeArea;
}

void LevelManager::Test_ChangeObjectiveHeight() {
  if (ObjImgHeight.empty()) return;
  // heightNo is public and may hold anything, so it is brought back into range before use. With 3
  // heights, repeated calls apply 0, 1, 2 and then 0 again.
  if (heightNo < 0 || heightNo >= static_cast<int>(ObjImgHeight.size())) heightNo = 0;
  SetObjImgHeight(ObjImgHeight[heightNo]);
  if (++heightNo == static_cast<int>(ObjImgHeight.size())) heightNo = 0;
}

// ---- Progression

int LevelManager::WrappedLevelIndex(int levelCount, engine::Random& random) {
  // With no level from the eighth on, the last level is replayed instead of an index that
  // does not exist.
  int first = std::min(kFirstReplayLevel, levelCount - 1);
  // With 20 levels the range starts at 7; with 5 levels first is min(7, 4) = 4, the last index.
  return random.Range(std::max(first, 0), levelCount);
}

void LevelManager::UnlockNextLevel() {
  // Counts on from the saved level and not from _currentLevelIndex.
  int level = PreferenceManager::CurrentLevel() + 1;
  PreferenceManager::SetCurrentLevel(level);
  PreferenceManager::SetCurrentLeveldummy(PreferenceManager::CurrentLeveldummy() + 1);
  int count = static_cast<int>(GameLevels.size());
  // The raised number was already stored above, so a wrapped index has to be stored again over it.
  // The displayed counter is not wrapped and keeps growing.
  if (level >= count) {
    level = WrappedLevelIndex(count, GetWorld().GetRandom());
    PreferenceManager::SetCurrentLevel(level);
  }
  if (auto* manager = GameManager::Instance.Get()) manager->CurrentLevel = level;
}

}  // namespace game
