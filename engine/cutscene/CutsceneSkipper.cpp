/*
 * Watches the input while a cut-scene plays and skips it when the chosen button is tapped or
 * pressed in this frame.
 */
#include "engine/cutscene/CutsceneSkipper.h"

#include "engine/core/World.h"

namespace engine {

SKEETER_REGISTER(CutsceneSkipper) {
  t.Field("player", &CutsceneSkipper::player).Field("button", &CutsceneSkipper::button);
}

void CutsceneSkipper::Awake() {
  if (!player) player = GetComponent<CutscenePlayer>();
}

void CutsceneSkipper::Update() {
  CutscenePlayer* p = player.Get();
  // A paused cut-scene is not skipped by input.
  if (!p || !p->IsPlaying()) return;
  const InputSystem& input = GetWorld().GetSystem<InputSystem>();
  if (input.Tap(button) || input.ButtonPressedThisFrame(button)) p->Skip();
}

}  // namespace engine
