/*
 * Runs the mosquito's cycle of seeking a human, landing, drinking, leaving and pouring. While
 * _canSuckBlood is set, Update tracks the nearest visible human; a reached point calls
 * FocusCompleted through the event hub, which turns the tracking off and starts SettleOnPoint.
 * Once _settled is set, the held suck control drinks through SuckBlood. Leaving goes through
 * ExitFromSuckingBlood, whose routine SuckingComplete gives back parent, movement and tracking,
 * and SafeWindow resets CurrentState last. Pouring stands apart: OnTriggerEnter picks the bag and
 * FillBloodBag empties the carried blood into it.
 */
#include "game/mosquito/MosquitoBloodSuckingController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/RunLog.h"
#include "game/humans/body/Human.h"
#include "game/humans/states/EnemyStateController.h"
#include "game/levels/LevelManager.h"
#include "game/levels/props/BloodBag.h"
#include "game/mosquito/BloodSuckingPoint.h"
#include "game/mosquito/DummyMosquitoStatic.h"
#include "game/mosquito/MosquitoAreaHandler.h"
#include "game/mosquito/MosquitoHealthManager.h"
#include "game/mosquito/MosquitoInputController.h"
#include "game/sound/SoundManager.h"
#include "game/tutorial/TutorialEventHandler.h"
#include "game/ui/hud/MosquitoUIController.h"
#include "kit/locomotion/CreatureController.h"

namespace game {

namespace {
constexpr float kSettleSeconds = 0.5f;
// Counted from the end of settling, so the warning is due about 0.5 + 1 = 1.5 seconds after the
// landing.
constexpr float kDangerAfterSettling = 1;
// Counted from the moment of leaving. Until it ends CurrentState stays SuckingBlood, and
// FocusCompleted turns new landings away.
constexpr float kSafeWindowSeconds = 2;
constexpr float kLeaveSeconds = 1;
constexpr float kSwatDamage = -35;
constexpr float kSwatLeaveDelay = 0.5f;
constexpr int kFirstDangerLevel = 7;
constexpr int kFirstRandomDangerLevel = 11;
// Below this level index any carried blood may go into the bag; from it on the level's whole need
// must have been drunk first.
constexpr int kFirstStrictBagLevel = 3;
constexpr int kLightHaptic = 0;
// Tutorial levels that stop the drinking early.
constexpr int kShortSipLevel = 2;
constexpr float kShortSip = 35;
constexpr int kMachineLessonLevel = 6;
constexpr float kMachineLessonSip = 40;

SoundsSO* SoundSet() {
  SoundManager* sound = SoundManager::instance.Get();
  return sound ? sound->Sounds.Get() : nullptr;
}

// Takes a function instead of a clip so that the set is read only once it is known to exist.
// Lambdas passed here must not capture, or they would not convert to a plain function pointer.
void PlayEffect(engine::AudioClip* (*pick)(const SoundsSO&)) {
  SoundManager* sound = SoundManager::instance.Get();
  SoundsSO* set = SoundSet();
  if (sound && set) sound->PlayEffect(pick(*set));
}

void StopSuckingClip(size_t index) {
  SoundManager* sound = SoundManager::instance.Get();
  SoundsSO* set = SoundSet();
  if (sound && set) sound->StopEffect_2(SoundsSO::At(set->SFX_BloodSucking, index));
}

bool TutorialRunning() {
  GameManager* game = GameManager::Instance.Get();
  return game && game->IsTutorialRunning;
}

// A human that is chasing or striking at the mosquito is not one to land on.
bool HuntsTheMosquito(const Human& human) {
  // A human without this component counts as not hunting, so it can be focused.
  auto* mind = human.GetComponent<EnemyStateController>();
  return mind && (mind->CurrentAIState == EnemyAIState::Chasing ||
                  mind->CurrentAIState == EnemyAIState::Attacking);
}
}  // namespace

SKEETER_REGISTER(MosquitoBloodSuckingController) {
  t.Field("cam", &MosquitoBloodSuckingController::cam);
  t.Field("DummyMosquito", &MosquitoBloodSuckingController::DummyMosquito);
  t.Field("Humans", &MosquitoBloodSuckingController::Humans);
  t.Field("humanTorsoOffset", &MosquitoBloodSuckingController::humanTorsoOffset);
  t.Field("distanceToFocus", &MosquitoBloodSuckingController::distanceToFocus);
  t.Field("bloodFillRate", &MosquitoBloodSuckingController::bloodFillRate);
  t.Field("suckBloodRate", &MosquitoBloodSuckingController::suckBloodRate);
  t.Field("timeToAttackWhileSuckingBlood",
          &MosquitoBloodSuckingController::timeToAttackWhileSuckingBlood);
  t.Field("LayersToDetectWhileFocusing",
          &MosquitoBloodSuckingController::LayersToDetectWhileFocusing);
  t.Field("hapticDelay", &MosquitoBloodSuckingController::hapticDelay);
  t.Method("TogglePressingSuckBloodButton",
           &MosquitoBloodSuckingController::TogglePressingSuckBloodButton);
  t.Method("TogglePressingFillButton", &MosquitoBloodSuckingController::TogglePressingFillButton);
  t.Method("ExitFromSuckingBlood", &MosquitoBloodSuckingController::ExitFromSuckingBlood);
  t.Method("ShowDangerScreen", &MosquitoBloodSuckingController::ShowDangerScreen);
  t.Method("DeductBlood", &MosquitoBloodSuckingController::DeductBlood);
  t.Method("EnableFocusImage", &MosquitoBloodSuckingController::EnableFocusImage);
}

// ---- Start and the frame

void MosquitoBloodSuckingController::Start() {
  UI = GetComponent<MosquitoUIController>();
  _input = GetComponent<MosquitoInputController>();
  AddLevelHumans();
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
    hub->EOnBloodSuckingPointReached.Add(this, &MosquitoBloodSuckingController::FocusCompleted);
    // The level may be built after this component starts; its humans and need come then.
    hub->EOnLevelInitialized.Add(this, &MosquitoBloodSuckingController::AddLevelHumans);
  }
}

