#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// The sound effects the game asks the sound manager for.
enum class SFX { SFX_Money = 0, SFX_OptionalObjectiveCompleted = 1 };
SKEETER_ENUM(SFX, SFX_Money, SFX_OptionalObjectiveCompleted)

}  // namespace game
