#include "game/startup/EndCinematic.h"

#include "game/sound/SoundManager.h"

namespace game {

SKEETER_REGISTER(EndCinematic) {}

void EndCinematic::OnEnable() {
  if (auto* sound = SoundManager::instance.Get()) sound->StopMainMenuMusic();
}

}  // namespace game
