#include "game/core/Utilities.h"

namespace game {

SKEETER_REGISTER(Utilities) {}

}  // namespace game