// Runs from Start and again on each level initialisation. Without a current level it returns early
// and keeps the need and humans it already has.
void MosquitoBloodSuckingController::AddLevelHumans() {
  LevelManager* levels = LevelManager::Instance.Get();
  const Level* level = levels ? levels->GetCurrentLevel() : nullptr;
  if (!level) return;
  _bloodNeededInLevel = static_cast<float>(level->BloodNeeded);
  for (const auto& human : level->Humans) {
    if (!human) continue;
    engine::Ref<engine::Transform> transform = &human->GetTransform();
    // The list may already hold this human, set in data or added by an earlier call; a second
    // entry would be measured and sorted twice.
    if (std::find(Humans.begin(), Humans.end(), transform) == Humans.end()) {
      Humans.push_back(transform);
    }
  }
}

void MosquitoBloodSuckingController::Update() {
  // Off while the mosquito sits on a human, and also once it carries kMaxBlood. The two held
  // controls below are served either way.
  if (_canSuckBlood && _bloodCollected < kMaxBlood) {
    ScanForHumans();
    UpdateTracking();
  }
  if (_pressingFillButton) FillBloodBag();
  if (_pressingSuckButton) SuckBlood();
}

int MosquitoBloodSuckingController::LevelIndex() const {
  GameManager* game = GameManager::Instance.Get();
  // Without a game manager the level counts as 0, so the rules of the lowest levels apply.
  return game ? game->CurrentLevel : 0;
}

float MosquitoBloodSuckingController::BloodFraction() const {
  // 25 of a need of 50 gives 0.5. The check avoids a division by zero, and it also means 1 is
  // returned until a level's need is known. The result is not capped, so a caller that needs at
  // most 1 clamps it itself.
  return _bloodNeededInLevel > 0 ? _bloodCollected / _bloodNeededInLevel : 1.0f;
}

// ---- Tracking the nearest visible human

