#pragma once

#include <string>
#include <vector>

#include "engine/core/Field.h"
#include "kit/locomotion/CreatureSpeed.h"

namespace kit {

// A named list of speeds. The controller uses speed 0 of its current set, and speed 1 (when
// the set has one) while sprint is held and allowed.
struct SpeedSet {
  SKEETER_RECORD(SpeedSet)

  std::string name;
  std::vector<CreatureSpeed> speeds;
};

}  // namespace kit
