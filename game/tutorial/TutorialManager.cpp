/*
 * Drives a guided level through a list of steps, using delayed routines and hub events. Awake()
 * fills the lists from data files, Start() picks the human and the list for the level, and
 * StartTutrialCo() launches the first step. StartStep() runs a step's start actions, which can
 * subscribe EndStep() to an event through the Bind methods; EndStepAfterDelay() runs the end
 * actions, moves _currentStep on and starts the next step or finishes. The routines share
 * _currentStep and isStepEnding, so both must be read again after a wait.
 */
#include "game/tutorial/TutorialManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/cutscene/CutscenePlayer.h"
#include "engine/input/ControlBindings.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"
#include "game/humans/body/Human.h"
#include "game/humans/sight/LineOfSight.h"
#include "game/humans/states/EnemyStateController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/guidance/DestinationArrow.h"
#include "game/mosquito/MosquitoBloodSuckingController.h"
#include "game/services/EventManager.h"
#include "game/sound/SoundManager.h"
#include "game/tutorial/TutorialCheckPointsTrigger.h"
#include "game/tutorial/TutorialUIManager.h"
#include "game/ui/panels/ResultPanels.h"

namespace game {

namespace {

using Handler = TutorialEventHandler;
// Suffixes sent with this prefix bring their own ":Level1" part, while those sent with
// kLevelPrefix begin with the bare number, as in "1:Step0:Completed". Swapping the prefixes would
// double or drop the word.
constexpr const char* kPrefix = "Gameplay:Tutorial";
constexpr const char* kLevelPrefix = "Gameplay:Tutorial:Level";
constexpr int kFirstLevelWithoutTutorial = 4;
constexpr int kMachineTutorialLevel = 6;
// Seconds by which a step ends ahead of its cutscene: a scene of 4 seconds gives a delay of 3.5.
constexpr float kCutsceneLead = 0.5f;
// Text that leaves the box empty once a guided level is over.
constexpr const char* kNoText = "NON";

// Indexes 1, 2 and 3 pass, 4 and 5 do not, 6 passes and 7 and above do not. There is no lower
// bound, so 0 passes too.
bool RunsATutorial(int index) {
  return index < kFirstLevelWithoutTutorial || index == kMachineTutorialLevel;
}

// The member pointer chooses a clip list within the sound set and the index a clip within that
// list. Without a sound manager or a set, nothing plays.
void PlayEffect(const SoundsSO::Clips SoundsSO::*clips, size_t index) {
  auto* sound = SoundManager::instance.Get();
  auto* set = sound ? sound->Sounds.Get() : nullptr;
  if (set) sound->PlayEffect(SoundsSO::At(set->*clips, index));
}

Level* CurrentLevel() {
  auto* levels = LevelManager::Instance.Get();
  return levels ? levels->GetCurrentLevel() : nullptr;
}

// Looked up afresh on each call; a missing level manager, player or component gives null, which
// callers have to check.
MosquitoBloodSuckingController* PlayerSucking() {
  auto* levels = LevelManager::Instance.Get();
  auto* player = levels ? levels->player.Get() : nullptr;
  return player
             ? player->GetGameObject().GetComponentInChildren<MosquitoBloodSuckingController>(true)
             : nullptr;
}

// The sight is reached through the human's state controller and its whole object is switched, not
// just a component. A human without a controller or a sight is left as it is.
void SetSightActive(engine::GameObject& human, bool active) {
  auto* mind = human.GetComponent<EnemyStateController>();
  if (auto* sight = mind ? mind->lineOfSight.Get() : nullptr) {
    sight->GetGameObject().SetActive(active);
  }
}

}  // namespace

engine::Ref<TutorialManager> TutorialManager::instance;

SKEETER_REGISTER(TutorialManager) {
  t.Field("PlayerCheckpointEffect", &TutorialManager::PlayerCheckpointEffect);
  t.Field("TutorialSteps", &TutorialManager::TutorialSteps);
  t.Field("TutorialStepsLvl1", &TutorialManager::TutorialStepsLvl1);
  t.Field("TutorialStepsLvl2", &TutorialManager::TutorialStepsLvl2);
  t.Field("TutorialStepsLvl3", &TutorialManager::TutorialStepsLvl3);
  t.Field("TutorialStepsLvl11", &TutorialManager::TutorialStepsLvl11);
  t.Field("TutorialStepsLvl12", &TutorialManager::TutorialStepsLvl12);
  t.Field("TutorialStepsFile", &TutorialManager::TutorialStepsFile);
  t.Field("TutorialStepsLvl1File", &TutorialManager::TutorialStepsLvl1File);
  t.Field("TutorialStepsLvl3File", &TutorialManager::TutorialStepsLvl3File);
  t.Field("TutorialStepsLvl11File", &TutorialManager::TutorialStepsLvl11File);
  t.Field("TutorialStepsLvl12File", &TutorialManager::TutorialStepsLvl12File);
  t.Field("TutorialUI", &TutorialManager::TutorialUI);
  t.Field("TutorialEvents", &TutorialManager::TutorialEvents);
  t.Field("arrow", &TutorialManager::arrow);
  t.Field("HumanEnetringInRoom", &TutorialManager::HumanEnetringInRoom);
  t.Field("CheckPoints", &TutorialManager::CheckPoints);
  // StartTutorial() starts the routine by this text, so the two strings must stay equal.
  t.Routine("StartTutrialCo", &TutorialManager::StartTutrialCo);
  t.Method("StartTutorial", &TutorialManager::StartTutorial);
  // EndStep is overloaded, so a cast has to choose each version. Both share one name and differ
  // only in whether a delay is passed.
  t.Method("EndStep", static_cast<void (TutorialManager::*)()>(&TutorialManager::EndStep));
  t.Method("EndStep", static_cast<void (TutorialManager::*)(float)>(&TutorialManager::EndStep));
  t.Method("NextStep_HumanEnteredInRoom", &TutorialManager::NextStep_HumanEnteredInRoom);
  t.Method("BindJoystickMove", &TutorialManager::BindJoystickMove);
  t.Method("BindCameraMove", &TutorialManager::BindCameraMove);
  t.Method("BindFlyButton", &TutorialManager::BindFlyButton);
  t.Method("BindExitedSafeArea", &TutorialManager::BindExitedSafeArea);
  t.Method("BindEnteredSafeArea", &TutorialManager::BindEnteredSafeArea);
  t.Method("BindEnteredHumanRange", &TutorialManager::BindEnteredHumanRange);
  t.Method("BindFocusButton", &TutorialManager::BindFocusButton);
  t.Method("BindFocusCompleted", &TutorialManager::BindFocusCompleted);
  t.Method("BindBloodSuckingCompleted", &TutorialManager::BindBloodSuckingCompleted);
  t.Method("Bind_10ml_BloodSuckingCompleted", &TutorialManager::Bind_10ml_BloodSuckingCompleted);
  t.Method("BindEnteredBloodBagArea", &TutorialManager::BindEnteredBloodBagArea);
  t.Method("BindEnteredMachineArea", &TutorialManager::BindEnteredMachineArea);
  t.Method("BindMachineBtnClick", &TutorialManager::BindMachineBtnClick);
  t.Method("BindAbilityBtnClick", &TutorialManager::BindAbilityBtnClick);
  t.Method("BindAbilityCardBtnClick", &TutorialManager::BindAbilityCardBtnClick);
  t.Method("BindBloodBagFilled", &TutorialManager::BindBloodBagFilled);
  t.Method("BindSprintButton", &TutorialManager::BindSprintButton);
  t.Method("BindHumanDetectedMosquito", &TutorialManager::BindHumanDetectedMosquito);
  t.Method("BindMosquitoSitOnHuman", &TutorialManager::BindMosquitoSitOnHuman);
  t.Method("BindFlyAway", &TutorialManager::BindFlyAway);
  t.Method("BindCheckPoint", &TutorialManager::BindCheckPoint);
  t.Method("BindEnterPickableTrigger", &TutorialManager::BindEnterPickableTrigger);
  t.Method("BindEnterDropableTrigger", &TutorialManager::BindEnterDropableTrigger);
  t.Method("BindPickUpBug", &TutorialManager::BindPickUpBug);
  t.Method("BindDropBug", &TutorialManager::BindDropBug);
  t.Method("BindPlayHarmonicaComplete", &TutorialManager::BindPlayHarmonicaComplete);
  t.Method("HumansCanSee", &TutorialManager::HumansCanSee);
  t.Method("EnableFocus", &TutorialManager::EnableFocus);
  t.Method("DisableStatesOfHuman", &TutorialManager::DisableStatesOfHuman);
  t.Method("EnableStatesOfHuman", &TutorialManager::EnableStatesOfHuman);
  t.Method("LookatHuman", &TutorialManager::LookatHuman);
  t.Method("LookatSafeArea", &TutorialManager::LookatSafeArea);
  t.Method("ActiveHuman", &TutorialManager::ActiveHuman);
  t.Method("DeactivateHumanPoints", &TutorialManager::DeactivateHumanPoints);
  t.Method("LockPlayerMovement", &TutorialManager::LockPlayerMovement);
  t.Method("ShowDangerScreen", &TutorialManager::ShowDangerScreen);
  t.Method("UpdateTutorialCheckPoint", &TutorialManager::UpdateTutorialCheckPoint);
  t.Method("LevelComplete", &TutorialManager::LevelComplete);
  t.Method("OnMAchineTutorialEnd", &TutorialManager::OnMAchineTutorialEnd);
}

// ---- Life cycle

void TutorialManager::Awake() {
  // The newest manager takes over the static reference, unlike the hub, where the first one keeps
  // it.
  instance = this;
  // Must come before Start(), which copies one of these lists into TutorialSteps.
  LoadStepFiles();
}

void TutorialManager::OnDestroy() {
  // Clears the reference only if it still points here, so destroying an old manager does not wipe
  // out a newer one that has already taken over.
  if (instance.Get() == this) instance = nullptr;
}

void TutorialManager::LoadStepFiles() {
  // The first entry spells out std::pair because the element type is deduced from it; the bare
  // braces after it could not supply one. A list whose file is unset keeps the steps it already
  // has. TutorialStepsLvl2 has no file.
  for (auto [file, list] : {std::pair{&TutorialStepsFile, &TutorialSteps},
                            {&TutorialStepsLvl1File, &TutorialStepsLvl1},
                            {&TutorialStepsLvl3File, &TutorialStepsLvl3},
                            {&TutorialStepsLvl11File, &TutorialStepsLvl11},
                            {&TutorialStepsLvl12File, &TutorialStepsLvl12}}) {
    if (auto* steps = file->Get()) *list = steps->Build(GetWorld());
  }
}

void TutorialManager::Start() {
  currentDummyLvlNo = PreferenceManager::CurrentLeveldummy();
  // The tutorial's human is the first human of the level being played (the level templates
  // themselves are never in play).
  Level* level = CurrentLevel();
  // Stays null when there is no level or it has no humans, so each user of humanAI checks it
  // first.
  humanAI = level && !level->Humans.empty() ? level->Humans[0].Get() : nullptr;
  StartTutorial();
}

int TutorialManager::LevelIndex() {
  auto* game = GameManager::Instance.Get();
  // A live game manager decides; the stored preference is used only when there is none.
  return game ? game->CurrentLevel : PreferenceManager::CurrentLevel();
}

void TutorialManager::StartTutorial() {
  // The list names do not follow the index: 2 takes the Lvl11 list, 3 the Lvl12 list and 6 the
  // Lvl3 list. Any other index keeps TutorialSteps as it was loaded. The chosen list is copied
  // over TutorialSteps, the only list the step routines read.
  switch (LevelIndex()) {
    case 1:
      TutorialSteps = TutorialStepsLvl1;
      break;
    case 2:
      TutorialSteps = TutorialStepsLvl11;
      break;
    case 3:
      TutorialSteps = TutorialStepsLvl12;
      break;
    case 6:
      TutorialSteps = TutorialStepsLvl3;
      break;
    default:
      break;
  }
  // Both flags are cleared before the routine starts, so they read false during the opening delay
  // and in levels that run no tutorial.
  if (auto* game = GameManager::Instance.Get()) {
    game->IsTutorialRunning = false;
    game->IsmachineTutorialRunning = false;
  }
  StartRoutine("StartTutrialCo");
}

const TutorialStep* TutorialManager::Step() const {
  // Null means that no step is current, as after the last one. The pointer leads into the
  // TutorialSteps vector, so it must not be kept across a wait or a reassignment of that list.
  if (_currentStep < 0 || _currentStep >= static_cast<int>(TutorialSteps.size())) return nullptr;
  return &TutorialSteps[static_cast<size_t>(_currentStep)];
}

engine::Routine TutorialManager::StartTutrialCo() {
  const TutorialStep* first = Step();
  // The first step's delay passes before the level is checked, so levels without a tutorial wait
  // here too if their list has steps. An empty list waits 0 seconds.
  co_await engine::WaitSeconds{first ? first->DelayBeforeStartingTutorial : 0};
  int index = LevelIndex();
  if (!RunsATutorial(index)) co_return;
  if (!Step()) {
    // Without steps the guided level could never end; say so instead of hanging quietly.
    GetWorld().GetLog().Error("Tutorial: no steps for level index {}", index);
    co_return;
  }
  GetWorld().GetLog().Info("Tutorial Started");
  if (auto* game = GameManager::Instance.Get()) game->IsTutorialRunning = true;
  // Stills the human before any step runs; start actions that need it active have to switch it
  // back on themselves.
  DisableStatesOfHuman();
  EventManager::SendDesignEvent(kPrefix, fmt::format(":Level{}:Started", currentDummyLvlNo));
  RunLog(*this, "tutorial", "started",
         {{"level", index}, {"steps", TutorialSteps.size()}, {"shown", currentDummyLvlNo}});
  StartRoutine(&TutorialManager::StartStep, 0.25f);
}

engine::Routine TutorialManager::StartStep(float) {
  co_await engine::WaitSeconds{Step() ? Step()->WaitToStartTheStep : 0};
  // Fetched again because the current step may have changed, or the list may have ended, during
  // the wait.
  const TutorialStep* step = Step();
  if (!step) co_return;
  EventManager::SendDesignEvent(
      kPrefix, fmt::format(":Level{}:Step{}:Start", currentDummyLvlNo, _currentStep));
  // The start actions run before the text is set, so the step's own description replaces any text
  // they put in the box.
  step->EOnStepStart.Invoke();
  ShowText(step->StepDescription);
  const auto* bindings = GetWorld().FindSystem<engine::ControlBindings>();
  // The log gets the description after WithControls() has worked on it with the current bindings,
  // while ShowText() passes on the raw description.
  RunLog(*this, "tutorial", "step-started",
         {{"step", _currentStep},
          {"text", TutorialUIManager::WithControls(step->StepDescription, bindings)}});
  PlayEffect(&SoundsSO::SFX_Pop, 0);
}

void TutorialManager::EndStep() {
  // A bound event can be raised on many frames in a row, such as a stick held over. The first
  // raise starts the ending; the rest stop here until EndStepAfterDelay() clears the flag, so the
  // step is completed once.
  if (isStepEnding) return;
  isStepEnding = true;
  GetWorld().GetLog().Info("EndStep called");
  StartRoutine(&TutorialManager::EndStepAfterDelay, 0.0f);
}

void TutorialManager::EndStep(float delay) {
  // Neither reads nor sets isStepEnding. Two calls during one step start two endings, and the
  // second completes the step that is current when its own waits are over.
  StartRoutine(&TutorialManager::EndStepAfterDelay, delay);
}

void TutorialManager::NextStep_HumanEnteredInRoom() {
  auto* scene = HumanEnetringInRoom.Get();
  // The cutscene's length sets the delay; with no cutscene assigned the length counts as 0.
  float duration = scene ? static_cast<float>(scene->Duration()) : 0;
  StartRoutine(&TutorialManager::EndStepAfterDelay, duration - kCutsceneLead);
}

engine::Routine TutorialManager::EndStepAfterDelay(float delay) {
  co_await engine::WaitSeconds{delay};
  // The step's own delay comes on top of the one passed in: 2 seconds passed and 0.5 in the step
  // make 2.5. It is read after the first wait, so it belongs to the step current at that moment.
  co_await engine::WaitSeconds{Step() ? Step()->DelayBeforeEndStep : 0};
  const TutorialStep* step = Step();
  if (!step) co_return;  // a second timed end after the last step
  EventManager::SendDesignEvent(
      kLevelPrefix, fmt::format("{}:Step{}:Completed", currentDummyLvlNo, _currentStep));
  // The end actions run before the flag is cleared and the index moves on. An action that unbinds
  // this step's event has therefore done so before EndStep() can accept an event for the next
  // step.
  step->EOnStepEnd.Invoke();
  ShowText(step->StepEndingDescription);
  RunLog(*this, "tutorial", "step-ended", {{"step", _currentStep}});
  isStepEnding = false;
  ++_currentStep;
  // With three steps, ending step 2 raises the index to 3, which equals the list size and finishes
  // the tutorial; ending step 0 or 1 starts another step.
  if (_currentStep != static_cast<int>(TutorialSteps.size())) {
    StartRoutine(&TutorialManager::StartStep, 0.25f);
    co_return;
  }
  FinishTutorial();
}

void TutorialManager::FinishTutorial() {
  GetWorld().GetLog().Info("End Tutorial");
  EventManager::SendDesignEvent(kLevelPrefix, fmt::format("{}:Completed", currentDummyLvlNo));
  Level* level = CurrentLevel();
  // A missing level counts as not being a task, so it takes the level-completing path below.
  bool task = level && level->Type == LevelType::Task;
  RunLog(*this, "tutorial", "finished", {{"steps", _currentStep}, {"freePlay", task}});
  auto* game = GameManager::Instance.Get();
  // A task level goes on after its tutorial: the humans get their sight back, the machine tutorial
  // is marked as shown, and the early return keeps the result panel and the arrow out of it.
  if (task) {
    if (game) game->IsTutorialRunning = false;
    PreferenceManager::SetShownMachineTutorial(true);
    HumansCanSee(true);
    return;
  }
  ShowText(kNoText);
  if (auto* panels = ResultPanels::Current.Get()) panels->LevelComplete(1);
  if (auto* a = arrow.Get()) a->ToggleArrow(true);
  if (game) game->IsmachineTutorialRunning = false;
}

void TutorialManager::ShowText(const std::string& text) {
  if (auto* ui = TutorialUI.Get()) ui->SetTutorialText(text);
}

// ---- Bindings

// The live hub first: gameplay raises there, and a scene may hold a hub of its own beside
// the tutorial's.
TutorialEventHandler* TutorialManager::Hub() const {
  // Looked up on each call, so binding and unbinding both act on whichever hub is live at that
  // moment.
  if (auto* hub = TutorialEventHandler::Instance.Get()) return hub;
  return TutorialEvents.Get();
}

void TutorialManager::Bind(TutorialEvent TutorialEventHandler::*event, bool status) {
  auto* hub = Hub();
  if (!hub) return;
  // The cast picks the version without arguments, the one guarded by isStepEnding. Adding and
  // removing use the same object and handler pair, so a removal names exactly what was added.
  auto handler = static_cast<void (TutorialManager::*)()>(&TutorialManager::EndStep);
  if (status) {
    (hub->*event).Add(this, handler);
  } else {
    (hub->*event).Remove(this, handler);
  }
}

void TutorialManager::BindJoystickMove(bool s) {
  Bind(&Handler::EOnJoystickMoved, s);
}
void TutorialManager::BindCameraMove(bool s) {
  Bind(&Handler::EOnCameraMoved, s);
}
void TutorialManager::BindFlyButton(bool s) {
  Bind(&Handler::EOnFlyButtonPressed, s);
}
void TutorialManager::BindExitedSafeArea(bool s) {
  Bind(&Handler::EOnExitedSafeArea, s);
}
void TutorialManager::BindEnteredSafeArea(bool s) {
  Bind(&Handler::EOnEnteredSafeArea, s);
}

void TutorialManager::BindEnteredHumanRange(bool s) {
  // Only subscribing is limited to once. After true, false, true the event ends up unsubscribed,
  // because the second true returns early; false always goes through to Bind().
  if (s) {
    if (onetime) return;
    onetime = true;
  }
  Bind(&Handler::EOnEnteredHumanRange, s);
}

void TutorialManager::BindFocusButton(bool s) {
  // Waits for the human to be focused; the end of focusing is a different event, bound by
  // BindFocusCompleted().
  Bind(&Handler::EOnFocusedHumanBeing, s);
}
void TutorialManager::BindFocusCompleted(bool s) {
  Bind(&Handler::EOnFocusCompleted, s);
}
void TutorialManager::BindBloodSuckingCompleted(bool s) {
  Bind(&Handler::EOnBloodSuckingCompleted, s);
}

void TutorialManager::Bind_10ml_BloodSuckingCompleted(bool s) {
  Bind(&Handler::EOnBlood10mlSuckingCompleted, s);
  // Subscribing stops here. Only unbinding goes on to release the suck button, so a press held for
  // this step is not carried past it.
  if (s) return;
  if (auto* sucking = PlayerSucking()) sucking->TogglePressingSuckBloodButton(false);
}

void TutorialManager::BindEnteredBloodBagArea(bool s) {
  Bind(&Handler::EOnEnteredBloodBagArea, s);
}
void TutorialManager::BindEnteredMachineArea(bool s) {
  Bind(&Handler::EOnEnteredMachineArea, s);
}
void TutorialManager::BindMachineBtnClick(bool s) {
  Bind(&Handler::EOnMachineBtnClick, s);
}
void TutorialManager::BindAbilityBtnClick(bool s) {
  Bind(&Handler::EOnAbilityBtnClick, s);
}
void TutorialManager::BindAbilityCardBtnClick(bool s) {
  Bind(&Handler::EOnAbilityCardBtnClick, s);
}
void TutorialManager::BindBloodBagFilled(bool s) {
  Bind(&Handler::EOnBloodBagFilled, s);
}
void TutorialManager::BindSprintButton(bool s) {
  Bind(&Handler::EOnSprintButtonPressed, s);
}
void TutorialManager::BindHumanDetectedMosquito(bool s) {
  // The event's spelling differs from this method's; both are registered names, so neither can be
  // changed on its own.
  Bind(&Handler::EOnHumanDetectedMosqutio, s);
}
void TutorialManager::BindMosquitoSitOnHuman(bool s) {
  Bind(&Handler::EOnMosquitoSitOnHuman, s);
}
void TutorialManager::BindFlyAway(bool s) {
  Bind(&Handler::EOnFlyAway, s);
}

void TutorialManager::BindCheckPoint(bool s) {
  if (s) {
    auto points = CheckPointList();
    auto* levels = LevelManager::Instance.Get();
    // checkPointIndex counts the points already reached, so it is also the index of the next one.
    // With 3 points, 0 to 2 turn the mosquito and 3 skips the turn, yet the event is bound either
    // way.
    if (levels && checkPointIndex < static_cast<int>(points.size())) {
      levels->PlayerLookAt(&points[static_cast<size_t>(checkPointIndex)]->GetTransform(), false);
      levels->PlayerResetMovement();
    }
  }
  Bind(&Handler::EOnTutorialCheckPoint, s);
}

void TutorialManager::BindEnterPickableTrigger(bool s) {
  Bind(&Handler::EOnEnterPickableTrigger, s);
}
void TutorialManager::BindEnterDropableTrigger(bool s) {
  Bind(&Handler::EOnEnterDropableTrigger, s);
}
void TutorialManager::BindPickUpBug(bool s) {
  Bind(&Handler::EOnPickUpBug, s);
}
void TutorialManager::BindDropBug(bool s) {
  Bind(&Handler::EOnDropBug, s);
}
void TutorialManager::BindPlayHarmonicaComplete(bool s) {
  Bind(&Handler::EOnPlayHarmonicaComplete, s);
}

// ---- Check points

std::vector<engine::GameObject*> TutorialManager::CheckPointList() const {
  // Points set by hand win, with empty references dropped: A, empty, B gives two points. Only if
  // none remain are the level's triggers collected. The list is rebuilt on each call, so its size
  // and order can change between calls if the level does, while checkPointIndex does not adjust.
  std::vector<engine::GameObject*> points;
  for (auto& point : CheckPoints) {
    if (point) points.push_back(point.Get());
  }
  if (!points.empty()) return points;
  if (Level* level = CurrentLevel()) {
    for (auto* trigger :
         level->GetGameObject().GetComponentsInChildren<TutorialCheckPointsTrigger>(true)) {
      points.push_back(&trigger->GetGameObject());
    }
  }
  return points;
}

void TutorialManager::UpdateTutorialCheckPoint() {
  // Counts the point just reached before comparing. With 3 points the first two calls give 1 and 2
  // and switch the effect's object on; the third gives 3 and raises the check point event. With no
  // points the first call already raises it.
  ++checkPointIndex;
  auto* effect = PlayerCheckpointEffect.Get();
  if (checkPointIndex < static_cast<int>(CheckPointList().size())) {
    if (effect) effect->GetGameObject().SetActive(true);
  } else if (auto* hub = Hub()) {
    hub->TutorialCheckPoint();
  }
  if (effect) {
    // The burst shows where the mosquito is.
    auto* levels = LevelManager::Instance.Get();
    if (auto* player = levels ? levels->player.Get() : nullptr) {
      // The effect is moved before it plays, so the burst starts at the player; without a player
      // it plays where it stands.
      effect->GetTransform().SetPosition(player->Position());
    }
    effect->Play(true);
  }
  PlayEffect(&SoundsSO::SFX_Win, 3);
}

// ---- Other step actions

void TutorialManager::HumansCanSee(bool status) {
  Level* level = CurrentLevel();
  if (!level) return;
  // Covers all humans of the level, not just the tutorial's own, and skips empty references.
  for (auto& human : level->Humans) {
    if (human) SetSightActive(*human, status);
  }
}

// Focus has two sides, the tutorial human's body component and the level manager's own switch.
// Each is set if it exists, even when the other is missing.
void TutorialManager::EnableFocus(bool status) {
  if (auto* human = humanAI.Get()) {
    if (auto* body = human->GetComponentInChildren<Human>(true)) body->SetEnabled(status);
  }
  if (auto* levels = LevelManager::Instance.Get()) levels->EnableFocus(status);
}

void TutorialManager::DisableStatesOfHuman() {
  auto* human = humanAI.Get();
  if (!human) return;
  // Movement, decisions and sight are switched off separately, and a human lacking one of them
  // still loses the others.
  if (auto* agent = human->GetComponentInChildren<engine::NavMeshAgent>(true)) {
    agent->SetEnabled(false);
  }
  if (auto* mind = human->GetComponent<EnemyStateController>()) mind->SetEnabled(false);
  // The sight is found through the controller disabled just above, so this relies on the lookup
  // returning disabled components too.
  SetSightActive(*human, false);
}

void TutorialManager::EnableStatesOfHuman() {
  if (auto* levels = LevelManager::Instance.Get()) levels->FaceCamForward();
}

void TutorialManager::LookatHuman() {
  auto* levels = LevelManager::Instance.Get();
  // The human is checked as well, since the address of its transform is taken.
  if (levels && humanAI) levels->PlayerLookAt(&humanAI->GetTransform(), false);
}

void TutorialManager::LookatSafeArea() {
  // Like the three methods after it, this passes the request to the level manager and does nothing
  // when there is none, so a step can call it in any scene.
  if (auto* levels = LevelManager::Instance.Get()) levels->LookatSafeArea();
}

void TutorialManager::ActiveHuman() {
  if (auto* levels = LevelManager::Instance.Get()) levels->ActivateHumans();
}

void TutorialManager::DeactivateHumanPoints() {
  if (auto* levels = LevelManager::Instance.Get()) levels->DeactivateHumanPoints();
}

void TutorialManager::LockPlayerMovement(bool status) {
  if (auto* levels = LevelManager::Instance.Get()) levels->LockPlayerMovement(status);
}

void TutorialManager::ShowDangerScreen() {
  // Goes through the player's blood sucking controller, so nothing is shown while there is no
  // player.
  if (auto* sucking = PlayerSucking()) sucking->ShowDangerScreen();
}

}  // namespace game
