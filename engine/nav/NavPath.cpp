/*
 * Gives each path status a lower-case name and sums the distances between a path's corners.
 */
#include "engine/nav/NavPath.h"

namespace engine {

std::string_view NavPathStatusName(NavPathStatus status) {
  switch (status) {
    case NavPathStatus::Complete:
      return "complete";
    case NavPathStatus::Partial:
      return "partial";
    case NavPathStatus::Invalid:
      return "invalid";
  }
  return "unknown";
}

float NavPath::Length() const {
  float length = 0.0f;
  // Starting at 1 gives zero length for no corners or one.
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

}  // namespace engine
