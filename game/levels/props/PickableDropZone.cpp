/*
 * Registers a pure marker component, which has no fields or methods to list.
 */
#include "game/levels/props/PickableDropZone.h"

namespace game {

SKEETER_REGISTER(PickableDropZone) {}

}  // namespace game
