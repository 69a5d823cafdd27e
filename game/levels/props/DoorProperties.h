#pragma once

#include "engine/core/Field.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

// One leaf of a doorway with its open and closed local rotations (degrees about x, y, z).
struct DoorProperties {
  SKEETER_RECORD(DoorProperties)
  engine::Ref<engine::Transform> doorObject;
  engine::Vec3 DoorOpenRot{0};
  engine::Vec3 DoorCloseRot{0};
};

}  // namespace game