bool MosquitoBloodSuckingController::IsVisible(const engine::Transform& human) const {
  engine::Vec3 v = cam->WorldToViewportPoint(human.Position() + humanTorsoOffset);
  // Inside the view both x and y lie between 0 and 1. The test on z is needed as well, because a
  // point behind the camera can project into the same range.
  return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
}

// Focuses the nearest visible human if it is within distanceToFocus. Only the nearest is
// considered: when that one hunts the mosquito, tracking stops and no other human is tried. In the
// safe area the scan is skipped and an existing focus is left to UpdateTracking.
void MosquitoBloodSuckingController::ScanForHumans() {
  auto* area = GetComponent<MosquitoAreaHandler>();
  if (Humans.empty() || !cam || (area && area->GetMosquitoArea() == MosquitoArea::SafeArea)) {
    return;
  }
  for (const auto& human : Humans) {
    if (human && IsVisible(*human)) visibleHumans.push_back(human.Get());
  }
  // Nobody in view ends the focus at once. The list is empty here, so this return needs no clear.
  if (visibleHumans.empty()) {
    StopTracking();
    return;
  }
  engine::Vec3 here = GetTransform().Position();
  auto distance = [here](const engine::Transform* t) { return glm::distance(here, t->Position()); };
  std::sort(visibleHumans.begin(), visibleHumans.end(),
            [&](auto* a, auto* b) { return distance(a) < distance(b); });
  engine::Transform* nearest = visibleHumans.front();
  // A nearest human out of range changes nothing here; UpdateTracking drops the old focus by its
  // own distance check.
  if (distance(nearest) <= distanceToFocus) {
    TutorialEventHandler::Raise(&TutorialEventHandler::EOnEnteredHumanRange);
    selectedHumanTransform = nearest;
    _selectedHumanComponent = nearest->GetGameObject().GetComponent<Human>();
    if (_selectedHumanComponent && HuntsTheMosquito(*_selectedHumanComponent)) {
      StopTracking();
    } else {
      EnableFocusImage();
    }
  }
  // The list is a member that the loop above appends to, so it must be empty again before the next
  // frame's scan.
  visibleHumans.clear();
}

// Leaves _selectedHumanComponent set on purpose of use: UpdateTracking still needs it to give that
// human its default skin colour back.
void MosquitoBloodSuckingController::StopTracking() {
  _focusingOnHuman = false;
  if (UI) UI->ToggleFocusButton(false);
  selectedHumanTransform = nullptr;
}

void MosquitoBloodSuckingController::EnableFocusImage() {
  _focusingOnHuman = true;
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnFocusedHumanBeing);
}

// Must follow ScanForHumans in the frame, as it acts on the focus flag the scan has just set or
// cleared.
void MosquitoBloodSuckingController::UpdateTracking() {
  if (!_focusingOnHuman) {
    if (_selectedHumanComponent) _selectedHumanComponent->SetDefaultSkinColor();
    if (UI) UI->HideFocusImage();
    return;
  }
  if (selectedHumanTransform &&
      glm::distance(GetTransform().Position(), selectedHumanTransform->Position()) >
          distanceToFocus) {
    _focusingOnHuman = false;
    _isFillingProgress = false;
    if (UI) {
      UI->ResetFocusProgress();
      UI->ToggleFocusButton(false);
    }
  }
}

// ---- Landing and settling

