#pragma once

#include <cstddef>

#include "game/sound/SoundManager.h"
#include "game/sound/SoundsSO.h"

namespace game {

// Plays one clip of the sound manager's set on the effects channel; nothing when the manager,
// its set or the clip is missing.
inline void PlaySoundSetClip(SoundsSO::Clip SoundsSO::*clip) {
  SoundManager* sound = SoundManager::instance.Get();
  SoundsSO* set = sound ? sound->Sounds.Get() : nullptr;
  if (set) sound->PlayEffect((set->*clip).Get());
}

// The same for a clip of an array, by index.
inline void PlaySoundSetClip(SoundsSO::Clips SoundsSO::*clips, size_t index) {
  SoundManager* sound = SoundManager::instance.Get();
  SoundsSO* set = sound ? sound->Sounds.Get() : nullptr;
  if (set) sound->PlayEffect(SoundsSO::At(set->*clips, index));
}

}  // namespace game
