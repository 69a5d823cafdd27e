/*
 * Drives a frog from watching to swallowing. Each Update first turns the frog to the mosquito and
 * then tests the strike, so the angle is measured from the new facing. The trigger callbacks only
 * maintain the in-range flag that the test reads. A successful test sets _caughtPlayer, which
 * stops both turning and further strikes, and starts AttackPlayer. That routine runs the tongue's
 * way out, a hold, the pull and the gulp strictly one after another, by awaiting each stage.
 */
#include "game/hazards/Frog.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "game/core/GameEventHandler.h"
#include "game/core/RunLog.h"
#include "game/powerups/SoundSetClip.h"
#include "kit/locomotion/CreatureController.h"

namespace game {

namespace {
constexpr float kHoldExtra = 0.25f;
constexpr float kGulpDelay = 1;
}  // namespace

SKEETER_REGISTER(Frog) {
  t.Field("mosquitoTransform", &Frog::mosquitoTransform);
  t.Field("frogMouthPosition", &Frog::frogMouthPosition);
  t.Field("distanceToSeePlayer", &Frog::distanceToSeePlayer);
  t.Field("lowerBoundAngleForDetection", &Frog::lowerBoundAngleForDetection);
  t.Field("upperBoundAngleForDetection", &Frog::upperBoundAngleForDetection);
  t.Field("tongueSpeed", &Frog::tongueSpeed);
}

void Frog::Start() {
  _lineRenderer = GetGameObject().GetComponentInChildren<engine::LineRenderer>(true);
  if (!mosquitoTransform) mosquitoTransform = FindMosquitoBody();
  if (!Ready()) {
    GetWorld().GetLog().Error("{}: the frog needs its mosquitoTransform and frogMouthPosition",
                              Name());
  }
}

// A frog placed by a level template cannot name the scene's mosquito: it watches the body
// under the flying object (so the pull carries the flyer), or the flyer itself.
engine::Transform* Frog::FindMosquitoBody() const {
  auto* animal = GetWorld().FindFirstObjectOfType<kit::CreatureController>();
  if (!animal) return nullptr;
  engine::Transform& flyer = animal->GetTransform();
  // With a child present the child is watched, and PulledObject later climbs back to its parent,
  // the flyer.
  return flyer.ChildCount() > 0 ? flyer.GetChild(0) : &flyer;
}

bool Frog::Ready() const {
  return mosquitoTransform && frogMouthPosition;
}

void Frog::Update() {
  AlwaysLookAtMosquito();
  TryToAttackPlayer();
}

void Frog::AlwaysLookAtMosquito() {
  engine::Transform* mosquito = mosquitoTransform.Get();
  if (_caughtPlayer || !mosquito) return;
  engine::Transform& frog = GetTransform();
  engine::Vec3 to = mosquito->Position() - frog.Position();
  // A mosquito exactly above or below gives no heading, so the frog keeps the one it has.
  if (glm::length(to) > distanceToSeePlayer || (to.x == 0 && to.z == 0)) return;
  engine::Vec3 euler = frog.EulerAngles();
  // Heading about the vertical, with 0 along +z: an offset of x = 1, z = 1 gives 45 degrees. Pitch
  // and roll stay as they were.
  euler.y = glm::degrees(std::atan2(to.x, to.z));
  frog.SetEulerAngles(euler);
}

float Frog::StrikeAngle() const {
  const engine::Transform* mouth = frogMouthPosition.Get();
  const engine::Transform* mosquito = mosquitoTransform.Get();
  if (!mouth || !mosquito) return 0;
  return engine::Angle(GetTransform().Forward(), mosquito->Position() - mouth->Position());
}

bool Frog::CanAttackPlayer() const {
  if (!_isPlayerInRange || _caughtPlayer || !Ready()) return false;
  float angle = StrikeAngle();
  // Both bounds are included. With the defaults and a level gaze, a mosquito 1 m ahead of the
  // mouth and 0.5 m above it is at about 27 degrees and gets caught; at 2 m above it is at about
  // 63 degrees and does not.
  return angle >= lowerBoundAngleForDetection && angle <= upperBoundAngleForDetection;
}

void Frog::TryToAttackPlayer() {
  if (!CanAttackPlayer()) return;
  // Set before the routine starts, so the next Update cannot start a second attack. Nothing here
  // clears it again.
  _caughtPlayer = true;
  RunLog(*this, "frog", "caught", {{"frog", Name()}, {"angle", StrikeAngle()}});
  StartRoutine(&Frog::AttackPlayer);
  if (GameEventHandler* hub = GameEventHandler::Instance.Get()) hub->FrogCaughtMosquito();
}

engine::Routine Frog::AttackPlayer() {
  PlaySoundSetClip(&SoundsSO::SFX_FrogCatch);
  co_await StartRoutine(&Frog::ShootTongue);
  if (GameEventHandler* hub = GameEventHandler::Instance.Get())
    hub->LookAtTransform(&GetTransform());
  // tongueSpeed is a duration in seconds, not a speed: the default holds the tongue out for 0.5 +
  // 0.25 = 0.75 s.
  co_await engine::WaitSeconds{tongueSpeed + kHoldExtra};
  co_await StartRoutine(&Frog::RetractTongue);
  RunLog(*this, "frog", "pulled", {{"frog", Name()}});
  PlaySoundSetClip(&SoundsSO::SFX_FrogSlurp);
  co_await engine::WaitSeconds{kGulpDelay};
  PlaySoundSetClip(&SoundsSO::SFX_FrogGulp);
  RunLog(*this, "frog", "swallowed", {{"frog", Name()}});
}

// Callers must have checked Ready() first, since the mouth is used unchecked, and the line must
// already have the two points that ShootTongue gives it. Without a line renderer the attack still
// runs, just undrawn.
void Frog::DrawTongue(engine::Vec3 tip) {
  engine::LineRenderer* line = _lineRenderer.Get();
  if (!line) return;
  line->SetPosition(0, frogMouthPosition->Position());
  line->SetPosition(1, tip);
}

engine::Routine Frog::ShootTongue() {
  if (engine::LineRenderer* line = _lineRenderer.Get()) {
    line->SetPositionCount(2);
    line->SetEnabled(true);
  }
  float t = 0;
  // Ready() is checked again after every frame's wait, because either transform may disappear
  // meanwhile. A tongueSpeed of 0 skips the loop, which also avoids dividing by it.
  while (t < tongueSpeed && Ready()) {
    t += GetWorld().GetTime().DeltaTime();
    float p = std::clamp(t / tongueSpeed, 0.0f, 1.0f);
    engine::Vec3 mouth = frogMouthPosition->Position();
    // Both ends are read anew each frame, so the tip still meets a mosquito that moves during the
    // shot.
    DrawTongue(mouth + (mosquitoTransform->Position() - mouth) * p);
    co_await engine::NextFrame{};
  }
  RunLog(*this, "frog", "tongue-out", {{"frog", Name()}});
}

// The mosquito's parent carries it (the flying body under it moves along); a mosquito
// without a parent is pulled itself.
engine::Transform* Frog::PulledObject() const {
  engine::Transform* mosquito = mosquitoTransform.Get();
  if (!mosquito) return nullptr;
  return mosquito->Parent() ? mosquito->Parent() : mosquito;
}

engine::Routine Frog::RetractTongue() {
  float t = 0;
  while (t < tongueSpeed && Ready()) {
    t += GetWorld().GetTime().DeltaTime();
    float p = std::clamp(t / tongueSpeed, 0.0f, 1.0f);
    engine::Vec3 mosquito = mosquitoTransform->Position();
    // The fraction applies to the distance still left after the previous frame's pull, not to the
    // starting distance, so the approach speeds up: p = 0.25 and then 0.5 leave 0.75 * 0.5 = 0.375
    // of the way, if the body sits at its parent's origin.
    engine::Vec3 q = mosquito + (frogMouthPosition->Position() - mosquito) * p;
    DrawTongue(q);
    if (engine::Transform* pulled = PulledObject()) pulled->SetPosition(q);
    co_await engine::NextFrame{};
  }
  // Also runs when the loop was skipped or cut short, so the pulled object ends exactly at the
  // mouth whenever both still exist.
  if (engine::Transform* pulled = PulledObject(); pulled && frogMouthPosition) {
    pulled->SetPosition(frogMouthPosition->Position());
    pulled->SetLocalScale({1, 1, 1});
  }
  if (engine::LineRenderer* line = _lineRenderer.Get()) {
    line->SetEnabled(false);
    line->SetPositionCount(0);
  }
}

void Frog::OnTriggerEnter(engine::Collider& other) {
  if (other.GetComponent<kit::CreatureController>()) _isPlayerInRange = true;
}

void Frog::OnTriggerExit(const engine::Ref<engine::Collider>& other) {
  const engine::Collider* gone = other.Get();
  // A collider that is already gone cannot be identified, so it counts as the mosquito leaving.
  if (!gone || gone->GetComponent<kit::CreatureController>()) _isPlayerInRange = false;
}

}  // namespace game
