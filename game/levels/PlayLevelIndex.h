#pragma once

#include "engine/core/Component.h"

namespace game {

// For scenes made to try one level: plays it at this level index (weapons, sight and the
// other rules that go by the index) without touching the player's saved progress.
class PlayLevelIndex : public engine::Component {
  SKEETER_TYPE(PlayLevelIndex, engine::Component)

 public:
  int levelIndex = 0;

 protected:
  void Start() override;
};

}  // namespace game
