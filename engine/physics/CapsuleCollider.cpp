/*
 * Registers the capsule's fields and turns them into a shape, with `direction` choosing the axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <fmt/format.h>

namespace engine {

SKEETER_REGISTER(CapsuleCollider) {
  t.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

std::string CapsuleCollider::DescribeFieldProblem() const {
  if (direction >= 0 && direction <= 2) return {};
  return fmt::format("direction {} must be 0 (x), 1 (y) or 2 (z)", direction);
}

// A direction outside 0 to 2 falls back to y here; DescribeFieldProblem is what reports it.
ColliderShape CapsuleCollider::ShapeFromFields() const {
  auto axis = direction == 0 ? CapsuleAxis::X : direction == 2 ? CapsuleAxis::Z : CapsuleAxis::Y;
  return ColliderShape::Capsule(radius, height, axis);
}

}  // namespace engine
