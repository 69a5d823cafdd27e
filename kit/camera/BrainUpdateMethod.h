#pragma once

#include "engine/core/EnumInfo.h"

namespace kit {

// When the camera brain moves the camera: in each physics step (for targets moved by
// physics) or after every frame's late update (for targets carried by animated objects).
enum class BrainUpdateMethod { FixedUpdate, LateUpdate };
SKEETER_ENUM(BrainUpdateMethod, FixedUpdate, LateUpdate)

}  // namespace kit
