#include "game/ui/hud/MosquitoUIController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/levels/LevelManager.h"
#include "kit/joystick/Joystick.h"
#include "kit/locomotion/BoolVariable.h"

namespace game {

namespace {
constexpr float kJoystickDelay = 1.25f;
constexpr float kJoystickGrowTime = 0.5f;
constexpr float kJoystickScale = 1.2f;
constexpr float kDangerAlpha = 0.55f;
constexpr float kSwatIconStart = 1.25f;
constexpr float kSwatIconEnd = 0.5f;
constexpr float kOverlayDelay = 0.15f;
constexpr float kOverlayFade = 0.75f;
constexpr float kFocusIdleScale = 0.16f;
constexpr float kFocusTime = 2;
constexpr int kSwatter = 0;
constexpr int kFireTorch = 1;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

bool TutorialRunning() {
  GameManager* game = GameManager::Instance.Get();
  return game && game->IsTutorialRunning;
}

engine::Image* ImageOn(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponent<engine::Image>() : nullptr;
}
}  // namespace

SKEETER_REGISTER(MosquitoUIController) {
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
  SKEETER_UI(SuckBloodButton);
  SKEETER_UI(SuckBloodButtonForTutorial);
  SKEETER_UI(PickupButton);
  SKEETER_UI(PickupButtonTutorial);
  SKEETER_UI(ProgressBarText);
  SKEETER_UI(CanLandVar);
  SKEETER_UI(RedDamagePanel);
  SKEETER_UI(SuspensePanel);
  SKEETER_UI(SmokeTexture);
  SKEETER_UI(ElectricTexture);
  SKEETER_UI(DangerIncoming);
  SKEETER_UI(SwatIncoming);
  SKEETER_UI(SprayTexture);
  SKEETER_UI(swatTextureImage);
  SKEETER_UI(progressFillBar);
  SKEETER_UI(SprintFillBar);
  SKEETER_UI(patienceFillBar);
#undef SKEETER_UI
  t.Method("HideControls", &MosquitoUIController::HideControls);
  t.Method("ShowControls", &MosquitoUIController::ShowControls);
  t.Method("ToggleSuckBloodButton", &MosquitoUIController::ToggleSuckBloodButton);
  t.Method("ToggleFillBloodButton", &MosquitoUIController::ToggleFillBloodButton);
  t.Method("ToggleMovementJoystick", &MosquitoUIController::ToggleMovementJoystick);
  t.Method("ShowSwatTextureImage", &MosquitoUIController::ShowSwatTextureImage);
  t.Method("ShowFireTextureImage", &MosquitoUIController::ShowFireTextureImage);
}

void MosquitoUIController::Start() {
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) {
    hub->EOnFrogCaughtMosquito.Add(this, &MosquitoUIController::HideControls);
    hub->EOnTimerEnded.Add(this, &MosquitoUIController::HideControls);
    hub->EOnHumanStrike.Add(this, &MosquitoUIController::ShowTextureImage);
    hub->EOnCoilTriggered.Add(this, &MosquitoUIController::ToggleSmokeTexture);
    hub->EOnElectricCoilTriggered.Add(this, &MosquitoUIController::ToggleElectricTexture);
    hub->EOnHumanInvestigationStarted.Add(this, &MosquitoUIController::ShowSuspenseImage);
    hub->EOnRevive.Add(this, &MosquitoUIController::ShowControls);
    // The level may be built after the display starts; its need shows from then on.
    hub->EOnLevelInitialized.Add(this, &MosquitoUIController::ResetProgressBar);
  }
  StartRoutine(&MosquitoUIController::ActivateJoystick);
  SetProgressBar(0);
}

engine::Routine MosquitoUIController::ActivateJoystick() {
  if (!movementJoystick) co_return;
  movementJoystick->GetTransform().SetLocalScale(engine::Vec3(0.0f));
  co_await engine::WaitSeconds{kJoystickDelay};
  if (!movementJoystick) co_return;
  movementJoystick->SetActive(true);
  engine::DoScale(movementJoystick->GetTransform(), kJoystickScale, kJoystickGrowTime)
      .SetEase(engine::Ease::OutBack);
}

void MosquitoUIController::SetProgressBar(float endValue) {
  if (progressFillBar) progressFillBar->SetFillAmount(endValue);
  if (!ProgressBarText) return;
  LevelManager* levels = LevelManager::Instance.Get();
  const Level* level = levels ? levels->GetCurrentLevel() : nullptr;
  int needed = level ? level->BloodNeeded : 0;
  ProgressBarText->text =
      fmt::format("{0} / {1}", static_cast<int>(std::floor(needed * endValue)), needed);
}

