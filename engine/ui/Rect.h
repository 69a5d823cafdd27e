#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect {
  Vec2 min{0};
  Vec2 size{0};

  static Rect FromMinMax(Vec2 lo, Vec2 hi) { return {lo, hi - lo}; }
  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  // Edges included.
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
