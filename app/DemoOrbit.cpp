/*
 * Keeps the camera on a sphere around a focus point. Update turns the angles and slides the focus,
 * then Place derives position and gaze from target, yaw, pitch and distance, so the transform
 * holds no state of its own.
 */
#include "app/DemoOrbit.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace app {

SKEETER_REGISTER(DemoOrbit) {
  t.Field("distance", &DemoOrbit::distance).Field("turnSpeed", &DemoOrbit::turnSpeed);
}

void DemoOrbit::Update() {
  auto& input = GetWorld().GetSystem<engine::InputSystem>();
  float dt = GetWorld().GetTime().DeltaTime();
  engine::Vec2 look = input.Axis("Look");
  yaw += look.x * turnSpeed * dt;
  // Stopping at 80 degrees keeps the view off the vertical, where the flattened forward below
  // would vanish and leave no heading to move along.
  pitch = std::clamp(pitch - look.y * turnSpeed * dt, 5.0f, 80.0f);
  engine::Vec2 move = input.Axis("Move");
  engine::Vec3 forward = GetTransform().Forward();
  forward.y = 0;
  if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
  // A quarter turn in the floor plane: forward (0, 0, 1) gives right (1, 0, 0).
  engine::Vec3 right{forward.z, 0, -forward.x};
  target += (forward * move.y + right * move.x) * (moveSpeed * dt);
  Place();
}

void DemoOrbit::Place() {
  engine::Quat q = engine::QuatFromEuler({pitch, yaw, 0});
  GetTransform().SetPosition(target - q * engine::kForward * distance);
  GetTransform().LookAt(target);
}

}  // namespace app
