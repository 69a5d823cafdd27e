#pragma once

#include "engine/core/Math.h"

namespace game {

// What one ray of the view mesh found: where it stopped, how far that is, and whether an
// obstacle stopped it (else it ran its full length).
struct ViewCastInfo {
  bool hit = false;
  engine::Vec3 point{0.0f};
  float dst = 0;
  float angle = 0;  // degrees from the forward direction
};

}  // namespace game
