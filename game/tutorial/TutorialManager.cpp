#include "game/tutorial/TutorialManager.h"

namespace game {

SKEETER_REGISTER(TutorialManager) {}

}  // namespace game
