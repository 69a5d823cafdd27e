#include "game/levels/PlayLevelIndex.h"

#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"

namespace game {

engine::Ref<PlayLevelIndex> PlayLevelIndex::Current;

SKEETER_REGISTER(PlayLevelIndex) {
  t.Field("levelIndex", &PlayLevelIndex::levelIndex);
}

int PlayLevelIndex::ShownLevel() {
  if (auto* own = Current.Get()) return own->levelIndex + 1;
  return PreferenceManager::CurrentLeveldummy();
}

void PlayLevelIndex::Awake() {
  Current = this;
}

// At Start, after every Awake: the game manager reads the saved index in its own.
void PlayLevelIndex::Start() {
  if (auto* manager = GameManager::Instance.Get()) manager->CurrentLevel = levelIndex;
}

}  // namespace game
