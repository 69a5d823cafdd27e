#include "engine/physics/BoxObstacleIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int kLeafSize = 4;
constexpr int kGridCells = 32;      // along the longer side
constexpr int kGridMaxQueried = 9;  // cells a query may cover and still use the grid
constexpr float kParallel = 1e-12f;
constexpr float kNoHit = std::numeric_limits<float>::infinity();

Vec3 AxisNormal(int axis, float sign) {
  Vec3 n(0.0f);
  n[axis] = sign;
  return n;
}

bool InMask(uint32_t mask, int layer) {
  return (mask >> layer) & 1u;
}

// Where the ray is within the box's slabs: [enter, leave], or enter > leave when it misses.
struct Span {
  float enter = -kNoHit;
  float leave = kNoHit;
};

// A ray with its reciprocal direction worked out once for many slab tests.
struct Ray {
  Ray(Vec3 o, Vec3 u) : origin(o), unit(u) {
    for (int axis = 0; axis < 3; ++axis) {
      parallel[axis] = std::abs(u[axis]) < kParallel;
      inverse[axis] = parallel[axis] ? 0.0f : 1.0f / u[axis];
    }
  }
  Vec3 origin, unit, inverse;
  bool parallel[3];
};

Span SlabSpan(const Ray& ray, Vec3 min, Vec3 max) {
  Span span;
  for (int axis = 0; axis < 3; ++axis) {
    if (ray.parallel[axis]) {
      if (ray.origin[axis] < min[axis] || ray.origin[axis] > max[axis]) return {kNoHit, -kNoHit};
      continue;
    }
    float a = (min[axis] - ray.origin[axis]) * ray.inverse[axis];
    float b = (max[axis] - ray.origin[axis]) * ray.inverse[axis];
    if (a > b) std::swap(a, b);
    span.enter = std::max(span.enter, a);
    span.leave = std::min(span.leave, b);
  }
  return span;
}

// The first time at or after 0 the ray comes within `radius` of the segment from `a` along
// `axis` for `length` (an edge of a box), or kNoHit; `normal` points from the edge outwards.
float RayAxisCapsule(Vec3 origin, Vec3 unit, Vec3 a, int axis, float length, float radius,
                     Vec3& normal) {
  int u = (axis + 1) % 3, v = (axis + 2) % 3;
  float best = kNoHit;
  // The side of the cylinder.
  float du = unit[u], dv = unit[v];
  float ou = origin[u] - a[u], ov = origin[v] - a[v];
  float qa = du * du + dv * dv;
  if (qa > kParallel) {
    float qb = ou * du + ov * dv;
    float qc = ou * ou + ov * ov - radius * radius;
    float disc = qb * qb - qa * qc;
    if (disc >= 0) {
      float t = (-qb - std::sqrt(disc)) / qa;
      float along = origin[axis] + unit[axis] * t - a[axis];
      if (t >= 0 && along >= 0 && along <= length) best = t;
    }
  }
  // The spheres at its ends.
  for (float end : {0.0f, length}) {
    Vec3 centre = a;
    centre[axis] += end;
    Vec3 m = origin - centre;
    float b = glm::dot(m, unit);
    float c = glm::dot(m, m) - radius * radius;
    float disc = b * b - c;
    if (disc < 0) continue;
    float t = -b - std::sqrt(disc);
    if (t >= 0 && t < best) best = t;
  }
  if (best < kNoHit) {
    Vec3 at = origin + unit * best;
    Vec3 onEdge = a;
    onEdge[axis] = std::clamp(at[axis], a[axis], a[axis] + length);
    normal = glm::normalize(at - onEdge);
  }
  return best;
}

