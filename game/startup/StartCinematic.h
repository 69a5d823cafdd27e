#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/cutscene/CutscenePlayer.h"

namespace game {

// The intro cut-scene: when it has played (or the player skips it), the level starts and the
// intro goes away.
class StartCinematic : public engine::Component {
  SKEETER_TYPE(StartCinematic, engine::Component)

 public:
  engine::Ref<engine::CutscenePlayer> playableDirector;

  // Waits out the cut-scene, starts the level and removes the intro.
  engine::Routine ExitStartScene();

 protected:
  void Start() override;

 private:
  void OnSkipped(engine::CutscenePlayer& player);
};

}  // namespace game
