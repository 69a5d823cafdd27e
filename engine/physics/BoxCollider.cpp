/*
 * Registers the edge lengths as a field and halves them into half extents.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

SKEETER_REGISTER(BoxCollider) {
  t.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::ShapeFromFields() const {
  return ColliderShape::Box(size * 0.5f);
}

}  // namespace engine
