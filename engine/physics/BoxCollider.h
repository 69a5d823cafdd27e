#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (edge lengths) around `center`.
class BoxCollider : public Collider {
  SKEETER_TYPE(BoxCollider, Collider)

 public:
  Vec3 size{1.0f};

 protected:
  ColliderShape ShapeFromFields() const override;
};

}  // namespace engine
