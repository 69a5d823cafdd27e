#include "game/core/ILocomotion.h"

namespace game {

SKEETER_REGISTER(ILocomotion) {}

}  // namespace game
