#include "game/core/IFollowCamera.h"

namespace game {

SKEETER_REGISTER(IFollowCamera) {}

}  // namespace game
