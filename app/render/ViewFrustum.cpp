#include "app/render/ViewFrustum.h"

namespace app {

ViewFrustum::ViewFrustum(const engine::Mat4& m) {
  // Gribb and Hartmann: each clip plane is the last row plus or minus one of the others.
  engine::Vec4 row[4];
  for (int i = 0; i < 4; ++i) row[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
  for (int i = 0; i < 3; ++i) {
    _planes[2 * i] = row[3] + row[i];
    _planes[2 * i + 1] = row[3] - row[i];
  }
}

bool ViewFrustum::Intersects(const engine::Bounds& box) const {
  for (const engine::Vec4& p : _planes) {
    engine::Vec3 n(p);
    // The box's reach towards the plane's inside along its normal.
    float reach = glm::dot(glm::abs(n), box.extents);
    if (glm::dot(n, box.center) + p.w + reach < 0) return false;
  }
  return true;
}

engine::Bounds TransformBounds(const engine::Bounds& local, const engine::Mat4& model) {
  engine::Vec3 center(model * engine::Vec4(local.center, 1));
  engine::Vec3 extents(0);
  for (int axis = 0; axis < 3; ++axis) {
    extents += glm::abs(engine::Vec3(model[axis])) * local.extents[axis];
  }
  return {center, extents};
}

}  // namespace app
