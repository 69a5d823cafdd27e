#pragma once

#include <SDL.h>

#include <vector>

#include "engine/haptics/HapticsBackend.h"

namespace app {

class GameControllers;

// Shakes the game controllers that can rumble; where none can, the SDL haptic devices that
// support rumble (opened once, at start). Nothing happens where no device exists.
class SdlHapticsBackend : public engine::HapticsBackend {
 public:
  explicit SdlHapticsBackend(const GameControllers& pads);
  ~SdlHapticsBackend() override;
  SdlHapticsBackend(const SdlHapticsBackend&) = delete;
  SdlHapticsBackend& operator=(const SdlHapticsBackend&) = delete;

  void Play(const engine::HapticPulse& pulse) override;

 private:
  const GameControllers& _pads;
  std::vector<SDL_Haptic*> _devices;
};

}  // namespace app