void MosquitoBloodSuckingController::FocusCompleted(BloodSuckingPoint* point,
                                                    engine::Transform* humanTransform) {
  // CurrentState stays SuckingBlood through the drinking and the safe window after it, so touching
  // another point in that time does nothing.
  if (CurrentState == MosquitoState::SuckingBlood || !point) return;
  if (!humanTransform && LevelIndex() == 0) {
    LevelManager* levels = LevelManager::Instance.Get();
    humanTransform = levels ? levels->FirstHumanOfFirstLevel() : nullptr;
  }
  if (!humanTransform) return;
  Human* human = humanTransform->GetGameObject().GetComponent<Human>();
  if (!human) {
    GetWorld().GetLog().Error("{}: the human '{}' has no Human component; landing ignored", Name(),
                              humanTransform->GetGameObject().Name());
    return;
  }
  selectedHumanTransform = humanTransform;
  _selectedHumanComponent = human;
  _currentPoint = point;
  if (auto* mind = human->GetComponent<EnemyStateController>()) {
    if (GameEventHandler* hub = GameEventHandler::Instance.Get()) hub->SitOnHuman(mind->aiType);
  }
  PlayEffect([](const SoundsSO& s) { return SoundsSO::At(s.SFX_Whoosh, 1); });
  human->SetDefaultSkinColor();
  // Stops scanning and tracking in Update for as long as the mosquito is on the human;
  // EndBloodSucking sets it again.
  _canSuckBlood = false;
  if (UI) {
    UI->HideFocusImage();
    UI->HideControls();
    UI->ToggleMovementJoystick(false);
  }
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnFocusCompleted);
  point->ToggleIsMosquitoOnPoint(true);
  RunLog(*this, "mosquito", "landed",
         {{"human", humanTransform->GetGameObject().Name()}, {"point", point->Name()}});
  StartRoutine(&MosquitoBloodSuckingController::SettleOnPoint);
}

engine::Routine MosquitoBloodSuckingController::SettleOnPoint() {
  SetState(MosquitoState::SuckingBlood);
  if (_input) _input->HandleAnimalLayer(false);
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) hub->MosquitoStartedBloodSucking();
  BloodSuckingPoint* point = _currentPoint.Get();
  if (point && point->bloodSuckingPointForDummyMosquito && DummyMosquito.Get()) {
    engine::Transform& at = *point->bloodSuckingPointForDummyMosquito;
    _dummyMosquito = engine::Instantiate(*DummyMosquito.Get(), {&at, at.Position(), at.Rotation()});
    if (_dummyMosquito) {
      _dummyMosquitoStatic = _dummyMosquito->GetComponentInChildren<DummyMosquitoStatic>(true);
      _dummyMosquitoAnimator = _dummyMosquito->GetComponentInChildren<engine::Animator>(true);
    }
  }
  // The real mosquito rides along on the human, hidden, and must not fly off by itself.
  SetMovementLocked(true);
  // Must be saved before SetParent below, since SuckingComplete puts the mosquito back under this
  // parent.
  _parentBeforeLanding = GetTransform().Parent();
  if (point && point->bloodSuckingPointForMainMosquito) {
    GetTransform().SetPosition(point->bloodSuckingPointForMainMosquito->Position());
  }
  if (selectedHumanTransform) GetTransform().SetParent(selectedHumanTransform.Get(), true);
  co_await engine::WaitSeconds{kSettleSeconds};
  // Opens the suck control. A press during the settling wait is dropped and not remembered, so the
  // player has to press again.
  _settled = true;
  if (UI) {
    UI->ToggleSuckBloodButton(true);
    UI->ToggleMovementJoystick(true);
    UI->BindMovementJoystickToExiting(true, [this] { ExitFromSuckingBlood(); });
  }
  if (LevelIndex() >= kFirstDangerLevel)
    Invoke(&MosquitoBloodSuckingController::ShowDangerScreen, kDangerAfterSettling);
}

void MosquitoBloodSuckingController::SetMovementLocked(bool locked) {
  if (auto* animal = GetComponent<kit::CreatureController>()) {
    // Runs for locking and unlocking alike, so the creature also begins its freedom at a
    // standstill.
    animal->StopMoving();
    animal->LockMovement(locked);
  }
}

// ---- Drinking

void MosquitoBloodSuckingController::TogglePressingSuckBloodButton(bool active) {
  // Keys work everywhere; only a mosquito settled on a point drinks.
  _pressingSuckButton = active && _settled;
  // A timer at zero makes the first HapticTick pulse at once instead of after a full hapticDelay.
  if (_pressingSuckButton) hapticTimer = 0;
  if (!_dummyMosquitoAnimator) return;
  if (_pressingSuckButton) {
    _dummyMosquitoAnimator->SetTrigger("StartSting");
    _dummyMosquitoAnimator->speed = 1;
  } else {
    // Speed 0 freezes the dummy in its present pose until the next press sets the speed back to 1.
    _dummyMosquitoAnimator->speed = 0;
  }
}

