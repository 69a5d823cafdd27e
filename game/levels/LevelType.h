#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// Which flow a level runs: handed to the tutorial, required objectives one after another, or
// tasks at marked objects one after another.
enum class LevelType { Tutorial = 0, Sequence = 1, Task = 2 };
SKEETER_ENUM(LevelType, Tutorial, Sequence, Task)

}  // namespace game
