#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace app {

// Turns the demo camera around the room with the "Look" axis and moves its focus with
// "Move", so the player sees the controls reach the engine.
class DemoOrbit : public engine::Component {
  SKEETER_TYPE(DemoOrbit, engine::Component)
 public:
  engine::Vec3 target{0, 1, 0};
  float distance = 9;
  float yaw = 20, pitch = 25;           // degrees
  float turnSpeed = 90, moveSpeed = 3;  // per second at full axis

 protected:
  void Start() override { Place(); }
  void Update() override;

 private:
  void Place();
};

}  // namespace app
