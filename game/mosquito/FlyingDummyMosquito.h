#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// A decorative mosquito that flies a parabola from `startPoint` past `endPoint`: it reaches
// the end at t = 1 and keeps going along the same curve until t = 3.
class FlyingDummyMosquito : public engine::Component {
  SKEETER_TYPE(FlyingDummyMosquito, engine::Component)

 public:
  engine::Ref<engine::Transform> startPoint;
  engine::Ref<engine::Transform> endPoint;
  float duration = 3;
  float t = 0;

  // Bends the curve sideways from the current end points and starts or stops the flight.
  void ToggleMovement();
  bool Moving() const { return _enable; }
  engine::Vec3 MidPoint() const { return _midPoint; }

 protected:
  void Update() override;

 private:
  bool _enable = false;
  engine::Vec3 _midPoint{0.0f};
};

}  // namespace game
