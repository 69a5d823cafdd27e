/*
 * Links the cut-scene player's skip and stop events to the run log. Awake finds the player on the
 * same object and subscribes to it; OnEnable then silences the menu music and logs the start.
 */
#include "game/startup/EndCinematic.h"

#include "engine/core/GameObject.h"
#include "engine/cutscene/CutscenePlayer.h"
#include "game/sound/SoundManager.h"
#include "game/startup/CutsceneLog.h"

namespace game {

SKEETER_REGISTER(EndCinematic) {}

void EndCinematic::Awake() {
  _player = GetComponent<engine::CutscenePlayer>();
  if (auto* player = _player.Get()) {
    player->onSkipped.Add(this, &EndCinematic::OnSkipped);
    player->onStopped.Add(this, &EndCinematic::OnStopped);
  }
}

void EndCinematic::OnEnable() {
  if (auto* sound = SoundManager::instance.Get()) sound->StopMainMenuMusic();
  // Also logged without a player, with this object's name and length 0.
  LogCutscene(*this, "started", _player.Get(), "end");
}

void EndCinematic::OnSkipped(engine::CutscenePlayer& player) {
  LogCutscene(*this, "skipped", &player, "end");
}

void EndCinematic::OnStopped(engine::CutscenePlayer& player) {
  LogCutscene(*this, "ended", &player, "end");
}

}  // namespace game