// Lifts the blood straight to the level's need once a short sip is reached. On level 2 with a need
// of 60, reaching 35 sets 60 and leaves the point; level 6 does the same at 40 but stays seated.
// Returns true when it changed the amount, so that the caller reports it.
bool MosquitoBloodSuckingController::ApplyLevelStops() {
  bool stopped = false;
  if (_bloodCollected >= kShortSip && LevelIndex() == kShortSipLevel) {
    _bloodCollected = _bloodNeededInLevel;
    TutorialEventHandler::Raise(&TutorialEventHandler::EOnBlood10mlSuckingCompleted);
    if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
      hub->BloodDrainedFromHuman(_bloodCollected, "NULL");
    }
    ExitFromSuckingBlood();
    stopped = true;
  }
  if (_bloodCollected >= kMachineLessonSip && LevelIndex() == kMachineLessonLevel) {
    _bloodCollected = _bloodNeededInLevel;
    TutorialEventHandler::Raise(&TutorialEventHandler::EOnBlood10mlSuckingCompleted);
    stopped = true;
  }
  return stopped;
}

void MosquitoBloodSuckingController::SuckBlood() {
  if (ApplyLevelStops()) ReportBlood();
  // While a tutorial runs this end is skipped, and drinking goes on until the point runs out or
  // the mosquito leaves.
  if (_bloodCollected >= _bloodNeededInLevel && !TutorialRunning()) {
    _bloodCollected = _bloodNeededInLevel;
    // OnTriggerEnter asks for this flag from level 3 on, so it decides whether the bag accepts the
    // mosquito there.
    _canFillBloodInBag = true;
    ReportBlood();
    if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
      hub->BloodDrainedFromHuman(_bloodNeededInLevel, "NULL");
    }
    if (LevelManager* levels = LevelManager::Instance.Get()) levels->DeactivateHumanPoints();
    return;
  }
  BloodSuckingPoint* point = _currentPoint.Get();
  // A point that is gone or used up ends the visit before any blood is added in this frame.
  if (!point || !point->PointAvailable()) {
    if (point) point->SetBloodToZero();
    ExitFromSuckingBlood();
    return;
  }
  HapticTick();
  // Scaled by frame time: at a rate of 10 and a frame of 0.02 seconds the sip is 0.2. The point is
  // handed the rate itself below, not this sip.
  float sip = suckBloodRate * GetWorld().GetTime().DeltaTime();
  _bloodCollected += sip;
  point->ReduceBloodInPoint(suckBloodRate);
  ReportBlood();
  if (UI) {
    UI->SetProgressBar(BloodFraction());
    if (TutorialRunning()) UI->IncreaseSwatIncomming_Tutorial(BloodFraction());
  }
}

void MosquitoBloodSuckingController::HapticTick() {
  // Drinking and pouring share this timer. With the default delay of 0.35 seconds a held control
  // pulses a little under three times a second.
  hapticTimer -= GetWorld().GetTime().DeltaTime();
  if (hapticTimer > 0) return;
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayHaptic(kLightHaptic);
  hapticTimer = hapticDelay;
}

void MosquitoBloodSuckingController::ReportBlood() {
  // Whole millilitres are enough for a reader of the log.
  int whole = static_cast<int>(std::floor(_bloodCollected));
  // Compares whole units, so going from 12.2 to 12.7 writes nothing and reaching 13 writes one
  // entry. The start value of -1 lets a first report of 0 through.
  if (whole == _reportedBlood) return;
  _reportedBlood = whole;
  RunLog(*this, "mosquito", "blood", {{"amount", whole}, {"needed", _bloodNeededInLevel}});
}

// ---- Danger while drinking

