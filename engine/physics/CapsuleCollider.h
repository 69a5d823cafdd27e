#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center`: `height` end to end (caps included) along the local axis
// `direction` (0 x, 1 y, 2 z). Shorter than 2 * radius it is a sphere.
class CapsuleCollider : public Collider {
  SKEETER_TYPE(CapsuleCollider, Collider)

 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

 protected:
  ColliderShape ShapeFromFields() const override;
  std::string DescribeFieldProblem() const override;
};

}  // namespace engine
