#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// Where a skin card stands, derived from the saved values each time; the value also indexes
// the skins panel's three state buttons (buy, equip, equipped marker).
enum class SkinPurchseState { None = 0, Purchased = 1, Equipped = 2 };
SKEETER_ENUM(SkinPurchseState, None, Purchased, Equipped)

}  // namespace game
