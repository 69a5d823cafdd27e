#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
namespace kit {
class BoolVariable;
class Joystick;
}  // namespace kit

namespace game {

// The mosquito's in-level display: the joystick and action buttons, the blood and sprint
// bars, the focus reticle and the full-screen warnings and damage overlays. Other parts tell
// it what to show; it keeps no game rules of its own.
class MosquitoUIController : public engine::Component {
  SKEETER_TYPE(MosquitoUIController, engine::Component)

 public:
  engine::Ref<engine::Transform> focusImage;
  engine::Ref<engine::GameObject> focusButton, focusButtonForTutorial, focusBar;
  engine::Ref<engine::Image> focusFillBar;
  engine::Ref<engine::GameObject> FillBloodButton, LandButton;
  engine::Ref<engine::GameObject> controlsCanvas, TutorialCanvas, UiCanvas;
  engine::Ref<engine::GameObject> movementJoystick, movementJoystickForTutorial;
  engine::Ref<engine::GameObject> SuckBloodButton, SuckBloodButtonForTutorial;
  engine::Ref<engine::GameObject> PickupButton, PickupButtonTutorial;
  engine::Ref<engine::Text> ProgressBarText;
  engine::Ref<kit::BoolVariable> CanLandVar;
  engine::Ref<engine::GameObject> RedDamagePanel, SuspensePanel, SmokeTexture, ElectricTexture;
  engine::Ref<engine::GameObject> DangerIncoming, SwatIncoming, SprayTexture;
  engine::Ref<engine::Image> swatTextureImage;
  engine::Ref<engine::Image> progressFillBar, SprintFillBar, patienceFillBar;

  void SetProgressBar(float endValue);
  void SetSprintBar(float endValue);
  void IncreaseSwatIncomming_Tutorial(float normalizedBlood);
  // Builds the warning up over `duration`; outside a tutorial its end shows the swat and calls
  // `OnComplete`, unless DisableDangerIncomingImages removed it first.
  void ShowDangerIncomingImages(float duration, std::function<void()> OnComplete);
  void DisableDangerIncomingImages();
  void ResetFocusProgress();
  void HideFocusImage();
  void ToggleFocusButton(bool active);
  void ToggleSuckBloodButton(bool active);
  void ToggleFillBloodButton(bool active);
  void TogglePickupButton(bool status);
  void ToggleMovementJoystick(bool status);
  // With true, `action` runs at the first touch of the movement joystick, or at the first push
  // of the stick, keys or pad after they have been let go; with false, every such listener goes.
  void BindMovementJoystickToExiting(bool status, std::function<void()> action = {});
  void ShowControls();
  void HideControls();
  void EnableFocusImage(bool status);
  void ShowSwatTextureImage();
  void ShowFireTextureImage();
  void ShowTextureImage(int index);
  void ToggleSmokeTexture(bool status);
  void ToggleElectricTexture(bool status);
  void ShowSuspenseImage();

  bool DangerShowing() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine ActivateJoystick();
  void ResetProgressBar();
  void FadeOverlay(engine::Image* image);
  void ListenForStickPush();
  kit::Joystick* MovementStick() const;

  std::function<void()> _exitAction;
  bool _stickReleasedSinceBind = false;
};

}  // namespace game
