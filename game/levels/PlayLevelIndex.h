#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// For scenes made to try one level: plays it at this level index (weapons, sight and the
// other rules that go by the index) without touching the player's saved progress. The HUD
// shows it as "Level <index + 1>", the number a saved level at that index is shown by.
class PlayLevelIndex : public engine::Component {
  SKEETER_TYPE(PlayLevelIndex, engine::Component)

 public:
  static engine::Ref<PlayLevelIndex> Current;

  int levelIndex = 0;

  // The level number the player is shown: the scene's own while one plays a level index,
  // else (also in the scenes after it) the saved one.
  static int ShownLevel();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::SceneId _scene = 0;  // the scene it plays in
};

}  // namespace game
