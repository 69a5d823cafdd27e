/*
 * Builds a sphere shape from the radius field, which is registered by name.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

SKEETER_REGISTER(SphereCollider) {
  t.Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::ShapeFromFields() const {
  return ColliderShape::Sphere(radius);
}

}  // namespace engine
