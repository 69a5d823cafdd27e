#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CutscenePlayer;
}

namespace game {

// A task level's end cut-scene (next to its CutscenePlayer): the menu music stops when it
// plays, and the run log hears when it starts, is skipped and ends.
class EndCinematic : public engine::Component {
  SKEETER_TYPE(EndCinematic, engine::Component)

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnSkipped(engine::CutscenePlayer& player);
  void OnStopped(engine::CutscenePlayer& player);

  engine::Ref<engine::CutscenePlayer> _player;
};

}  // namespace game
