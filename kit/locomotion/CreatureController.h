#pragma once

#include <string>
#include <vector>

#include "engine/core/CallList.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "kit/locomotion/BoolVariable.h"
#include "kit/locomotion/CreatureSpeed.h"
#include "kit/locomotion/CreatureStates.h"
#include "kit/locomotion/SpeedSet.h"

namespace engine {
class Animator;
class Collider;
class Transform;
}  // namespace engine

namespace kit {

class Joystick;

// Flies a small creature from a movement input, relative to the camera: input up flies
// along the camera's view (so looking up climbs), input right strafes. Speeds come from the
// current speed set (see SpeedSet) or the custom speed while its mode is on. The creature is
// a sphere of `radius` that never passes into solid colliders of `collisionMask`; flying into
// a surface of `landingMask` while `canLand` holds true lands on it, and a fresh push of the
// movement input (after letting go) takes off again. States and modes are numbered (CreatureStates,
// CreatureModes). Each physics step it writes "Vertical" (speed, m/s), "State" and "Mode" to an
// Animator on its object (or else the first one below it) when the animator's controller has
// those parameters.
class CreatureController : public engine::Component {
  SKEETER_TYPE(CreatureController, engine::Component)

 public:
  std::vector<SpeedSet> speedSets;
  int currentSpeedIndex = 0;
  CreatureSpeed customSpeed;
  bool useCustomSpeed = false;
  bool sprintAllowed = true;
  // InputSystem button that holds sprint (besides SetSprint); empty for none.
  std::string sprintButton = "Sprint";
  int startState = CreatureStates::Idle;
  // Movement input while idle starts flight.
  bool flyOnInput = true;

  // Where the movement input comes from: the joystick when set, else the InputSystem axis.
  engine::Ref<Joystick> moveJoystick;
  std::string moveAxis = "Move";
  // The view the input is relative to; null: the main camera, or the world axes.
  engine::Ref<engine::Transform> cameraTransform;

  float radius = 0.15f;
  engine::LayerMask collisionMask{0xFFFFFFFFu};
  engine::LayerMask landingMask{0xFFFFFFFFu};
  // Landing is allowed while this shared value is true; never without one.
  engine::Ref<BoolVariable> canLand;
  float takeOffClearance = 0.05f;
  // Loose (dynamic) bodies it flies into are shoved as if it weighed this much (kg), so it
  // can knock a cup off a table; 0 leaves them alone.
  float pushMass = 0.1f;

  float hitReactionTime = 0.5f;
  float hitKnockbackSpeed = 1.5f;

  engine::CallList onFlightStart;
  engine::CallList onLanded;
  engine::CallList onMovementStarted;
  engine::CallList onMovementStopped;
  // Raised with true when the creature starts moving in flight and false when it stops.
  engine::Event<bool> movementReport;

  // ---- Speeds
  int CurrentSpeedIndex() const { return currentSpeedIndex; }
  // Selects the speed set; an index outside the list is an error and changes nothing.
  void SetCurrentSpeedIndex(int index);
  void SetCustomSpeed(const CreatureSpeed& speed) { customSpeed = speed; }
  void SetCustomSpeedMode(bool on) { useCustomSpeed = on; }
  bool CustomSpeedMode() const { return useCustomSpeed; }
  // The speed the creature flies with now (custom, sprint or normal).
  CreatureSpeed ActiveSpeed() const;

  // ---- Sprint and movement
  void SetSprint(bool held) { _sprintHeld = held; }
  void SetSprintAllowed(bool allowed) { sprintAllowed = allowed; }
  bool SprintAllowed() const { return sprintAllowed; }
  bool IsSprinting() const;
  // Movement input fed by code (-1..1), used instead of the joystick and axis until cleared.
  void SetMovementInput(engine::Vec2 input);
  void ClearMovementInput() { _hasCodeInput = false; }
  // Stops now; input moves it again unless movement is locked.
  void StopMoving();
  // While locked, nothing moves the creature and input cannot take off.
  void LockMovement(bool locked);
  bool IsMovementLocked() const { return _locked; }
  // Forgets input, sprint hold and any mode, and stops.
  void ResetMovement();
  bool IsMoving() const { return _moving; }
  engine::Vec3 Velocity() const { return _velocity; }

  // ---- States and modes
  void ActivateState(int state);
  int CurrentState() const { return _state; }
  bool IsFlying() const { return _state == CreatureStates::Fly; }
  void ActivateMode(int mode);
  int CurrentMode() const { return _mode; }
  bool CanLand() const { return canLand && canLand->value; }
  void TakeOff();
  // The surface normal the creature sits on while landed.
  engine::Vec3 LandedNormal() const { return _landNormal; }

  // ---- The values written to the animator, readable without one.
  float VerticalValue() const { return _speed; }

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Vec2 ReadInput() const;
  bool SprintHeld() const;
  engine::Vec3 DesiredVelocity(engine::Vec2 input) const;
  void CameraAxes(engine::Vec3& forward, engine::Vec3& right) const;
  void TickMode(float dt);
  void Fly(float dt);
  void TurnTowards(engine::Vec3 direction, float degreesPerSecond, float dt);
  void Land(engine::Vec3 normal);
  void Push(engine::Collider& surface, engine::Vec3 normal);
  void SetState(int state);
  void ReportMoving(bool moving);
  void WriteAnimator();
  void LogProblem(const std::string& message) const;

  int _state = CreatureStates::Idle;
  int _mode = CreatureModes::None;
  float _modeLeft = 0;
  bool _locked = false;
  bool _sprintHeld = false;
  bool _hasCodeInput = false;
  engine::Vec2 _codeInput{0};
  engine::Ref<engine::Animator> _animator;
  engine::Vec3 _velocity{0.0f};
  float _speed = 0;
  bool _moving = false;
  engine::Vec3 _landNormal{0, 1, 0};
  // After landing, the input that flew it there must let go before a push takes off.
  bool _awaitRelease = false;
  mutable bool _reportedBadIndex = false;
};

}  // namespace kit
