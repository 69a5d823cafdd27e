#include "app/platform/FocusPause.h"

#include "app/input/InputMapper.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/ui/panels/UiManager.h"

namespace app {

void FocusPause::Apply(bool focused) {
  if (!_enabled || focused != _paused) return;
  auto& audio = _world.GetSystem<engine::AudioSystem>();
  _paused = !focused;
  if (_paused) {
    // In a level the pause panel comes up first, so the game stays paused on return.
    if (auto* panels = game::UiManager::instance.Get()) panels->PauseOnFocusLoss();
    _savedTimeScale = _world.GetTime().TimeScale();
    _world.GetTime().SetTimeScale(0);
    _input.ReleaseAll();
    audio.Backend().SetListenerPaused(true);
    audio.Backend().SetMasterVolume(0);
  } else {
    _world.GetTime().SetTimeScale(_savedTimeScale);
    audio.Backend().SetListenerPaused(audio.IsPaused());
    audio.Backend().SetMasterVolume(audio.Volume());
  }
}

}  // namespace app
