#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// The reward of a rewarded ad; its name is the placement of the ad's analytics events.
enum class RewardedTypes { None = 0, DoubleReward = 1, Revive = 2, ClaimSkin = 3 };
SKEETER_ENUM(RewardedTypes, None, DoubleReward, Revive, ClaimSkin)

}  // namespace game