void MosquitoBloodSuckingController::ShowDangerScreen() {
  if (LevelIndex() >= kFirstRandomDangerLevel) {
    // Overwrites the field, so from this level on the value set in data is not used.
    timeToAttackWhileSuckingBlood = static_cast<float>(GetWorld().GetRandom().Range(3, 5));
  }
  // The warning is pointless once the mosquito is leaving, and without the UI there is nothing to
  // call the swat back.
  if (_exitingFromSuckingPoint || !UI) return;
  RunLog(*this, "mosquito", "danger", {{"seconds", timeToAttackWhileSuckingBlood}});
  UI->ShowDangerIncomingImages(timeToAttackWhileSuckingBlood,
                               [this] { GotHitByHumanWhileSucking(); });
}

void MosquitoBloodSuckingController::GotHitByHumanWhileSucking() {
  // The UI calls this after a delay, by which time the mosquito may have been switched off.
  if (!GetGameObject().ActiveInHierarchy()) return;
  PlayEffect([](const SoundsSO& s) { return s.SFX_Swat.Get(); });
  if (auto* health = GetComponent<MosquitoHealthManager>())
    health->ChangeHealth(kSwatDamage, "swat");
  // The damage above counts even while leaving, but a departure already under way is not started
  // again.
  if (!_exitingFromSuckingPoint) StartRoutine(&MosquitoBloodSuckingController::SwatThenLeave);
}

engine::Routine MosquitoBloodSuckingController::SwatThenLeave() {
  co_await engine::WaitSeconds{kSwatLeaveDelay};
  ExitFromSuckingBlood();
}

// ---- Leaving

void MosquitoBloodSuckingController::ExitFromSuckingBlood() {
  // Safe to reach from several places, such as the joystick, a swat or an empty point: the steps
  // here only switch things off or back, and SuckingComplete ignores a repeat.
  if (_input) _input->HandleAnimalLayer(true);
  if (_dummyMosquitoStatic) _dummyMosquitoStatic->ToggleCamera(false);
  _pressingSuckButton = false;
  _settled = false;
  // A warning still waiting from SettleOnPoint would otherwise come up after the mosquito has
  // left.
  CancelInvoke(&MosquitoBloodSuckingController::ShowDangerScreen);
  if (UI) {
    UI->ToggleSuckBloodButton(false);
    UI->BindMovementJoystickToExiting(false);
  }
  StartRoutine(&MosquitoBloodSuckingController::SuckingComplete);
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnFlyAway);
}

engine::Routine MosquitoBloodSuckingController::SuckingComplete() {
  if (_exitingFromSuckingPoint) co_return;
  PlayEffect([](const SoundsSO& s) { return SoundsSO::At(s.SFX_Win, 0); });
  // Set before the first wait, so a second call in the same frame already finds it and returns
  // above. It stays set until kLeaveSeconds after the departure.
  _exitingFromSuckingPoint = true;
  co_await engine::EndOfFrame{};
  if (UI) UI->DisableDangerIncomingImages();
  // Has to come before movement is unlocked, or the mosquito would fly while still attached to the
  // human.
  if (GetTransform().Parent() != _parentBeforeLanding.Get()) {
    GetTransform().SetParent(_parentBeforeLanding.Get(), true);
  }
  SetMovementLocked(false);
  EndBloodSucking();
  // The dummy outlives the departure by kLeaveSeconds, while the real mosquito can already move.
  if (_dummyMosquito) GetWorld().Destroy(_dummyMosquito.Get(), kLeaveSeconds);
  co_await engine::WaitSeconds{kLeaveSeconds};
  _exitingFromSuckingPoint = false;
}

void MosquitoBloodSuckingController::EndBloodSucking() {
  StartRoutine(&MosquitoBloodSuckingController::SafeWindow);
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) hub->BloodSuckingFinished();
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnBloodSuckingCompleted);
  _focusingOnHuman = false;
  _isFillingProgress = false;
  // Tracking resumes at once, though a new landing has to wait until SafeWindow has reset
  // CurrentState.
  _canSuckBlood = true;
  RunLog(*this, "mosquito", "left", {{"blood", _bloodCollected}});
  if (UI) {
    UI->ResetFocusProgress();
    UI->ToggleFocusButton(false);
    UI->ShowControls();
  }
}

