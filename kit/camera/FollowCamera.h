#pragma once

#include <string>

#include "engine/core/Field.h"
#include "kit/camera/VirtualCamera.h"

namespace engine {
class Transform;
}

namespace kit {

class Joystick;

// A third-person rig: orbits `target` at `distance`, looking at it from `targetYaw` (degrees
// about the vertical axis, 0 looks along +z) and `targetPitch` (degrees, positive looks down).
// Code may set both at any time and the next update honours them; the look joystick (or the
// InputSystem axis `lookAxis`) turns them. A spring arm keeps the camera in front of
// anything of `collisionMask` between the target and the wanted position.
class FollowCamera : public VirtualCamera {
  SKEETER_TYPE(FollowCamera, VirtualCamera)

 public:
  engine::Ref<engine::Transform> target;
  // From the target's position to the point the camera orbits and looks at.
  engine::Vec3 pivotOffset{0, 0.1f, 0};
  float distance = 1.5f;
  float minDistance = 0.1f;
  float targetYaw = 0;
  float targetPitch = 10;
  float minPitch = -60;
  float maxPitch = 75;
  engine::Ref<Joystick> lookJoystick;
  std::string lookAxis = "Look";
  float yawSpeed = 180;    // degrees per second at full stick
  float pitchSpeed = 120;  // degrees per second at full stick
  engine::LayerMask collisionMask{0xFFFFFFFFu};
  // Room kept between the camera and a wall in front of it.
  float collisionMargin = 0.1f;

  void SetTargetAngles(float yaw, float pitch);
  void SetTargetYaw(float yaw) { targetYaw = yaw; }
  void SetTargetPitch(float pitch) { targetPitch = pitch; }
  // The arm's length after the last update (shorter than `distance` in front of a wall).
  float ArmLength() const { return _armLength; }

  void UpdateCamera(float deltaTime) override;

 private:
  engine::Vec2 ReadLook() const;

  float _armLength = 0;
};

}  // namespace kit
