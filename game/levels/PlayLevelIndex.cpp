#include "game/levels/PlayLevelIndex.h"

#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"

namespace game {

engine::Ref<PlayLevelIndex> PlayLevelIndex::Current;

SKEETER_REGISTER(PlayLevelIndex) {
  t.Field("levelIndex", &PlayLevelIndex::levelIndex);
}

int PlayLevelIndex::ShownLevel() {
  // On the game manager's object it outlives its scene; in the next one it no longer applies.
  auto* own = Current.Get();
  if (own && own->_scene == own->GetWorld().ActiveScene()) return own->levelIndex + 1;
  return PreferenceManager::CurrentLeveldummy();
}

void PlayLevelIndex::Awake() {
  Current = this;
  _scene = GetWorld().ActiveScene();
}

// At Start, after every Awake: the game manager reads the saved index in its own.
void PlayLevelIndex::Start() {
  if (auto* manager = GameManager::Instance.Get()) manager->CurrentLevel = levelIndex;
}

}  // namespace game
