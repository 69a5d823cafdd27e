/*
 * Flies a creature from player or code input and lets it land on surfaces. Each FixedUpdate() runs
 * down the current mode, lets input start flight, works out a velocity relative to the camera and
 * sweeps a sphere along it; what the sphere hits may be pushed or landed on. The state (idle,
 * landed, fly) decides whether it moves at all, and a mode such as the hit reaction takes control
 * away for a time. Speed, state and mode then go to the animator, and starts and stops of movement
 * to the listeners.
 */
#include "kit/locomotion/CreatureController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "kit/joystick/Joystick.h"
#include "kit/locomotion/SphereMover.h"

namespace kit {

using engine::Vec2;
using engine::Vec3;

SKEETER_REGISTER(CreatureController) {
  t.Field("speedSets", &CreatureController::speedSets)
      .Field("currentSpeedIndex", &CreatureController::currentSpeedIndex)
      .Field("customSpeed", &CreatureController::customSpeed)
      .Field("useCustomSpeed", &CreatureController::useCustomSpeed)
      .Field("sprintAllowed", &CreatureController::sprintAllowed)
      .Field("sprintButton", &CreatureController::sprintButton)
      .Field("startState", &CreatureController::startState)
      .Field("flyOnInput", &CreatureController::flyOnInput)
      .Field("moveJoystick", &CreatureController::moveJoystick)
      .Field("moveAxis", &CreatureController::moveAxis)
      .Field("cameraTransform", &CreatureController::cameraTransform)
      .Field("radius", &CreatureController::radius)
      .Field("collisionMask", &CreatureController::collisionMask)
      .Field("landingMask", &CreatureController::landingMask)
      .Field("canLand", &CreatureController::canLand)
      .Field("takeOffClearance", &CreatureController::takeOffClearance)
      .Field("hitReactionTime", &CreatureController::hitReactionTime)
      .Field("hitKnockbackSpeed", &CreatureController::hitKnockbackSpeed)
      .Field("pushMass", &CreatureController::pushMass)
      .Field("onFlightStart", &CreatureController::onFlightStart)
      .Field("onLanded", &CreatureController::onLanded)
      .Field("onMovementStarted", &CreatureController::onMovementStarted)
      .Field("onMovementStopped", &CreatureController::onMovementStopped)
      .Method("ActivateState", &CreatureController::ActivateState)
      .Method("ActivateMode", &CreatureController::ActivateMode)
      .Method("SetCurrentSpeedIndex", &CreatureController::SetCurrentSpeedIndex)
      .Method("SetCustomSpeedMode", &CreatureController::SetCustomSpeedMode)
      .Method("SetSprint", &CreatureController::SetSprint)
      .Method("SetSprintAllowed", &CreatureController::SetSprintAllowed)
      .Method("StopMoving", &CreatureController::StopMoving)
      .Method("LockMovement", &CreatureController::LockMovement)
      .Method("ResetMovement", &CreatureController::ResetMovement)
      .Method("TakeOff", &CreatureController::TakeOff);
}

namespace {

constexpr float kInputDeadZone = 1e-3f;
constexpr float kMovingSpeed = 1e-3f;

// Gives the horizontal direction at length 1, or exactly zero when the vector is almost vertical;
// callers test for that zero.
Vec3 Flat(Vec3 v) {
  v.y = 0;
  float len = glm::length(v);
  return len > 1e-6f ? v / len : Vec3(0.0f);
}

// Yaw is 0 along +z and 90 along +x. A zero vector gives 0.
float YawOf(Vec3 flatDirection) {
  return glm::degrees(std::atan2(flatDirection.x, flatDirection.z));
}

engine::Quat Upright(float yawDegrees) {
  return engine::QuatFromEuler({0, yawDegrees, 0});
}

}  // namespace

// ---- Speeds

void CreatureController::SetCurrentSpeedIndex(int index) {
  if (index < 0 || index >= static_cast<int>(speedSets.size())) {
    LogProblem(fmt::format("speed set {} does not exist ({} sets); the index stays {}", index,
                           speedSets.size(), currentSpeedIndex));
    return;
  }
  currentSpeedIndex = index;
  // A valid index lets ActiveSpeed() report the next bad one again.
  _reportedBadIndex = false;
}

// The first speed of a set is the normal one and the second the sprint; a set with one speed has
// no faster one. The custom speed bypasses both the sets and the sprint.
CreatureSpeed CreatureController::ActiveSpeed() const {
  if (useCustomSpeed) return customSpeed;
  // Checked here as well as in the setter, because the index is also a registered field. The flag
  // keeps a bad one from being logged at every physics step.
  if (currentSpeedIndex < 0 || currentSpeedIndex >= static_cast<int>(speedSets.size()) ||
      speedSets[size_t(currentSpeedIndex)].speeds.empty()) {
    if (!_reportedBadIndex) {
      LogProblem(fmt::format("speed set {} is missing or has no speeds ({} sets); not moving",
                             currentSpeedIndex, speedSets.size()));
      _reportedBadIndex = true;
    }
    return CreatureSpeed{"none", 0, 0};
  }
  const auto& speeds = speedSets[size_t(currentSpeedIndex)].speeds;
  bool sprint = sprintAllowed && SprintHeld() && speeds.size() > 1;
  return speeds[sprint ? 1 : 0];
}

// ---- Sprint and movement

bool CreatureController::IsSprinting() const {
  return _moving && sprintAllowed && SprintHeld();
}

// Code input outranks the joystick and the axis even when it is zero, until ResetMovement() clears
// the flag.
void CreatureController::SetMovementInput(Vec2 input) {
  _codeInput = glm::clamp(input, Vec2(-1), Vec2(1));
  _hasCodeInput = true;
}

// Stops only for now: the next physics step reads the input again, so a stick still held moves the
// creature on unless movement is locked.
void CreatureController::StopMoving() {
  _velocity = Vec3(0.0f);
  _speed = 0;
  ReportMoving(false);
  WriteAnimator();
}

void CreatureController::LockMovement(bool locked) {
  _locked = locked;
  if (locked) StopMoving();
}

// State and lock are left alone. The mode is cleared before StopMoving(), which writes it to the
// animator.
void CreatureController::ResetMovement() {
  _hasCodeInput = false;
  _sprintHeld = false;
  _mode = CreatureModes::None;
  _modeLeft = 0;
  StopMoving();
}

// ---- States and modes

void CreatureController::ActivateState(int state) {
  if (!CreatureStates::IsKnown(state)) {
    LogProblem(fmt::format("state {} is unknown (0 idle, 2 landed, 6 fly)", state));
    return;
  }
  if (state == _state) return;
  // Without a surface to ask, the creature's own up direction serves as the landing normal.
  if (state == CreatureStates::Landed) {
    Land(GetTransform().Up());
    return;
  }
  // Must be read before SetState() overwrites the state. Landing tilted the creature to its
  // surface, so leaving that state stands it upright again with the same heading.
  bool takingOff = _state == CreatureStates::Landed;
  SetState(state);
  if (takingOff) {
    GetTransform().SetRotation(Upright(YawOf(Flat(GetTransform().Forward()))));
  }
  if (state == CreatureStates::Fly) onFlightStart.Invoke();
}

void CreatureController::ActivateMode(int mode) {
  if (!CreatureModes::IsKnown(mode)) {
    LogProblem(fmt::format("mode {} is unknown ({} is the hit reaction)", mode,
                           CreatureModes::HitReaction));
    return;
  }
  // Activating a mode again restarts its time. With a hitReactionTime of 0 the next TickMode()
  // ends it before it can affect movement.
  _mode = mode;
  _modeLeft = hitReactionTime;
  WriteAnimator();
}

void CreatureController::TakeOff() {
  if (_state != CreatureStates::Landed) return;
  engine::Transform& t = GetTransform();
  // Lifts the creature off along the normal it landed on, so that flight starts clear of the
  // surface.
  t.SetPosition(t.Position() + _landNormal * takeOffClearance);
  ActivateState(CreatureStates::Fly);
}

// ---- The physics step

void CreatureController::Awake() {
  if (!CreatureStates::IsKnown(startState)) {
    LogProblem(fmt::format("startState {} is unknown; starting idle", startState));
    startState = CreatureStates::Idle;
  }
  _state = startState;
}

void CreatureController::Start() {
  if (speedSets.empty()) LogProblem("has no speed sets; it cannot move");
  // A creature's model is usually a child object, so its animator may sit below this one.
  _animator = GetComponent<engine::Animator>();
  if (!_animator) _animator = GetGameObject().GetComponentInChildren<engine::Animator>();
  WriteAnimator();
}

void CreatureController::FixedUpdate() {
  float dt = GetWorld().GetTime().DeltaTime();
  // Ticked first, so control returns in the same step in which the mode runs out.
  TickMode(dt);
  bool controlled = !_locked && _mode == CreatureModes::None;
  bool pushing = glm::length(ReadInput()) > kInputDeadZone;
  // Land() sets this flag. Without it, the input that flew the creature into the surface would
  // lift it off again on the next step; the stick must first come back to rest.
  if (!pushing) _awaitRelease = false;
  if (controlled && pushing && !_awaitRelease && _state != CreatureStates::Fly) {
    if (_state == CreatureStates::Landed) {
      TakeOff();
    } else if (flyOnInput) {
      ActivateState(CreatureStates::Fly);
    }
  }
  _velocity = Vec3(0.0f);
  if (_state == CreatureStates::Fly && !_locked) {
    if (_mode == CreatureModes::HitReaction) {
      // The knockback fades linearly: with a reaction time of 0.5, 0.2 left and a speed of 5, the
      // fade is 0.4 and the creature goes backwards at 2.
      float fade = hitReactionTime > 0 ? _modeLeft / hitReactionTime : 0;
      _velocity = -Flat(GetTransform().Forward()) * hitKnockbackSpeed * fade;
    } else {
      _velocity = DesiredVelocity(ReadInput());
    }
    Fly(dt);
  }
  // Measured after Fly(), since landing zeroes the velocity. It is the wanted speed, not the
  // distance covered, so a creature held against a wall still counts as moving.
  _speed = glm::length(_velocity);
  ReportMoving(_speed > kMovingSpeed);
  WriteAnimator();
}

Vec2 CreatureController::ReadInput() const {
  if (_hasCodeInput) return _codeInput;
  // An assigned joystick settles the matter even when centred; moveAxis is read only without one.
  if (Joystick* j = moveJoystick.Get()) return j->Axis();
  if (!moveAxis.empty()) {
    if (auto* input = GetWorld().FindSystem<engine::InputSystem>()) return input->Axis(moveAxis);
  }
  return Vec2(0);
}

bool CreatureController::SprintHeld() const {
  if (_sprintHeld) return true;
  if (sprintButton.empty()) return false;
  auto* input = GetWorld().FindSystem<engine::InputSystem>();
  return input && input->ButtonHeld(sprintButton);
}

Vec3 CreatureController::DesiredVelocity(Vec2 input) const {
  // Capped at 1 so diagonals are no faster: (1, 1) has length 1.41 but counts as 1, while (0.3,
  // 0.4) gives 0.5 and half the speed.
  float amount = std::min(1.0f, glm::length(input));
  if (amount <= kInputDeadZone) return Vec3(0.0f);
  Vec3 forward, right;
  CameraAxes(forward, right);
  Vec3 direction = forward * input.y + right * input.x;
  float len = glm::length(direction);
  if (len < 1e-6f) return Vec3(0.0f);
  return direction / len * (ActiveSpeed().position * amount);
}

void CreatureController::CameraAxes(Vec3& forward, Vec3& right) const {
  const engine::Transform* view = cameraTransform.Get();
  if (!view) {
    if (engine::Camera* main = engine::Camera::Main(GetWorld())) view = &main->GetTransform();
  }
  // Forward keeps the camera's pitch, so pushing ahead while looking down flies down; right is
  // flattened, so steering sideways keeps the height.
  forward = view ? view->Forward() : engine::kForward;
  right = view ? Flat(view->Right()) : engine::kRight;
  // Happens when the camera is rolled until its right points straight up or down. Forward is then
  // level, so the cross product is not zero.
  if (right == Vec3(0.0f)) right = glm::normalize(glm::cross(engine::kUp, forward));
}

void CreatureController::TickMode(float dt) {
  if (_mode == CreatureModes::None) return;
  _modeLeft -= dt;
  if (_modeLeft <= 0) {
    _mode = CreatureModes::None;
    _modeLeft = 0;
  }
}

void CreatureController::Fly(float dt) {
  engine::Transform& t = GetTransform();
  SphereMover::Result r =
      SphereMover::Move(GetWorld(), t.Position(), _velocity * dt, radius, collisionMask.bits, &t);
  t.SetPosition(r.position);
  // No turning during a hit reaction, or the creature would swing round to face the way it is
  // knocked.
  if (_mode == CreatureModes::None) TurnTowards(_velocity, ActiveSpeed().rotation, dt);
  // Touching a surface while moving along or away from it does not count as flying into it.
  bool intoSurface = r.blocked && glm::dot(_velocity, r.normal) < 0;
  engine::Collider* surface = r.collider.Get();
  // Pushed before landing, because Land() zeroes the velocity that Push() reads.
  if (intoSurface && surface) Push(*surface, r.normal);
  if (intoSurface && _mode == CreatureModes::None && CanLand() && surface &&
      landingMask.Contains(surface->GetGameObject().Layer())) {
    Land(r.normal);
  }
}

void CreatureController::Push(engine::Collider& surface, Vec3 normal) {
  engine::Rigidbody* body = surface.AttachedRigidbody();
  if (!body || body->isKinematic || pushMass <= 0) return;
  // Momentum handed over at the speed it closes in on the body, so a body already moving
  // away as fast is not pushed again.
  float approach = -glm::dot(_velocity - body->Velocity(), normal);
  // At speed 4 towards a body moving away at 1, the approach is 3; with a pushMass of 2 the
  // impulse is 6, directed into the surface.
  if (approach > 0) body->AddForce(-normal * approach * pushMass, engine::ForceMode::Impulse);
}

void CreatureController::TurnTowards(Vec3 direction, float degreesPerSecond, float dt) {
  Vec3 flat = Flat(direction);
  // With no level direction, as when hovering or flying straight up, the heading stays.
  if (flat == Vec3(0.0f)) return;
  engine::Transform& t = GetTransform();
  float current = YawOf(Flat(t.Forward()));
  float wanted = YawOf(flat);
  // Takes the short way round: from 170 to -170 the raw difference of -340 becomes 20. At 90
  // degrees per second and a step of 0.02 the turn is limited to 1.8; a rate of 0 or less turns
  // all the way at once.
  float diff = std::remainder(wanted - current, 360.0f);
  float maxTurn = degreesPerSecond > 0 ? degreesPerSecond * dt : std::abs(diff);
  t.SetRotation(Upright(current + std::clamp(diff, -maxTurn, maxTurn)));
}

void CreatureController::Land(Vec3 normal) {
  engine::Transform& t = GetTransform();
  // Removes the part of the heading that points into the surface, so the creature faces along it:
  // (0.6, -0.8, 0) on a floor becomes (0.6, 0, 0), then length 1.
  Vec3 forward = t.Forward() - normal * glm::dot(t.Forward(), normal);
  if (glm::length(forward) < 1e-4f) forward = glm::cross(normal, engine::kRight);
  t.SetRotation(engine::LookRotation(glm::normalize(forward), normal));
  _landNormal = normal;
  _velocity = Vec3(0.0f);
  _awaitRelease = true;
  SetState(CreatureStates::Landed);
  onLanded.Invoke();
}

void CreatureController::SetState(int state) {
  _state = state;
  WriteAnimator();
}

void CreatureController::ReportMoving(bool moving) {
  if (moving == _moving) return;
  // Stored before anyone is told, so a listener that calls StopMoving() from a stop report does
  // not set off another.
  _moving = moving;
  movementReport.Raise(moving);
  (moving ? onMovementStarted : onMovementStopped).Invoke();
}

void CreatureController::WriteAnimator() {
  engine::Animator* animator = _animator.Get();
  if (!animator || !animator->Controller()) return;
  // Parameters the controller lacks are skipped, so simpler animators work too. "Vertical"
  // receives the whole speed, whatever its direction.
  if (animator->HasParameter("Vertical")) animator->SetFloat("Vertical", _speed);
  if (animator->HasParameter("State")) animator->SetInteger("State", _state);
  if (animator->HasParameter("Mode")) animator->SetInteger("Mode", _mode);
}

void CreatureController::LogProblem(const std::string& message) const {
  GetWorld().GetLog().Error("CreatureController on '{}': {}", Name(), message);
}

}  // namespace kit