// Where a sphere of `radius` centred on the ray first touches the box, or kNoHit. A sphere
// that starts overlapping reports 0 when it moves further in and kNoHit when it moves out.
float SweepSphereBox(const Ray& ray, float radius, float limit, Vec3 min, Vec3 max, Vec3& normal) {
  Vec3 origin = ray.origin, unit = ray.unit;
  // Most boxes are nowhere near: the grown box's slabs say so without a square root.
  Span span = SlabSpan(ray, min - Vec3(radius), max + Vec3(radius));
  if (span.enter > span.leave || span.leave <= 0 || span.enter > limit) return kNoHit;
  Vec3 closest = glm::clamp(origin, min, max);
  Vec3 away = origin - closest;
  float distance = glm::length(away);
  if (distance <= radius) {
    if (distance > 1e-6f) {
      normal = away / distance;
    } else {
      // The centre is inside: push out through the nearest face.
      Vec3 toMin = origin - min, toMax = max - origin;
      float nearest = kNoHit;
      for (int axis = 0; axis < 3; ++axis) {
        if (toMin[axis] < nearest) nearest = toMin[axis], normal = AxisNormal(axis, -1);
        if (toMax[axis] < nearest) nearest = toMax[axis], normal = AxisNormal(axis, 1);
      }
    }
    return glm::dot(unit, normal) < 0 ? 0.0f : kNoHit;
  }
  float t = std::max(span.enter, 0.0f);
  Vec3 at = origin + unit * t;
  // Which of the box's faces, edges or corners is nearest where it enters the grown box.
  int outside = 0, lastAxis = 0;
  Vec3 corner(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    corner[axis] = at[axis] < min[axis] ? min[axis] : max[axis];
    if (at[axis] < min[axis] || at[axis] > max[axis]) ++outside, lastAxis = axis;
  }
  if (outside <= 1) {
    normal = AxisNormal(lastAxis, at[lastAxis] < min[lastAxis] ? -1.0f : 1.0f);
    return t;
  }
  // Near an edge or a corner: the rounded part decides.
  float best = kNoHit;
  for (int axis = 0; axis < 3; ++axis) {
    bool inSlab = at[axis] >= min[axis] && at[axis] <= max[axis];
    if (outside == 2 && !inSlab) continue;
    Vec3 start = corner;
    start[axis] = min[axis];
    Vec3 edgeNormal(0.0f);
    float hit =
        RayAxisCapsule(origin, unit, start, axis, max[axis] - min[axis], radius, edgeNormal);
    if (hit < best) best = hit, normal = edgeNormal;
  }
  return best;
}

using Hit = BoxObstacleIndex::Hit;

std::optional<Hit> RayEnters(const Ray& ray, float maxDistance, Vec3 min, Vec3 max, uint32_t key) {
  Span span = SlabSpan(ray, min, max);
  // A ray that starts inside or on the box does not hit it.
  if (span.enter > span.leave || span.enter <= 0 || span.enter > maxDistance) return std::nullopt;
  Vec3 at = ray.origin + ray.unit * span.enter;
  Hit hit{span.enter, at, Vec3(0.0f), key};
  float nearest = kNoHit;
  for (int axis = 0; axis < 3; ++axis) {
    float toMin = std::abs(at[axis] - min[axis]), toMax = std::abs(at[axis] - max[axis]);
    if (toMin < nearest) nearest = toMin, hit.normal = AxisNormal(axis, -1);
    if (toMax < nearest) nearest = toMax, hit.normal = AxisNormal(axis, 1);
  }
  return hit;
}

}  // namespace

void BoxObstacleIndex::Add(uint32_t key, int layer, Vec3 min, Vec3 max) {
  Remove(key);
  _boxes.push_back({min, max, key, layer});
  _changed = true;
}

void BoxObstacleIndex::Remove(uint32_t key) {
  if (std::erase_if(_boxes, [key](const Box& b) { return b.key == key; }) > 0) _changed = true;
}

bool BoxObstacleIndex::Contains(uint32_t key) const {
  return std::any_of(_boxes.begin(), _boxes.end(), [key](const Box& b) { return b.key == key; });
}

std::optional<BoxObstacleIndex::Hit> BoxObstacleIndex::Raycast(Vec3 origin, Vec3 unit,
                                                               float maxDistance,
                                                               uint32_t layerMask) const {
  std::optional<Hit> best;
  float limit = maxDistance;
  Walk(origin, unit, limit, Vec3(0.0f), [&](const Box& box, const Ray& ray) {
    if (!InMask(layerMask, box.layer)) return limit;
    if (std::optional<Hit> hit = RayEnters(ray, limit, box.min, box.max, box.key)) {
      best = hit;
      limit = hit->distance;
    }
    return limit;
  });
  return best;
}

void BoxObstacleIndex::RaycastAll(Vec3 origin, Vec3 unit, float maxDistance, uint32_t layerMask,
                                  std::vector<Hit>& hits) const {
  Walk(origin, unit, maxDistance, Vec3(0.0f), [&](const Box& box, const Ray& ray) {
    if (!InMask(layerMask, box.layer)) return maxDistance;
    if (auto hit = RayEnters(ray, maxDistance, box.min, box.max, box.key)) hits.push_back(*hit);
    return maxDistance;
  });
}

