#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// Where the mosquito is: inside a safe area (slow, out of the humans' reach) or outside.
enum class MosquitoArea : int { SafeArea = 0, Outside = 1 };
SKEETER_ENUM(MosquitoArea, SafeArea, Outside)

}  // namespace game
