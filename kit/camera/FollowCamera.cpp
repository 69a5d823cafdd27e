/*
 * Turns the rig by the look input, then places it behind a pivot near the target, on an arm that
 * shortens when a ray from the pivot hits something. The angles are public state that input and
 * callers both change, and each update normalises them before use.
 */
#include "kit/camera/FollowCamera.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "kit/joystick/Joystick.h"

namespace kit {

using engine::Vec2;
using engine::Vec3;

SKEETER_REGISTER(FollowCamera) {
  t.Field("target", &FollowCamera::target)
      .Field("pivotOffset", &FollowCamera::pivotOffset)
      .Field("distance", &FollowCamera::distance)
      .Field("minDistance", &FollowCamera::minDistance)
      .Field("targetYaw", &FollowCamera::targetYaw)
      .Field("targetPitch", &FollowCamera::targetPitch)
      .Field("minPitch", &FollowCamera::minPitch)
      .Field("maxPitch", &FollowCamera::maxPitch)
      .Field("lookJoystick", &FollowCamera::lookJoystick)
      .Field("lookAxis", &FollowCamera::lookAxis)
      .Field("yawSpeed", &FollowCamera::yawSpeed)
      .Field("pitchSpeed", &FollowCamera::pitchSpeed)
      .Field("collisionMask", &FollowCamera::collisionMask)
      .Field("collisionMargin", &FollowCamera::collisionMargin);
}

void FollowCamera::SetTargetAngles(float yaw, float pitch) {
  targetYaw = yaw;
  targetPitch = pitch;
}

Vec2 FollowCamera::ReadLook() const {
  // A joystick that is set wins even at rest; the axis is not read then.
  if (Joystick* j = lookJoystick.Get()) return j->Axis();
  if (lookAxis.empty()) return Vec2(0);
  auto* input = GetWorld().FindSystem<engine::InputSystem>();
  return input ? input->Axis(lookAxis) : Vec2(0);
}

void FollowCamera::UpdateCamera(float deltaTime) {
  engine::Transform* followed = target.Get();
  if (!followed) return;
  Vec2 look = ReadLook();
  // Wraps the yaw into -180 to 180, so 190 becomes -170 and the value cannot grow without end.
  targetYaw = std::remainder(targetYaw + look.x * yawSpeed * deltaTime, 360.0f);
  // Stick up looks up, which is a smaller pitch.
  targetPitch = std::clamp(targetPitch - look.y * pitchSpeed * deltaTime, minPitch, maxPitch);

  engine::Quat rotation = engine::QuatFromEuler({targetPitch, targetYaw, 0});
  Vec3 pivot = followed->Position() + pivotOffset;
  Vec3 back = -(rotation * engine::kForward);
  float wanted = std::max(distance, 0.0f);
  _armLength = wanted;
  // The ray reaches past the wanted position by the margin, to notice a wall just behind it: with
  // distance 1.5 and margin 0.1, a hit at 1.55 gives an arm of 1.45.
  if (auto hit = engine::Physics::Raycast(GetWorld(), pivot, back, wanted + collisionMargin,
                                          collisionMask.bits, false)) {
    // The inner min keeps the lower bound from exceeding the upper one when `distance` is less
    // than minDistance.
    _armLength = std::clamp(hit->distance - collisionMargin, std::min(minDistance, wanted), wanted);
  }
  GetTransform().SetPositionAndRotation(pivot + back * _armLength, rotation);
}

}  // namespace kit
