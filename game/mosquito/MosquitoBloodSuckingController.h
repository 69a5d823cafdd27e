#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"
#include "game/mosquito/MosquitoState.h"

namespace engine {
class Animator;
class Camera;
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BloodBag;
class BloodSuckingPoint;
class DummyMosquitoStatic;
class Human;
class MosquitoInputController;
class MosquitoUIController;

// The mosquito's core: tracks the nearest visible human, lands on a sucking point it flies
// into, drinks while the suck control is held, leaves, and pours its blood into the bag while
// the fill control is held. What it does goes to the run log (kind "mosquito": "state",
// "blood", "landed", "left").
class MosquitoBloodSuckingController : public engine::Component {
  SKEETER_TYPE(MosquitoBloodSuckingController, engine::Component)

 public:
  static constexpr float kMaxBlood = 100;

  engine::Ref<engine::Camera> cam;
  // Its root carries the DummyMosquitoStatic; an Animator sits on it or below it.
  engine::TemplateRef<DummyMosquitoStatic> DummyMosquito;
  std::vector<engine::Ref<engine::Transform>> Humans;
  engine::Vec3 humanTorsoOffset{0, 1.2f, 0};
  float distanceToFocus = 3;
  float bloodFillRate = 20;
  float suckBloodRate = 10;
  float timeToAttackWhileSuckingBlood = 4;
  engine::LayerMask LayersToDetectWhileFocusing;
  float hapticDelay = 0.35f;

  MosquitoState CurrentState = MosquitoState::DoingOtherStuff;
  engine::Ref<engine::Transform> selectedHumanTransform;
  float _bloodCollected = 0;

  void FocusCompleted(BloodSuckingPoint* point, engine::Transform* humanTransform);
  void TogglePressingSuckBloodButton(bool active);
  void TogglePressingFillButton(bool status);
  void ExitFromSuckingBlood();
  void ShowDangerScreen();
  // Takes at most what is carried.
  void DeductBlood(float amount) { _bloodCollected = std::max(0.0f, _bloodCollected - amount); }
  void EnableFocusImage();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(const engine::Ref<engine::Collider>& other) override;

  // The carried blood as a fraction of the level's need (1 when the level needs none).
  float BloodFraction() const;
  bool IsFocusingOnHuman() const { return _focusingOnHuman; }
  bool CanFillBloodInBag() const { return _canFillBloodInBag; }
  bool IsExiting() const { return _exitingFromSuckingPoint; }
  bool IsSettled() const { return _settled; }
  BloodSuckingPoint* CurrentPoint() const { return _currentPoint.Get(); }
  engine::GameObject* Dummy() const { return _dummyMosquito.Get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  void AddLevelHumans();
  void ScanForHumans();
  void UpdateTracking();
  void StopTracking();
  bool IsVisible(const engine::Transform& human) const;
  void SuckBlood();
  bool ApplyLevelStops();
  void FillBloodBag();
  void HapticTick();
  void EndBloodSucking();
  void GotHitByHumanWhileSucking();
  void SetState(MosquitoState state);
  void ReportBlood();
  void SetMovementLocked(bool locked);
  engine::Routine SettleOnPoint();
  engine::Routine SuckingComplete();
  engine::Routine SafeWindow();
  engine::Routine SwatThenLeave();
  int LevelIndex() const;

  std::vector<engine::Transform*> visibleHumans;
  engine::Ref<MosquitoUIController> UI;
  engine::Ref<MosquitoInputController> _input;
  engine::Ref<Human> _selectedHumanComponent;
  engine::Ref<BloodBag> _currentBloodBag;
  engine::Ref<engine::GameObject> _dummyMosquito;
  engine::Ref<engine::Animator> _dummyMosquitoAnimator;
  engine::Ref<DummyMosquitoStatic> _dummyMosquitoStatic;
  engine::Ref<BloodSuckingPoint> _currentPoint;
  engine::Ref<engine::Transform> _parentBeforeLanding;
  float _bloodNeededInLevel = 0;
  bool _focusingOnHuman = false;
  bool _isFillingProgress = false;
  bool _canSuckBlood = true;
  bool _pressingFillButton = false;
  bool _pressingSuckButton = false;
  bool _exitingFromSuckingPoint = false;
  bool _canFillBloodInBag = false;
  bool _settled = false;
  float hapticTimer = 0;
  int _reportedBlood = -1;
};

}  // namespace game
