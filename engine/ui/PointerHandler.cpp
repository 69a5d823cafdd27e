/*
 * Registers the handler type itself, which has no fields.
 */
#include "engine/ui/PointerHandler.h"

namespace engine {

SKEETER_REGISTER(PointerHandler) {}

}  // namespace engine
