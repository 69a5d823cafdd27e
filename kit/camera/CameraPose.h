/*
 * Carries a position and a rotation together, by default the origin, unrotated.
 */
#pragma once

#include "engine/core/Math.h"

namespace kit {

struct CameraPose {
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1, 0, 0, 0};
};

}  // namespace kit