void MosquitoUIController::ResetProgressBar() {
  SetProgressBar(0);
}

void MosquitoUIController::SetSprintBar(float endValue) {
  if (SprintFillBar) SprintFillBar->SetFillAmount(endValue);
}

void MosquitoUIController::IncreaseSwatIncomming_Tutorial(float normalizedBlood) {
  if (!SwatIncoming) return;
  float b = std::clamp(normalizedBlood, 0.0f, 1.0f);
  float s = kSwatIconStart - (kSwatIconStart - kSwatIconEnd) * b;
  SwatIncoming->GetTransform().SetLocalScale({s, s, 1});
}

void MosquitoUIController::ShowDangerIncomingImages(float duration,
                                                    std::function<void()> OnComplete) {
  SetActive(DangerIncoming, true);
  SetActive(SwatIncoming, true);
  if (engine::Image* danger = ImageOn(DangerIncoming)) {
    engine::DoFade(*danger, kDangerAlpha, duration)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([this, done = std::move(OnComplete)] {
          if (TutorialRunning()) return;
          DisableDangerIncomingImages();
          ShowSwatTextureImage();
          if (done) done();
        });
  }
  if (!TutorialRunning() && SwatIncoming) {
    engine::DoScale(SwatIncoming->GetTransform(), kSwatIconEnd, duration)
        .SetEase(engine::Ease::Linear);
  }
}

void MosquitoUIController::DisableDangerIncomingImages() {
  if (SwatIncoming) {
    engine::KillTweens(SwatIncoming->GetTransform());
    SwatIncoming->GetTransform().SetLocalScale(engine::Vec3(kSwatIconStart));
  }
  if (engine::Image* danger = ImageOn(DangerIncoming)) {
    engine::KillTweens(*danger);
    danger->SetAlpha(0);
  }
  SetActive(DangerIncoming, false);
  SetActive(SwatIncoming, false);
}

bool MosquitoUIController::DangerShowing() const {
  return DangerIncoming && DangerIncoming->ActiveSelf();
}

void MosquitoUIController::ResetFocusProgress() {
  if (focusImage) engine::DoScale(*focusImage, kFocusIdleScale, 0.12f);
  if (focusFillBar) {
    engine::KillTweens(*focusFillBar);
    engine::DoFillAmount(*focusFillBar, 0, kFocusTime).SetEase(engine::Ease::Linear);
  }
  SetActive(focusBar, false);
}

void MosquitoUIController::HideFocusImage() {
  if (focusImage) focusImage->GetGameObject().SetActive(false);
}

void MosquitoUIController::EnableFocusImage(bool status) {
  if (!focusImage) return;
  if (auto* image = focusImage->GetGameObject().GetComponent<engine::Image>()) {
    image->SetEnabled(status);
  }
}

void MosquitoUIController::ToggleFocusButton(bool active) {
  SetActive(focusButton, active);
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
  bool pushed = glm::length(stick->Axis()) > 0;
  if (!pushed) {
    _stickReleasedSinceBind = true;
  } else if (_stickReleasedSinceBind) {
    auto action = _exitAction;
    action();
  }
}

void MosquitoUIController::ShowControls() {
  SetActive(controlsCanvas, true);
}

void MosquitoUIController::HideControls() {
  SetActive(movementJoystick, false);
  SetActive(controlsCanvas, false);
  SetActive(TutorialCanvas, false);
}

void MosquitoUIController::FadeOverlay(engine::Image* image) {
  if (!image) return;
  engine::Color original = image->color;
  engine::Ref<engine::Image> target = image;
  image->GetGameObject().SetActive(true);
  engine::DoFade(*image, 0, kOverlayFade)
      .SetEase(engine::Ease::Linear)
      .SetDelay(kOverlayDelay)
      .OnComplete([target, original] {
        if (!target) return;
        target->color = original;
        target->GetGameObject().SetActive(false);
      });
}

void MosquitoUIController::ShowSwatTextureImage() {
  FadeOverlay(swatTextureImage.Get());
}

void MosquitoUIController::ShowFireTextureImage() {
  FadeOverlay(ImageOn(SprayTexture));
}

void MosquitoUIController::ShowTextureImage(int index) {
  SetActive(RedDamagePanel, true);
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
}

}  // namespace game
