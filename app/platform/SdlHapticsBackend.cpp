/*
 * Gathers the haptic devices that accept rumble at construction, then offers each pulse to the
 * open controllers and falls back to those devices when no controller took it. The destructor
 * closes what the constructor kept.
 */
#include "app/platform/SdlHapticsBackend.h"

#include <algorithm>

#include "app/input/GameControllers.h"

namespace app {

SdlHapticsBackend::SdlHapticsBackend(const GameControllers& pads) : _pads(pads) {
  if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) return;
  for (int i = 0, n = SDL_NumHaptics(); i < n; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      _devices.push_back(h);
    } else {
      SDL_HapticClose(h);
    }
  }
}

SdlHapticsBackend::~SdlHapticsBackend() {
  for (SDL_Haptic* h : _devices) SDL_HapticClose(h);
}

void SdlHapticsBackend::Play(const engine::HapticPulse& pulse) {
  float strength = std::clamp(pulse.strength, 0.0f, 1.0f);
  auto amplitude = static_cast<Uint16>(strength * 0xFFFF);
  // A negative duration becomes 0 here; cast unclamped, -1 would wrap to about 49 days of rumble.
  auto ms = static_cast<Uint32>(std::max(0, pulse.milliseconds));
  bool rumbled = false;
  for (SDL_GameController* c : _pads.Open()) {
    rumbled |= SDL_GameControllerRumble(c, amplitude, amplitude, ms) == 0;
  }
  if (rumbled) return;  // a controller's haptic device would shake it twice
  for (SDL_Haptic* h : _devices) SDL_HapticRumblePlay(h, strength, ms);
}

}  // namespace app
