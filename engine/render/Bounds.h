#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box: its centre and half its size on each axis.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};

  static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  Vec3 Size() const { return extents * 2.0f; }
  bool Contains(Vec3 p) const {
    return glm::all(glm::greaterThanEqual(p, Min())) && glm::all(glm::lessThanEqual(p, Max()));
  }
  void Encapsulate(Vec3 p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
