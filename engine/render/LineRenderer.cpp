/*
 * Guards indexed access to a line's points and hands them out in world space. A bad index leaves
 * the points untouched, and reading one yields the origin.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

SKEETER_REGISTER(LineRenderer) {
  t.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}

void LineRenderer::SetPositionCount(int count) {
  // Clamped before the cast, since a negative count would turn into a huge size. Shrinking drops
  // points from the end.
  positions.resize(static_cast<size_t>(std::max(0, count)), Vec3(0));
}

void LineRenderer::ReportIndex(int index, const char* what) const {
  // SetPosition and GetPosition share this flag, so the first bad index in either silences both
  // for this line. It is mutable because GetPosition is const.
  if (_indexReported) return;
  _indexReported = true;
  GetWorld().GetLog().Error("line on '{}': {} of point {}, which it does not have (it has {})",
                            Name(), what, index, positions.size());
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= PositionCount()) {
    ReportIndex(index, "SetPosition");
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) {
    ReportIndex(index, "GetPosition");
    return Vec3(0);
  }
  return positions[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  // Both branches return a separate vector, so changing the result does not move the line.
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  const Transform& t = GetTransform();
  for (const Vec3& p : positions) out.push_back(t.TransformPoint(p));
  return out;
}

}  // namespace engine
