#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; a 2D one is a circle on the x-y plane.
class SphereCollider : public Collider {
  SKEETER_TYPE(SphereCollider, Collider)

 public:
  float radius = 0.5f;

 protected:
  ColliderShape ShapeFromFields() const override;
};

}  // namespace engine