std::optional<BoxObstacleIndex::Hit> BoxObstacleIndex::SweepUprightCapsule(
    Vec3 center, float halfSegment, float radius, Vec3 unit, float maxDistance,
    uint32_t layerMask) const {
  std::optional<Hit> best;
  float limit = maxDistance;
  Vec3 stretch(0.0f, halfSegment, 0.0f);
  Walk(center, unit, limit, stretch + Vec3(radius), [&](const Box& box, const Ray& ray) {
    if (!InMask(layerMask, box.layer)) return limit;
    // An upright capsule meets a box where its centre, as a sphere, meets the box stretched
    // up and down by the capsule's core.
    Vec3 normal(0.0f);
    float t = SweepSphereBox(ray, radius, limit, box.min - stretch, box.max + stretch, normal);
    if (t > limit) return limit;
    limit = t;
    // The capsule's core point nearest the box, moved out to the surface.
    Vec3 at = center + unit * t;
    float coreY =
        std::clamp(std::clamp(at.y, box.min.y, box.max.y), at.y - halfSegment, at.y + halfSegment);
    best = Hit{t, Vec3(at.x, coreY, at.z) - normal * radius, normal, box.key};
    return limit;
  });
  return best;
}

void BoxObstacleIndex::RebuildIfChanged() const {
  if (!_changed) return;
  _changed = false;
  _nodes.clear();
  // Floors, ceilings and outer walls span most of the level: in the tree they would widen
  // every node on their way to the root, so they are tested on their own, first.
  Vec3 min(kNoHit), max(-kNoHit);
  for (const Box& b : _boxes) min = glm::min(min, b.min), max = glm::max(max, b.max);
  Vec3 half = (max - min) * 0.5f;
  auto wide = [half](const Box& b) {
    Vec3 size = b.max - b.min;
    return size.x > half.x || size.z > half.z;
  };
  _wideCount = int(std::stable_partition(_boxes.begin(), _boxes.end(), wide) - _boxes.begin());
  if (_wideCount < int(_boxes.size())) Build(_wideCount, int(_boxes.size()) - _wideCount);
  BuildGrid();
}

void BoxObstacleIndex::BuildGrid() const {
  _cellsX = _cellsZ = 0;
  _cellStart.clear();
  _cellBoxes.clear();
  if (_nodes.empty()) return;
  Vec3 min = _nodes[0].min, size = _nodes[0].max - _nodes[0].min;
  float longer = std::max(size.x, size.z);
  if (!(longer > 0) || !std::isfinite(longer)) return;
  _gridMin = min;
  _cellInverse = float(kGridCells) / longer;
  _cellsX = std::clamp(int(std::ceil(size.x * _cellInverse)), 1, kGridCells);
  _cellsZ = std::clamp(int(std::ceil(size.z * _cellInverse)), 1, kGridCells);
  std::vector<std::vector<int>> cells(size_t(_cellsX * _cellsZ));
  for (int i = _wideCount; i < int(_boxes.size()); ++i) {
    const Box& b = _boxes[size_t(i)];
    int x0 = CellOf(b.min.x, 0), x1 = CellOf(b.max.x, 0);
    int z0 = CellOf(b.min.z, 2), z1 = CellOf(b.max.z, 2);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) cells[size_t(z * _cellsX + x)].push_back(i);
    }
  }
  for (const auto& cell : cells) {
    _cellStart.push_back(int(_cellBoxes.size()));
    _cellBoxes.insert(_cellBoxes.end(), cell.begin(), cell.end());
  }
  _cellStart.push_back(int(_cellBoxes.size()));
}

int BoxObstacleIndex::CellOf(float at, int axis) const {
  float cell = (at - _gridMin[axis]) * _cellInverse;
  int last = (axis == 0 ? _cellsX : _cellsZ) - 1;
  if (!(cell >= 0)) return 0;  // NaN too
  // Truncation is the floor here, and cheaper than calling it.
  return cell >= float(last) ? last : int(cell);
}

bool BoxObstacleIndex::GridCells(Vec3 reachMin, Vec3 reachMax, const int** begins, const int** ends,
                                 int& count) const {
  if (_cellsX == 0) return false;
  int x0 = CellOf(reachMin.x, 0), x1 = CellOf(reachMax.x, 0);
  int z0 = CellOf(reachMin.z, 2), z1 = CellOf(reachMax.z, 2);
  if ((x1 - x0 + 1) * (z1 - z0 + 1) > kGridMaxQueried) return false;
  count = 0;
  for (int z = z0; z <= z1; ++z) {
    for (int x = x0; x <= x1; ++x) {
      size_t cell = size_t(z * _cellsX + x);
      begins[count] = _cellBoxes.data() + _cellStart[cell];
      ends[count++] = _cellBoxes.data() + _cellStart[cell + 1];
    }
  }
  return true;
}

