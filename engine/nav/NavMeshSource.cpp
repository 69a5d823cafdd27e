/*
 * Turns an object's fields and transform into the upright world box a bake takes. WorldBox checks
 * the fields first, then applies the transform and checks its result, so a caller gets either a
 * finite box or a reason in error.
 */
#include "engine/nav/NavMeshSource.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

SKEETER_REGISTER(NavMeshSource) {
  t.Field("kind", &NavMeshSource::kind)
      .Field("size", &NavMeshSource::size)
      .Field("center", &NavMeshSource::center)
      .Field("area", &NavMeshSource::area);
}

namespace {

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Degrees about the up axis; forward (0, 0, 1) is 0 and right (1, 0, 0) is 90.
float YawDegrees(Quat rotation) {
  Vec3 forward = rotation * kForward;
  // Within about 6 degrees of vertical, forward has too short a horizontal part to give a steady
  // heading.
  if (std::hypot(forward.x, forward.z) > 0.1f)
    return glm::degrees(std::atan2(forward.x, forward.z));
  Vec3 right = rotation * kRight;  // right = (cos yaw, 0, -sin yaw)
  return glm::degrees(std::atan2(-right.z, right.x));
}

}  // namespace

std::optional<NavBox> NavMeshSource::WorldBox(std::string& error) const {
  const Transform& transform = GetTransform();
  // Checked before the sign test, since NaN < 0 is false and would slip through it.
  if (!IsFinite(size) || !IsFinite(center)) {
    error = fmt::format("size ({}, {}, {}) or center ({}, {}, {}) is not a finite number", size.x,
                        size.y, size.z, center.x, center.y, center.z);
    return std::nullopt;
  }
  if (size.x < 0.0f || size.y < 0.0f || size.z < 0.0f) {
    error = fmt::format("size ({}, {}, {}) has a negative side", size.x, size.y, size.z);
    return std::nullopt;
  }
  if (kind == NavSourceKind::Walkable && (area < 0 || area >= kNavMaxAreas)) {
    error = fmt::format("area {} is not one of 0 to {}", area, kNavMaxAreas - 1);
    return std::nullopt;
  }
  NavBox box;
  box.center = transform.TransformPoint(center);
  // Mirrored objects have a negative scale; the absolute value keeps sides positive, so size 2 at
  // scale -3 gives 6.
  box.size = size * glm::abs(transform.LossyScale());
  box.yawDegrees = YawDegrees(transform.Rotation());
  box.area = area;
  // Finite fields can still overflow when scaled.
  if (!IsFinite(box.center) || !IsFinite(box.size) || !std::isfinite(box.yawDegrees)) {
    Vec3 p = transform.Position();
    error = fmt::format("its transform (position ({}, {}, {})) gives a box that is not finite", p.x,
                        p.y, p.z);
    return std::nullopt;
  }
  return box;
}

}  // namespace engine
