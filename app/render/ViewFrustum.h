#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace app {

// The six planes of a view-projection's clip volume, for culling boxes before drawing them.
class ViewFrustum {
 public:
  explicit ViewFrustum(const engine::Mat4& viewProjection);
  // False only when the box lies wholly outside one plane (a box across a corner may pass).
  bool Intersects(const engine::Bounds& box) const;

 private:
  std::array<engine::Vec4, 6> _planes;  // inside where dot(plane.xyz, p) + plane.w >= 0
};

// The box around `local` once placed by `model` (rotated boxes grow to stay axis-aligned).
engine::Bounds TransformBounds(const engine::Bounds& local, const engine::Mat4& model);

}  // namespace app