// The tree over _boxes[first, first + count): sorts that range in place, returns its node.
int BoxObstacleIndex::Build(int first, int count) const {
  auto& boxes = _boxes;
  int index = int(_nodes.size());
  _nodes.push_back({});
  Vec3 min(kNoHit), max(-kNoHit), low(kNoHit), high(-kNoHit);
  for (int i = first; i < first + count; ++i) {
    min = glm::min(min, boxes[size_t(i)].min);
    max = glm::max(max, boxes[size_t(i)].max);
    Vec3 middle = (boxes[size_t(i)].min + boxes[size_t(i)].max) * 0.5f;
    low = glm::min(low, middle);
    high = glm::max(high, middle);
  }
  _nodes[size_t(index)].min = min;
  _nodes[size_t(index)].max = max;
  if (count <= kLeafSize) {
    _nodes[size_t(index)].first = first;
    _nodes[size_t(index)].count = count;
    return index;
  }
  Vec3 extent = high - low;
  int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
  int half = count / 2;
  std::nth_element(boxes.begin() + first, boxes.begin() + first + half,
                   boxes.begin() + first + count, [axis](const Box& a, const Box& b) {
                     return a.min[axis] + a.max[axis] < b.min[axis] + b.max[axis];
                   });
  Build(first, half);  // the left child comes right after its parent
  int right = Build(first + half, count - half);
  _nodes[size_t(index)].first = right;
  _nodes[size_t(index)].count = 0;
  return index;
}

template <typename Visit>
void BoxObstacleIndex::Walk(Vec3 origin, Vec3 unit, float limit, Vec3 grow, Visit visit) const {
  RebuildIfChanged();
  Ray ray(origin, unit);
  // What the query can reach at all: short sweeps (a character's step) are culled by this
  // box alone, without a slab test.
  Vec3 end = origin + unit * limit;
  Vec3 reachMin = glm::min(origin, end) - grow, reachMax = glm::max(origin, end) + grow;
  auto reachable = [&](Vec3 min, Vec3 max) {
    return min.x <= reachMax.x && max.x >= reachMin.x && min.y <= reachMax.y &&
           max.y >= reachMin.y && min.z <= reachMax.z && max.z >= reachMin.z;
  };
  for (int i = 0; i < _wideCount; ++i) {
    const Box& box = _boxes[size_t(i)];
    if (reachable(box.min, box.max)) limit = visit(box, ray);
  }
  if (_nodes.empty()) return;
  const int* begins[kGridMaxQueried];
  const int* ends[kGridMaxQueried];
  int lists = 0;
  if (GridCells(reachMin, reachMax, begins, ends, lists)) {
    // The cells' lists merged in tree order, as a walk of the tree would visit the boxes:
    // ties then resolve the same way.
    for (;;) {
      int next = std::numeric_limits<int>::max();
      for (int k = 0; k < lists; ++k) {
        if (begins[k] != ends[k]) next = std::min(next, *begins[k]);
      }
      if (next == std::numeric_limits<int>::max()) return;
      for (int k = 0; k < lists; ++k) {
        if (begins[k] != ends[k] && *begins[k] == next) ++begins[k];
      }
      const Box& box = _boxes[size_t(next)];
      if (reachable(box.min, box.max)) limit = visit(box, ray);
    }
  }
  _stack.clear();
  _stack.push_back(0);
  while (!_stack.empty()) {
    int index = _stack.back();
    _stack.pop_back();
    const Node& node = _nodes[size_t(index)];
    if (!reachable(node.min, node.max)) continue;
    Span span = SlabSpan(ray, node.min - grow, node.max + grow);
    if (span.enter > span.leave || span.leave < 0 || span.enter > limit) continue;
    if (node.count == 0) {
      _stack.push_back(node.first);
      _stack.push_back(index + 1);
      continue;
    }
    for (int i = node.first; i < node.first + node.count; ++i) {
      const Box& box = _boxes[size_t(i)];
      if (reachable(box.min, box.max)) limit = visit(box, ray);
    }
  }
}

}  // namespace engine
