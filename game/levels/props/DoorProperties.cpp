/*
 * Describes the fields of one door leaf by name: its transform and the two rotations DoorOpenClose
 * chooses between.
 */
#include "game/levels/props/DoorProperties.h"

#include "engine/core/Transform.h"

namespace game {

SKEETER_DESCRIBE_RECORD(DoorProperties) {
  r.Field("doorObject", &DoorProperties::doorObject);
  r.Field("DoorOpenRot", &DoorProperties::DoorOpenRot);
  r.Field("DoorCloseRot", &DoorProperties::DoorCloseRot);
}

}  // namespace game
