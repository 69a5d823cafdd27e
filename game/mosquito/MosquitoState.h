#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// What the mosquito is doing, as humans and hazards see it: sucking covers settling on a
// human, drinking, leaving and the two seconds after it, when it cannot be seen or hurt.
enum class MosquitoState : int { DoingOtherStuff = 0, SuckingBlood = 1 };
SKEETER_ENUM(MosquitoState, DoingOtherStuff, SuckingBlood)

}  // namespace game
