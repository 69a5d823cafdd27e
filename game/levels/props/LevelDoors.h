#pragma once

#include <string>
#include <vector>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"
#include "game/levels/props/DoorOpenClose.h"

namespace game {

// The doorways one level opens.
struct LevelDoors {
  SKEETER_RECORD(LevelDoors)
  std::string levelNo;  // a label for the designers
  std::vector<engine::Ref<DoorOpenClose>> DoorsToOpen;
};

}  // namespace game
