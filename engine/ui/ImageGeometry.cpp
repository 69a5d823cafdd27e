/*
 * Turns an image item into screen triangles. FillPolygon() describes the visible part as a polygon
 * in the unit square: a box for linear fills, and for radial ones a centre followed by points
 * along the square's outline. Build() then maps each point to a screen position and a texture
 * coordinate and cuts the polygon into a fan around its first point.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/UiDrawItem.h"

namespace engine {

namespace {

constexpr float kEpsilon = 1e-5f;
constexpr Vec2 kUnitCorners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

float Wrap360(float degrees) {
  // `fmod` keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
  float w = std::fmod(degrees, 360.0f);
  return w < 0 ? w + 360.0f : w;
}

// Where a ray from `from` (inside or on the unit square) at `degrees` leaves the square.
Vec2 ExitPoint(Vec2 from, float degrees) {
  float r = glm::radians(degrees);
  Vec2 d{std::cos(r), std::sin(r)};
  float t = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 2; ++axis) {
    // A ray running along the other axis never meets these edges, and dividing by a tiny component
    // would give a useless distance.
    if (std::abs(d[axis]) < kEpsilon) continue;
    float edge = d[axis] > 0 ? 1.0f : 0.0f;
    float hit = (edge - from[axis]) / d[axis];
    // Hits at the start itself are dropped, or a ray starting on an edge would end there. From (0,
    // 0) at 90 degrees the ray reaches (0, 1).
    if (hit > kEpsilon) t = std::min(t, hit);
  }
  return t == std::numeric_limits<float>::max() ? from : from + d * t;
}

struct Sweep {
  Vec2 center;
  float start;  // degrees, counter-clockwise from +x
  float total;  // degrees at a full fill
};

Sweep RadialSweep(FillMethod method, int origin, bool clockwise) {
  // Brings any origin into 0..3, negative ones included: 5 becomes 1 and -1 becomes 3.
  int o = ((origin % 4) + 4) % 4;
  float turn = clockwise ? 1.0f : -1.0f;  // clockwise sweeps start on the counter-clockwise side
  switch (method) {
    case FillMethod::Radial90: {
      constexpr Vec2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      constexpr float diagonal[4] = {45, -45, -135, 135};
      // Starts 45 degrees to one side of the diagonal: at the bottom-left corner a clockwise fill
      // starts at 90 and sweeps to 0, a counter-clockwise one starts at 0 and sweeps to 90.
      return {centers[o], diagonal[o] + 45 * turn, 90};
    }
    case FillMethod::Radial180: {
      constexpr Vec2 centers[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      constexpr float inward[4] = {90, 0, -90, 180};
      return {centers[o], inward[o] + 90 * turn, 180};
    }
    default: {
      constexpr float starts[4] = {-90, 0, 90, 180};
      // A full turn starts at the same angle in both directions, so `turn` plays no part.
      return {{0.5f, 0.5f}, starts[o], 360};
    }
  }
}

void RadialPolygon(const Sweep& s, bool clockwise, float amount, std::vector<Vec2>& out) {
  float sweep = s.total * amount;
  float dir = clockwise ? -1.0f : 1.0f;
  out.push_back(s.center);
  out.push_back(ExitPoint(s.center, s.start));
  // Corners strictly inside the sweep, in sweep order (kept sorted as they are found).
  std::pair<float, Vec2> inside[4];
  int count = 0;
  for (Vec2 corner : kUnitCorners) {
    Vec2 d = corner - s.center;
    // The centre of a Radial90 fill is itself a corner and has no direction from the centre.
    if (glm::length(d) < kEpsilon) continue;
    float angle = glm::degrees(std::atan2(d.y, d.x));
    float along = Wrap360((angle - s.start) * dir);
    // Corners at either end are left out because ExitPoint() already adds those points. A
    // clockwise Radial360 from the bottom at 0.5 keeps (0, 0) at 45 and (0, 1) at 135, which
    // outlines the left half.
    if (along <= kEpsilon || along >= sweep - kEpsilon) continue;
    int at = count++;
    for (; at > 0 && inside[at - 1].first > along; --at) inside[at] = inside[at - 1];
    inside[at] = {along, corner};
  }
  for (int i = 0; i < count; ++i) out.push_back(inside[i].second);
  out.push_back(ExitPoint(s.center, s.start + dir * sweep));
}

}  // namespace

void ImageGeometry::FillPolygon(FillMethod method, int origin, bool clockwise, float amount,
                                std::vector<Vec2>& out) {
  out.clear();
  float a = std::clamp(amount, 0.0f, 1.0f);
  // Written as a negation so that NaN also leaves the polygon empty.
  if (!(a > 0)) return;
  switch (method) {
    case FillMethod::Horizontal: {
      float lo = origin == 1 ? 1 - a : 0, hi = origin == 1 ? 1 : a;
      out = {{lo, 0}, {hi, 0}, {hi, 1}, {lo, 1}};
      return;
    }
    case FillMethod::Vertical: {
      float lo = origin == 1 ? 1 - a : 0, hi = origin == 1 ? 1 : a;
      out = {{0, lo}, {1, lo}, {1, hi}, {0, hi}};
      return;
    }
    default:
      RadialPolygon(RadialSweep(method, origin, clockwise), clockwise, a, out);
  }
}

void ImageGeometry::Build(const UiDrawItem& item, std::vector<UiVertex>& out) {
  std::vector<Vec2> polygon;
  if (item.imageType == ImageType::Filled) {
    FillPolygon(item.fillMethod, item.fillOrigin, item.fillClockwise, item.fillAmount, polygon);
  } else {
    polygon.assign(std::begin(kUnitCorners), std::end(kUnitCorners));
  }
  if (polygon.size() < 3) return;
  Vec4 uv = item.sprite ? item.sprite->Uv() : Vec4(0, 0, 1, 1);
  const auto& c = item.corners;
  auto vertex = [&](Vec2 p) {
    // Built from the two edges that meet at the bottom-left corner, so a rotated element keeps its
    // shape.
    Vec2 position = c[0] + (c[1] - c[0]) * p.x + (c[3] - c[0]) * p.y;
    // Texture rows run down the image: the bottom of the element samples v1.
    return UiVertex{position, {uv.x + (uv.z - uv.x) * p.x, uv.w + (uv.y - uv.w) * p.y}};
  };
  // A polygon of n points gives n - 2 triangles, all sharing point 0.
  for (size_t i = 1; i + 1 < polygon.size(); ++i) {
    out.push_back(vertex(polygon[0]));
    out.push_back(vertex(polygon[i]));
    out.push_back(vertex(polygon[i + 1]));
  }
}

}  // namespace engine
