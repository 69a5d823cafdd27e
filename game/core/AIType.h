#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// Which member of the family a human is.
enum class AIType { Husband = 0, Wife = 1, Child = 2 };
SKEETER_ENUM(AIType, Husband, Wife, Child)

}  // namespace game
