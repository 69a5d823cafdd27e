/*
 * Registers the component type with no fields or methods.
 */
#include "game/tutorial/BugTrigger_Tutorial.h"

namespace game {

SKEETER_REGISTER(BugTrigger_Tutorial) {}

}  // namespace game
