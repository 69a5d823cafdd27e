/*
 * Counts how long the mosquito stays in a volume after entering it with an object, and completes
 * the level task when the time is reached. OnTriggerEnter and OnTriggerExit switch _inZone, and
 * Update adds frame time to _fillProgress only while that flag is set. Leaving keeps the progress,
 * so the next visit goes on from there. The container's pulse lives in _scaleTween, which
 * KillPulse ends before a new one starts and on exit.
 */
#include "game/levels/props/PickableFillZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/RunLog.h"
#include "game/levels/LevelManager.h"
#include "game/levels/props/PropSounds.h"
#include "game/mosquito/MosquitoPickupHandler.h"
#include "game/tutorial/TutorialEventHandler.h"

namespace game {

namespace {
constexpr int kMediumHaptic = 1;

// The pickup handler component is what identifies the mosquito; for other colliders this gives
// null.
MosquitoPickupHandler* HandlerOn(const engine::Collider& other) {
  return other.GetGameObject().GetComponent<MosquitoPickupHandler>();
}
}  // namespace

SKEETER_REGISTER(PickableFillZone) {
  t.Field("timeToFillProgress", &PickableFillZone::timeToFillProgress);
  t.Field("OnZoneEnter", &PickableFillZone::OnZoneEnter);
  t.Field("OnZoneExit", &PickableFillZone::OnZoneExit);
  t.Field("OnFillCompleted", &PickableFillZone::OnFillCompleted);
  t.Field("_progressBarImage", &PickableFillZone::_progressBarImage);
  t.Field("TaskProgressBarContainer", &PickableFillZone::TaskProgressBarContainer);
  t.Field("hapticDelay", &PickableFillZone::hapticDelay);
}

void PickableFillZone::Start() {
  if (auto* bar = _progressBarImage.Get()) {
    // The bar's parent is switched on rather than the image, because an image under an inactive
    // parent is not shown.
    if (auto* parent = bar->GetTransform().Parent()) parent->GetGameObject().SetActive(true);
  }
}

void PickableFillZone::OnTriggerEnter(engine::Collider& other) {
  auto* handler = HandlerOn(other);
  // Entering empty-handed starts nothing, and picking an object up while already inside does not
  // start the count either.
  if (!handler || !handler->CurrentPickable) return;
  OnZoneEnter.Invoke();
  _inZone = true;
  HapticStep();
  // Without this, two entries with no exit between them would leave two endless tweens on the same
  // scale, and only the newer could still be stopped.
  KillPulse();
  if (auto* container = TaskProgressBarContainer.Get()) {
    // Minus one loops without end, swinging between the scale at the start and 1.2. After an
    // earlier exit the container rests at 1.3, so it then pulses between 1.3 and 1.2.
    _scaleTween = engine::DoScale(container->GetTransform(), kPulseScale, kPulseSeconds)
                      .SetLoops(-1, engine::LoopType::Yoyo);
  }
  RunLog(*this, "fillzone", "entered", {{"zone", Name()}, {"progress", _fillProgress}});
}

void PickableFillZone::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  auto* collider = other.Get();
  // Unlike on entry, the carried object is not checked: it may have been dropped inside, and
  // leaving must still stop the count.
  if (!collider || !HandlerOn(*collider)) return;
  OnZoneExit.Invoke();
  _inZone = false;
  KillPulse();
  if (auto* container = TaskProgressBarContainer.Get()) {
    container->GetTransform().SetLocalScale(engine::Vec3{kRestScale});
  }
  RunLog(*this, "fillzone", "left", {{"zone", Name()}, {"progress", _fillProgress}});
}

void PickableFillZone::Update() {
  if (!_inZone) return;
  _fillProgress += GetWorld().GetTime().DeltaTime();
  // With 3 seconds to fill and 2.99 reached, a frame of 0.02 gives 3.01 and Complete runs. It
  // clears _inZone, so the check below skips the bar in that frame.
  if (_fillProgress >= timeToFillProgress) Complete();
  if (!_inZone) return;
  if (auto* bar = _progressBarImage.Get()) {
    // The bar takes a share from 0 to 1: 1.5 of 3 seconds shows as 0.5.
    bar->SetFillAmount(timeToFillProgress > 0 ? _fillProgress / timeToFillProgress : 1);
  }
}

void PickableFillZone::Complete() {
  // Cleared before the event and the task call, so that Update stops counting and completion is
  // not repeated in the next frame.
  _inZone = false;
  RunLog(*this, "fillzone", "filled", {{"zone", Name()}});
  OnFillCompleted.Invoke();
  if (auto* levels = LevelManager::Instance.Get()) levels->CompleteTask();
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnPlayHarmonicaComplete);
}

void PickableFillZone::HapticStep() {
  hapticTimer -= GetWorld().GetTime().DeltaTime();
  if (hapticTimer > 0) return;
  PropSounds::Haptic(kMediumHaptic);
  hapticTimer = hapticDelay;
}

void PickableFillZone::KillPulse() {
  if (_scaleTween.IsActive()) _scaleTween.Kill();
  // Dropping the handle leaves nothing of the old tween for the next call to find.
  _scaleTween = {};
}

}  // namespace game
