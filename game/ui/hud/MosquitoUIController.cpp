/*
 * Drives the HUD around the mosquito: controls, strike warnings, damage flashes, bars and the land
 * button. Start subscribes to the game's event hub; those events and direct calls switch
 * referenced objects or start tweens on them. Tweens and delayed routines outlive the call that
 * began them, so several methods kill or stop the old one before they start anew. Two jobs run
 * continuously: Update listens for a stick push while an exit action is bound, and FixedUpdate
 * moves the patience bar. References to HUD parts are tested before use, so a scene may leave
 * parts out.
 */
#include "game/ui/hud/MosquitoUIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/RunLog.h"
#include "game/humans/sight/LineOfSight.h"
#include "game/levels/LevelManager.h"
#include "game/services/EventManager.h"
#include "game/sound/SoundManager.h"
#include "kit/joystick/Joystick.h"
#include "kit/locomotion/BoolVariable.h"
#include "kit/locomotion/CreatureController.h"
#include "kit/locomotion/CreatureStates.h"

namespace game {

namespace {
// Delays, times, fades, holds and the landing grace are in seconds.
constexpr float kJoystickDelay = 1.25f;
constexpr float kJoystickGrowTime = 0.5f;
constexpr float kJoystickScale = 1.2f;
constexpr float kDangerAlpha = 0.55f;
// The swat icon shrinks from the first scale to the second as the strike comes nearer.
constexpr float kSwatIconStart = 1.25f;
constexpr float kSwatIconEnd = 0.5f;
constexpr float kOverlayDelay = 0.15f;
constexpr float kOverlayFade = 0.75f;
constexpr float kFocusIdleScale = 0.16f;
constexpr float kFocusActiveScale = 0.22f;
constexpr float kFocusScaleTime = 0.12f;
constexpr float kFocusTime = 2;
constexpr float kBloodBarDelay = 2;
constexpr float kFlyCheckDelay = 0.75f;
constexpr float kLandingGrace = 0.5f;
constexpr float kPatienceTweenTime = 0.1f;
constexpr float kRedFlashDelay = 0.05f;
constexpr float kRedFlashFade = 0.4f;
constexpr float kSuspenseHold = 1.2f;
constexpr float kSuspenseFade = 0.5f;
// The low point of the pulse on the warning's CanvasGroup; kDangerAlpha is the end value of the
// image's own fade.
constexpr float kDangerPulseAlpha = 0.55f;
constexpr float kDangerPulseTime = 0.3f;
// Weapon indices as EOnHumanStrike passes them to ShowTextureImage.
constexpr int kSwatter = 0;
constexpr int kFireTorch = 1;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

bool TutorialRunning() {
  GameManager* game = GameManager::Instance.Get();
  return game && game->IsTutorialRunning;
}

// Null both for an empty reference and for an object without an Image; callers handle the two
// alike.
engine::Image* ImageOn(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

SKEETER_REGISTER(MosquitoUIController) {
// Registers each field under its C++ name, so renaming a member also changes the name that data
// must use.
#define SKEETER_UI(name) t.Field(#name, &MosquitoUIController::name)
  SKEETER_UI(focusImage);
  SKEETER_UI(focusButton);
  SKEETER_UI(focusButtonForTutorial);
  SKEETER_UI(focusBar);
  SKEETER_UI(focusFillBar);
  SKEETER_UI(FillBloodButton);
  SKEETER_UI(LandButton);
  SKEETER_UI(controlsCanvas);
  SKEETER_UI(TutorialCanvas);
  SKEETER_UI(UiCanvas);
  SKEETER_UI(movementJoystick);
  SKEETER_UI(movementJoystickForTutorial);
  SKEETER_UI(cameraJoystick);
  SKEETER_UI(SuckBloodButton);
  SKEETER_UI(SuckBloodButtonForTutorial);
  SKEETER_UI(PickupButton);
  SKEETER_UI(PickupButtonTutorial);
  SKEETER_UI(ProgressBarText);
  SKEETER_UI(CanLandVar);
  SKEETER_UI(DangerTutorialPanel);
  SKEETER_UI(RedDamagePanel);
  SKEETER_UI(SuspensePanel);
  SKEETER_UI(SmokeTexture);
  SKEETER_UI(ElectricTexture);
  SKEETER_UI(DangerIncoming);
  SKEETER_UI(SwatIncoming);
  SKEETER_UI(SprayTexture);
  SKEETER_UI(swatTextureImage);
  SKEETER_UI(bloodFillBar);
  SKEETER_UI(progressFillBar);
  SKEETER_UI(SprintFillBar);
  SKEETER_UI(patienceFillBar);
  SKEETER_UI(_canShowTutorialButton);
#undef SKEETER_UI
  t.Method("HideControls", &MosquitoUIController::HideControls);
  t.Method("ShowControls", &MosquitoUIController::ShowControls);
  t.Method("ToggleSuckBloodButton", &MosquitoUIController::ToggleSuckBloodButton);
  t.Method("ToggleFillBloodButton", &MosquitoUIController::ToggleFillBloodButton);
  t.Method("ToggleMovementJoystick", &MosquitoUIController::ToggleMovementJoystick);
  t.Method("ShowSwatTextureImage", &MosquitoUIController::ShowSwatTextureImage);
  t.Method("ShowFireTextureImage", &MosquitoUIController::ShowFireTextureImage);
  t.Method("ToggleFocusButton", &MosquitoUIController::ToggleFocusButton);
  t.Method("TogglePickupButton", &MosquitoUIController::TogglePickupButton);
  // Both overloads share one registered name. The casts choose which one is meant, since the
  // address of an overloaded method is ambiguous by itself.
  t.Method("ToggleLandButton", static_cast<void (MosquitoUIController::*)(bool)>(
                                   &MosquitoUIController::ToggleLandButton));
  t.Method("ToggleLandButton",
           static_cast<void (MosquitoUIController::*)()>(&MosquitoUIController::ToggleLandButton));
  t.Method("ToggleLandButtonAfter", &MosquitoUIController::ToggleLandButtonAfter);
  t.Method("ToggleCanLandVar", &MosquitoUIController::ToggleCanLandVar);
  t.Method("ToggleJoystickPressed", &MosquitoUIController::ToggleJoystickPressed);
  t.Method("ToggleShowTutorialButton", &MosquitoUIController::ToggleShowTutorialButton);
  t.Method("CloseDangerTutorialPanel", &MosquitoUIController::CloseDangerTutorialPanel);
  t.Method("OnEnterFlyMode", &MosquitoUIController::OnEnterFlyMode);
}

void MosquitoUIController::Start() {
  // The hub must have set its Instance before this Start runs; without it the HUD still works on
  // direct calls but hears no events.
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
    hub->EOnFrogCaughtMosquito.Add(this, &MosquitoUIController::HideControls);
    hub->EOnTimerEnded.Add(this, &MosquitoUIController::HideControls);
    hub->EOnHumanStrike.Add(this, &MosquitoUIController::ShowTextureImage);
    hub->EOnCoilTriggered.Add(this, &MosquitoUIController::ToggleSmokeTexture);
    hub->EOnElectricCoilTriggered.Add(this, &MosquitoUIController::ToggleElectricTexture);
    hub->EOnHumanInvestigationStarted.Add(this, &MosquitoUIController::ShowSuspenseImage);
    hub->EOnRevive.Add(this, &MosquitoUIController::ShowControls);
    hub->EOnHumanDetectedMosquito.Add(this, &MosquitoUIController::ShowDangerTutorialPanel);
    hub->EOnPatienceChanged.Add(this, &MosquitoUIController::UpdateNearestHumans);
    // The level may be built after the display starts; its need shows from then on.
    hub->EOnLevelInitialized.Add(this, &MosquitoUIController::ResetProgressBar);
  }
  StartRoutine(&MosquitoUIController::ActivateJoystick);
  // Reads "0 / 0" while there is no current level.
  SetProgressBar(0);
}

// Shrinks the stick to nothing, waits, and then lets it pop up to its full scale.
engine::Routine MosquitoUIController::ActivateJoystick() {
  if (!movementJoystick) co_return;
  movementJoystick->GetTransform().SetLocalScale(engine::Vec3(0.0f));
  co_await engine::WaitSeconds{kJoystickDelay};
  // Tested again because the object may have gone during the wait.
  if (!movementJoystick) co_return;
  movementJoystick->SetActive(true);
  // OutBack runs a little past 1.2 before it settles there, which gives the pop.
  engine::DoScale(movementJoystick->GetTransform(), kJoystickScale, kJoystickGrowTime)
      .SetEase(engine::Ease::OutBack);
}

// endValue is the filled share from 0 to 1; the bar and the text both derive from it.
void MosquitoUIController::SetProgressBar(float endValue) {
  if (progressFillBar) progressFillBar->SetFillAmount(endValue);
  if (!ProgressBarText) return;
  LevelManager* levels = LevelManager::Instance.Get();
  const Level* level = levels ? levels->GetCurrentLevel() : nullptr;
  int needed = level ? level->BloodNeeded : 0;
  // Rounded down, so the need never shows as met too early: with 30 needed, a share of 0.5 reads
  // "15 / 30" and 0.99 reads "29 / 30".
  ProgressBarText->text =
      fmt::format("{0} / {1}", static_cast<int>(std::floor(needed * endValue)), needed);
}

void MosquitoUIController::ResetProgressBar() {
  SetProgressBar(0);
}

void MosquitoUIController::SetSprintBar(float endValue) {
  if (SprintFillBar) SprintFillBar->SetFillAmount(endValue);
}

// Sizes the icon by blood and not by time: 0 gives 1.25, 0.5 gives 0.875 and 1 gives 0.5.
// ShowDangerIncomingImages leaves out its own shrinking while the tutorial runs, so the two do not
// compete for the scale.
void MosquitoUIController::IncreaseSwatIncomming_Tutorial(float normalizedBlood) {
  if (!SwatIncoming) return;
  float b = std::clamp(normalizedBlood, 0.0f, 1.0f);
  float s = kSwatIconStart - (kSwatIconStart - kSwatIconEnd) * b;
  SwatIncoming->GetTransform().SetLocalScale({s, s, 1});
}

// Builds up the warning before a strike. The end of the danger image's fade drives the finish: it
// takes the warning down, shows the swat flash and calls OnComplete. DangerIncoming therefore
// needs an Image for OnComplete to be called.
void MosquitoUIController::ShowDangerIncomingImages(float duration,
                                                    std::function<void()> OnComplete) {
  SetActive(DangerIncoming, true);
  SetActive(SwatIncoming, true);
  if (engine::Image* danger = ImageOn(DangerIncoming)) {
    engine::DoFade(*danger, kDangerAlpha, duration)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([this, done = std::move(OnComplete)] {
          // Tested when the fade ends, not when it starts. In the tutorial the warning stays up
          // and `done` is not called; DisableDangerIncomingImages must be called separately to
          // take it down.
          if (TutorialRunning()) return;
          // Comes before `done`, so a new warning started from that callback is not taken down
          // again.
          DisableDangerIncomingImages();
          ShowSwatTextureImage();
          if (done) done();
        });
  }
  if (!TutorialRunning() && SwatIncoming) {
    // Linear, so the size tells the time left: from 1.25, half the duration brings it to 0.875.
    engine::DoScale(SwatIncoming->GetTransform(), kSwatIconEnd, duration)
        .SetEase(engine::Ease::Linear);
  }
  // The build-up throbs: a group over the warning pulses on top of the image's own fade.
  if (auto* pulse =
          DangerIncoming ? DangerIncoming->GetComponent<engine::CanvasGroup>() : nullptr) {
    // An older pulse is ended and alpha put back to 1, because the throb swings between the alpha
    // it starts from and 0.55. Started at 0.7, it would hardly show.
    engine::KillTweens(*pulse);
    pulse->alpha = 1;
    // With -1 loops it never ends by itself; DisableDangerIncomingImages stops it.
    engine::DoFade(*pulse, kDangerPulseAlpha, kDangerPulseTime)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
}

// Undoes what ShowDangerIncomingImages set up. In each part the tween is killed before the value
// is reset, since a live tween would write over it in its next frame. The icon's scale of 1.25 and
// the image's alpha of 0 are where the next warning starts from. Calling it with no warning up
// does no harm.
void MosquitoUIController::DisableDangerIncomingImages() {
  if (SwatIncoming) {
    engine::KillTweens(SwatIncoming->GetTransform());
    SwatIncoming->GetTransform().SetLocalScale(engine::Vec3(kSwatIconStart));
  }
  if (engine::Image* danger = ImageOn(DangerIncoming)) {
    engine::KillTweens(*danger);
    danger->SetAlpha(0);
  }
  if (auto* pulse =
          DangerIncoming ? DangerIncoming->GetComponent<engine::CanvasGroup>() : nullptr) {
    engine::KillTweens(*pulse);
    pulse->alpha = 1;
  }
  SetActive(DangerIncoming, false);
  SetActive(SwatIncoming, false);
}

// Goes by the object's own switch, so a hidden parent does not make it false.
bool MosquitoUIController::DangerShowing() const {
  return DangerIncoming && DangerIncoming->ActiveSelf();
}

// Lets go of the focus: the bar's object hides at once, while its fill drains to 0 over 2 seconds
// behind the scenes.
void MosquitoUIController::ResetFocusProgress() {
  if (focusImage) engine::DoScale(*focusImage, kFocusIdleScale, kFocusScaleTime);
  if (focusFillBar) {
    // Ends a fill in progress, or two tweens would pull the same bar in opposite directions.
    engine::KillTweens(*focusFillBar);
    engine::DoFillAmount(*focusFillBar, 0, kFocusTime).SetEase(engine::Ease::Linear);
  }
  SetActive(focusBar, false);
}

// onComplete is called when the bar is full, so it needs focusFillBar to be set; without one the
// method stops after showing the bar and growing the image.
void MosquitoUIController::StartFocusProgress(std::function<void()> onComplete) {
  SetActive(focusBar, true);
  if (focusImage) engine::DoScale(*focusImage, kFocusActiveScale, kFocusScaleTime);
  if (!focusFillBar) return;
  engine::KillTweens(*focusFillBar);
  // The time is 2 seconds from whatever fill is left, so a bar still half full from the last try
  // fills at half the speed.
  engine::DoFillAmount(*focusFillBar, 1, kFocusTime)
      .SetEase(engine::Ease::Linear)
      .OnComplete(*this, [done = std::move(onComplete)] {
        if (done) done();
      });
}

void MosquitoUIController::ShowFocusImage(engine::Vec2 screenPos) {
  if (!focusImage) return;
  focusImage->GetGameObject().SetActive(true);
  if (auto* rect = focusImage->GetGameObject().GetComponent<engine::RectTransform>()) {
    rect->SetScreenPosition(screenPos);
  }
}

void MosquitoUIController::HideFocusImage() {
  if (focusImage) focusImage->GetGameObject().SetActive(false);
}

// Switches the Image component alone. The object stays active, unlike with HideFocusImage, so
// showing the image needs both switches on.
void MosquitoUIController::EnableFocusImage(bool status) {
  if (!focusImage) return;
  if (auto* image = focusImage->GetGameObject().GetComponent<engine::Image>()) {
    image->SetEnabled(status);
  }
}

void MosquitoUIController::ToggleFocusButton(bool active) {
  SetActive(focusButton, active);
  // The flag gates both directions: while it is off, the tutorial's button keeps its state even
  // when active is false.
  if (_canShowTutorialButton) SetActive(focusButtonForTutorial, active);
}

void MosquitoUIController::ToggleShowTutorialButton(bool status) {
  _canShowTutorialButton = status;
}

// Fills the bar so that it ends at `time`, counted from the call: 5 gives a wait of 2 seconds and
// a fill of 3. For a time of 2 or less the fill length is 0, and the bar jumps after the wait.
void MosquitoUIController::FillBloodBar(float endValue, float time) {
  if (!bloodFillBar) return;
  engine::DoFillAmount(*bloodFillBar, endValue, std::max(0.0f, time - kBloodBarDelay))
      .SetEase(engine::Ease::Linear)
      .SetDelay(kBloodBarDelay);
}

void MosquitoUIController::SetBloodBar(float endValue, float time) {
  if (bloodFillBar) engine::DoFillAmount(*bloodFillBar, endValue, time);
}

void MosquitoUIController::ToggleSuckBloodButton(bool active) {
  SetActive(SuckBloodButton, active);
  SetActive(SuckBloodButtonForTutorial, active);
}

void MosquitoUIController::ToggleFillBloodButton(bool active) {
  SetActive(FillBloodButton, active);
}

void MosquitoUIController::TogglePickupButton(bool status) {
  SetActive(PickupButton, status);
  SetActive(PickupButtonTutorial, status);
}

void MosquitoUIController::ToggleMovementJoystick(bool status) {
  SetActive(movementJoystick, status);
}

kit::Joystick* MosquitoUIController::MovementStick() const {
  return movementJoystick ? movementJoystick->GetComponentInChildren<kit::Joystick>(true) : nullptr;
}

// Ties `action` to a touch on either movement stick and keeps it in _exitAction for pushes that
// involve no touch. With status false it clears the touch listeners of both sticks, including
// those added elsewhere, and empties _exitAction, which stops the polling in Update. Each call
// with true adds a listener, so follow it with false before binding again.
void MosquitoUIController::BindMovementJoystickToExiting(bool status,
                                                         std::function<void()> action) {
  for (const auto& object : {movementJoystick, movementJoystickForTutorial}) {
    if (!object) continue;
    auto* stick = object->GetComponentInChildren<kit::Joystick>(true);
    if (!stick) continue;
    if (status && action) {
      stick->onTouchDown.AddListener(*this, action);
    } else if (!status) {
      stick->onTouchDown.RemoveAllListeners();
    }
  }
  // Moved from only after the loop, which needs `action` for both sticks. True with an empty
  // action leaves nothing bound.
  _exitAction = status ? std::move(action) : std::function<void()>{};
  _stickReleasedSinceBind = false;
}

void MosquitoUIController::Update() {
  if (_exitAction) ListenForStickPush();
}

// Keys and pads never touch the on-screen stick, so a push of the stick's axis counts as the
// touch too; the push that flew the mosquito onto the human must be let go first.
void MosquitoUIController::ListenForStickPush() {
  kit::Joystick* stick = MovementStick();
  if (!stick) return;
  // There is no dead zone here: the smallest tilt is a push, and the stick counts as released only
  // at exactly zero.
  bool pushed = glm::length(stick->Axis()) > 0;
  if (!pushed) {
    _stickReleasedSinceBind = true;
  } else if (_stickReleasedSinceBind) {
    // Called through a copy, because the action may unbind itself and so empty _exitAction while
    // it runs. Unless it does, it is called again each frame while the stick stays pushed.
    auto action = _exitAction;
    action();
  }
}

void MosquitoUIController::ShowControls() {
  SetActive(controlsCanvas, true);
}

// ShowControls brings back controlsCanvas alone; the stick and the tutorial canvas have to be
// switched on separately.
void MosquitoUIController::HideControls() {
  SetActive(movementJoystick, false);
  SetActive(controlsCanvas, false);
  SetActive(TutorialCanvas, false);
}

// Shows an image at full strength, holds it for `delay`, fades it out over `fade`, and then
// restores its colour and switches its object off, so the next flash starts from the same look. A
// null image is ignored.
void MosquitoUIController::FadeOverlay(engine::Image* image, float delay, float fade) {
  if (!image) return;
  // A flash still fading ends first, so its colour is the one remembered.
  engine::KillTweens(*image, true);
  engine::Color original = image->color;
  // The callback runs after this call has returned, so it holds a Ref it can test and not the bare
  // pointer.
  engine::Ref<engine::Image> target = image;
  image->GetGameObject().SetActive(true);
  engine::DoFade(*image, 0, fade)
      .SetEase(engine::Ease::Linear)
      .SetDelay(delay)
      .OnComplete([target, original] {
        if (!target) return;
        target->color = original;
        target->GetGameObject().SetActive(false);
      });
}

void MosquitoUIController::ShowSwatTextureImage() {
  // Gone after 0.15 + 0.75 = 0.9 seconds.
  FadeOverlay(swatTextureImage.Get(), kOverlayDelay, kOverlayFade);
}

void MosquitoUIController::ShowFireTextureImage() {
  FadeOverlay(ImageOn(SprayTexture), kOverlayDelay, kOverlayFade);
}

// Answers a human's strike with a red flash, whatever the weapon, and adds the spray image for the
// torch or the swat image for the swatter. An index that is neither gets the red flash alone.
void MosquitoUIController::ShowTextureImage(int index) {
  SetActive(RedDamagePanel, true);
  FadeOverlay(ImageOn(RedDamagePanel), kRedFlashDelay, kRedFlashFade);
  RunLog(*this, "hud", "damage-flash", {{"weapon", index}});
  if (index == kFireTorch) {
    ShowFireTextureImage();
  } else if (index == kSwatter) {
    ShowSwatTextureImage();
  }
}

void MosquitoUIController::ToggleSmokeTexture(bool status) {
  SetActive(SmokeTexture, status);
}

void MosquitoUIController::ToggleElectricTexture(bool status) {
  SetActive(ElectricTexture, status);
}

void MosquitoUIController::ShowSuspenseImage() {
  SetActive(SuspensePanel, true);
  // Held longer than the strike flashes: gone after 1.2 + 0.5 = 1.7 seconds.
  FadeOverlay(ImageOn(SuspensePanel), kSuspenseHold, kSuspenseFade);
}

// ---- Land button and landing permission

void MosquitoUIController::ToggleLandButton(bool active) {
  SetActive(LandButton, active);
}

// This overload can hide the button but never shows it: unless the mosquito is known to be
// outside, the button stays as it is.
void MosquitoUIController::ToggleLandButton() {
  LevelManager* levels = LevelManager::Instance.Get();
  if (levels && levels->GetMosquitoArea() == MosquitoArea::Outside) SetActive(LandButton, false);
}

// Stopping the old check first leaves one routine at most, which counts its 0.75 seconds from the
// latest call.
void MosquitoUIController::ToggleLandButtonAfter() {
  StopRoutine(&MosquitoUIController::CheckIfFlying);
  StartRoutine(&MosquitoUIController::CheckIfFlying);
}

// Area and flight state are read after the wait, so what counts is where the mosquito ended up.
// The CreatureController must sit on this same object; without it the button is left alone.
engine::Routine MosquitoUIController::CheckIfFlying() {
  co_await engine::WaitSeconds{kFlyCheckDelay};
  LevelManager* levels = LevelManager::Instance.Get();
  auto* locomotion = GetGameObject().GetComponent<kit::CreatureController>();
  bool outside = levels && levels->GetMosquitoArea() == MosquitoArea::Outside;
  bool flying = locomotion && locomotion->CurrentState() == kit::CreatureStates::Fly;
  if (outside && flying) SetActive(LandButton, false);
}

// Allowing landing works at once, while forbidding it waits 0.5 seconds. A pending ban is stopped
// in both cases: true within the half second cancels it, and another false starts the wait again.
void MosquitoUIController::ToggleCanLandVar(bool status) {
  StopRoutine(&MosquitoUIController::DisallowLandingAfter);
  if (status) {
    if (CanLandVar) CanLandVar->SetValue(true);
  } else {
    StartRoutine(&MosquitoUIController::DisallowLandingAfter);
  }
}

engine::Routine MosquitoUIController::DisallowLandingAfter() {
  co_await engine::WaitSeconds{kLandingGrace};
  if (CanLandVar) CanLandVar->SetValue(false);
}

void MosquitoUIController::ToggleJoystickPressed(bool status) {
  if (cameraJoystick) cameraJoystick->SetPressed(status);
}

void MosquitoUIController::OnEnterFlyMode() {
  SoundManager* sounds = SoundManager::instance.Get();
  SoundsSO* set = sounds ? sounds->Sounds.Get() : nullptr;
  // A set can only come from a live manager, so this one test covers both pointers.
  if (set) sounds->PlayEffect(SoundsSO::At(set->SFX_Whoosh, 0));
}

void MosquitoUIController::ShowDangerTutorialPanel() {}

void MosquitoUIController::CloseDangerTutorialPanel() {
  // Set to 1 outright, so time runs again whatever scale held before.
  GetWorld().GetTime().SetTimeScale(1);
  SetActive(DangerTutorialPanel, false);
  EventManager::SendDesignEvent("Gameplay:Tutorial:", "DangerPanel:Ended");
}

// ---- Patience bar

void MosquitoUIController::UpdateNearestHumans(bool add, LineOfSight* lineOfSight) {
  if (!lineOfSight) return;
  auto listed = std::find(nearestHumans.begin(), nearestHumans.end(), lineOfSight);
  if (add && listed == nearestHumans.end()) {
    nearestHumans.emplace_back(lineOfSight);
  } else if (!add && listed != nearestHumans.end()) {
    nearestHumans.erase(listed);
  }
  SortNearestHumans();
}

// Puts the nearest human at the front, the one UpdatePatienceBar shows. It runs when
// UpdateNearestHumans is called, not each frame, so the order is that of the latest such call.
void MosquitoUIController::SortNearestHumans() {
  // Must come before the sort, whose distance function dereferences each entry.
  std::erase_if(nearestHumans, [](const engine::Ref<LineOfSight>& los) { return !los; });
  // Returning here keeps _lastLOS, so the bar can still drain at that human's rate after the list
  // has emptied.
  if (nearestHumans.empty()) return;
  _lastLOS = nearestHumans.front();
  engine::Vec3 me = GetTransform().Position();
  auto distance = [&me](const engine::Ref<LineOfSight>& los) {
    return glm::distance(me, los->GetTransform().Position());
  };
  // Stable, so humans at equal distance keep their order.
  std::stable_sort(nearestHumans.begin(), nearestHumans.end(),
                   [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
}

void MosquitoUIController::FixedUpdate() {
  UpdatePatienceBar();
}

// Runs at each fixed step and aims a fresh 0.1 second tween at the current patience, so the bar
// glides after a moving value. The last step's tween is killed first, or it would go on pulling
// towards an old value or against the drain.
void MosquitoUIController::UpdatePatienceBar() {
  if (!patienceFillBar) return;
  engine::KillTweens(*patienceFillBar);
  // Repeated here because a human can disappear without an event that would clean the list.
  std::erase_if(nearestHumans, [](const engine::Ref<LineOfSight>& los) { return !los; });
  if (!nearestHumans.empty()) {
    engine::DoFillAmount(*patienceFillBar, nearestHumans.front()->patienceAmount,
                         kPatienceTweenTime)
        .SetEase(engine::Ease::Linear);
  } else if (LineOfSight* last = _lastLOS.Get()) {
    // Nobody watches any more: the bar drains at the rate of the last one who did.
    float step = GetWorld().GetTime().DeltaTime();
    // With a ScaleFactor of 0.5 and a step of 0.02 seconds, 0.01 of the bar goes at each call.
    patienceFillBar->SetFillAmount(patienceFillBar->FillAmount() - last->ScaleFactor * step);
  }
}

}  // namespace game
