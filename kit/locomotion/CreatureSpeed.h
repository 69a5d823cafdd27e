#pragma once

#include <string>

#include "engine/core/Field.h"

namespace kit {

// One speed of a speed set: how fast the creature moves and turns.
struct CreatureSpeed {
  SKEETER_RECORD(CreatureSpeed)

  std::string name;
  float position = 1.0f;    // metres per second
  float rotation = 360.0f;  // degrees per second of turning towards the direction of travel
};

}  // namespace kit
