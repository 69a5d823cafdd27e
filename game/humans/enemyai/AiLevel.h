#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// How hard an EnemyAi human is meant to be; carried in its data, nothing reads it yet.
enum class AiLevel { Easy = 0, Medium = 1, Hard = 2 };
SKEETER_ENUM(AiLevel, Easy, Medium, Hard)

}  // namespace game
