#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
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

class LineOfSight;

// The mosquito's in-level display: the joystick and action buttons, the blood and sprint
// bars, the focus reticle, the patience bar of the nearest watching human and the full-screen
// warnings and damage overlays. Other parts tell it what to show; it keeps no game rules of
// its own.
class MosquitoUIController : public engine::Component {
  SKEETER_TYPE(MosquitoUIController, engine::Component)

 public:
  engine::Ref<engine::Transform> focusImage;
  engine::Ref<engine::GameObject> focusButton, focusButtonForTutorial, focusBar;
  engine::Ref<engine::Image> focusFillBar;
  engine::Ref<engine::GameObject> FillBloodButton, LandButton;
  engine::Ref<engine::GameObject> controlsCanvas, TutorialCanvas, UiCanvas;
  engine::Ref<engine::GameObject> movementJoystick, movementJoystickForTutorial;
  engine::Ref<kit::Joystick> cameraJoystick;
  engine::Ref<engine::GameObject> SuckBloodButton, SuckBloodButtonForTutorial;
  engine::Ref<engine::GameObject> PickupButton, PickupButtonTutorial;
  engine::Ref<engine::Text> ProgressBarText;
  engine::Ref<kit::BoolVariable> CanLandVar;
  engine::Ref<engine::GameObject> DangerTutorialPanel;
  engine::Ref<engine::GameObject> RedDamagePanel, SuspensePanel, SmokeTexture, ElectricTexture;
  engine::Ref<engine::GameObject> DangerIncoming, SwatIncoming, SprayTexture;
  engine::Ref<engine::Image> swatTextureImage;
  engine::Ref<engine::Image> bloodFillBar, progressFillBar, SprintFillBar, patienceFillBar;
  bool _canShowTutorialButton = false;
  // The humans watching the mosquito, nearest first.
  std::vector<engine::Ref<LineOfSight>> nearestHumans;
  engine::Ref<LineOfSight> _lastLOS;

  void SetProgressBar(float endValue);
  void SetSprintBar(float endValue);
  void IncreaseSwatIncomming_Tutorial(float normalizedBlood);
  // Builds the warning up over `duration`; outside a tutorial its end shows the swat and calls
  // `OnComplete`, unless DisableDangerIncomingImages removed it first.
  void ShowDangerIncomingImages(float duration, std::function<void()> OnComplete);
  void DisableDangerIncomingImages();
  void ResetFocusProgress();
  void StartFocusProgress(std::function<void()> onComplete);
  void ShowFocusImage(engine::Vec2 screenPos);
  void HideFocusImage();
  void ToggleFocusButton(bool active);
  void ToggleShowTutorialButton(bool status);
  void FillBloodBar(float endValue, float time);
  void SetBloodBar(float endValue, float time);
  void ToggleLandButton(bool active);
  // Hides the land button at once when the mosquito is in the open house.
  void ToggleLandButton();
  // Hides the land button 0.75 s later if the mosquito is then flying in the open house.
  void ToggleLandButtonAfter();
  // Landing is allowed at once; taking the permission away waits 0.5 s, so a release just
  // before touching down still lands.
  void ToggleCanLandVar(bool status);
  void ToggleJoystickPressed(bool status);
  void OnEnterFlyMode();
  void ShowDangerTutorialPanel();
  void CloseDangerTutorialPanel();
  void UpdateNearestHumans(bool add, LineOfSight* lineOfSight);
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
  void FixedUpdate() override;

 private:
  engine::Routine ActivateJoystick();
  engine::Routine CheckIfFlying();
  engine::Routine DisallowLandingAfter();
  void UpdatePatienceBar();
  void SortNearestHumans();
  void ResetProgressBar();
  void FadeOverlay(engine::Image* image, float delay, float fade);
  void ListenForStickPush();
  kit::Joystick* MovementStick() const;

  std::function<void()> _exitAction;
  bool _stickReleasedSinceBind = false;
};

}  // namespace game
