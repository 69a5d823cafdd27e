#include "game/levels/PlayLevelIndex.h"

#include "game/core/GameManager.h"

namespace game {

SKEETER_REGISTER(PlayLevelIndex) {
  t.Field("levelIndex", &PlayLevelIndex::levelIndex);
}

// At Start, after every Awake: the game manager reads the saved index in its own.
void PlayLevelIndex::Start() {
  if (auto* manager = GameManager::Instance.Get()) manager->CurrentLevel = levelIndex;
}

}  // namespace game