engine::Routine MosquitoBloodSuckingController::SafeWindow() {
  co_await engine::WaitSeconds{kSafeWindowSeconds};
  // Still the point just left: FocusCompleted cannot replace _currentPoint before the state
  // changes on the next line.
  if (_currentPoint) _currentPoint->ToggleIsMosquitoOnPoint(false);
  SetState(MosquitoState::DoingOtherStuff);
}

void MosquitoBloodSuckingController::SetState(MosquitoState state) {
  // Setting the same state again is not logged, so each "state" entry shows a real change.
  if (state == CurrentState) return;
  RunLog(*this, "mosquito", "state", {{"from", EnumName(CurrentState)}, {"to", EnumName(state)}});
  CurrentState = state;
}

// ---- The bag

void MosquitoBloodSuckingController::OnTriggerEnter(engine::Collider& other) {
  auto* bag = other.GetComponent<BloodBag>();
  if (!bag) return;
  bool allowed;
  if (LevelIndex() < kFirstStrictBagLevel) {
    // On the early levels a single drop is enough, and the tutorial event is raised even when the
    // mosquito arrives empty.
    allowed = _bloodCollected > 0;
    TutorialEventHandler::Raise(&TutorialEventHandler::EOnEnteredBloodBagArea);
  } else {
    allowed = _canFillBloodInBag;
  }
  if (!allowed) return;
  // Set only for an allowed visit. TogglePressingFillButton checks it, so a refused mosquito
  // cannot pour even while it touches the bag.
  _currentBloodBag = bag;
  if (UI) UI->ToggleFillBloodButton(true);
  RunLog(*this, "mosquito", "at-bag", {{"blood", _bloodCollected}});
}

void MosquitoBloodSuckingController::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  if (!other || !other->GetComponent<BloodBag>()) return;
  // Cleared here because the control may still be held when the mosquito flies off; otherwise
  // Update would go on pouring without a bag.
  _pressingFillButton = false;
  if (_currentBloodBag) _currentBloodBag->SetFilling(false);
  if (UI) UI->ToggleFillBloodButton(false);
  _currentBloodBag = nullptr;
  StopSuckingClip(1);
}

void MosquitoBloodSuckingController::TogglePressingFillButton(bool status) {
  // Keys work everywhere; pouring needs the bag the fill control was shown for.
  _pressingFillButton = status && _currentBloodBag;
  if (_pressingFillButton) hapticTimer = 0;
  if (_currentBloodBag) _currentBloodBag->SetFilling(_pressingFillButton);
}

void MosquitoBloodSuckingController::FillBloodBag() {
  // The finish comes one call after the last pour. With 0.1 left, a rate of 20 and a frame of 0.02
  // seconds, 0.4 would be poured; the amount becomes 0, and the next call lands here if the
  // control is still held.
  if (_bloodCollected <= 0) {
    _bloodCollected = 0;
    ReportBlood();
    if (UI) UI->ToggleFillBloodButton(false);
    TutorialEventHandler::Raise(&TutorialEventHandler::EOnBloodBagFilled);
    if (GameEventHandler* hub = GameEventHandler::Instance.Get()) hub->BloodCollectedFinished();
    StopSuckingClip(0);
    StopSuckingClip(1);
    if (_currentBloodBag) _currentBloodBag->SetFilling(false);
    return;
  }
  HapticTick();
  // The last frame's pour can be more than is left; the bar stops at empty.
  _bloodCollected =
      std::max(0.0f, _bloodCollected - bloodFillRate * GetWorld().GetTime().DeltaTime());
  ReportBlood();
  if (_currentBloodBag) {
    // The bag receives the rate, not the amount taken from the mosquito in this frame.
    _currentBloodBag->FillBag(bloodFillRate);
    _currentBloodBag->SetFilling(true);
  }
}

}  // namespace game
