#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Complete: reaches the goal. Partial: ends at the reachable point closest to it.
// Invalid: no path at all (start or goal not near the mesh, or nothing to search).
enum class NavPathStatus { Complete, Partial, Invalid };

std::string_view NavPathStatusName(NavPathStatus status);

// A path as the corners to walk through, first the start and last the end point.
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;

  float Length() const;
};

}  // namespace engine
