#pragma once

#include "engine/core/EnumInfo.h"

namespace game {

// The two looks of a shop button. Declared with the shop for the designers; the shop's code
// switches its buttons through their interactable flag instead.
enum class ButtonStates { Active = 0, DeActive = 1 };
SKEETER_ENUM(ButtonStates, Active, DeActive)

}  // namespace game
