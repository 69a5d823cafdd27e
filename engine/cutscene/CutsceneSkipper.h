#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/cutscene/CutscenePlayer.h"
#include "engine/input/InputSystem.h"

namespace engine {

// Skips a playing cut-scene when the player presses something: by default any key, mouse
// button, pad button or touch (the input system's `kAnyButton` tap). Without a player of
// its own it skips the one on its object.
class CutsceneSkipper : public Component {
  SKEETER_TYPE(CutsceneSkipper, Component)

 public:
  Ref<CutscenePlayer> player;
  std::string button = InputSystem::kAnyButton;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace engine
