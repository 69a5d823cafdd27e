#pragma once

#include <cstddef>

#include "game/sound/SoundsSO.h"

namespace game {

// The level props' sounds, from the sound manager's set; with no manager or clip, silence.
struct PropSounds {
  static void Play(SoundsSO::Clip SoundsSO::*clip);
  static void Stop(SoundsSO::Clip SoundsSO::*clip);
  static void Play(SoundsSO::Clips SoundsSO::*clips, size_t index);
  static void Click() { Play(&SoundsSO::SFX_Click, 0); }
  static void Haptic(int level);
};

}  // namespace game
