/*
 * Plays and stops the props' effects through the sound manager, which is looked up anew on each
 * call. Callers name a slot of SoundsSO by member pointer, so the set in use at that moment
 * decides which clip is heard. Haptics need only the manager, not the set.
 */
#include "game/levels/props/PropSounds.h"

#include "game/sound/SoundManager.h"

namespace game {

namespace {
// Gives the manager back through the parameter. A non-null set implies a non-null manager, which
// is why callers test only the set.
const SoundsSO* Set(SoundManager*& sound) {
  sound = SoundManager::instance.Get();
  return sound ? sound->Sounds.Get() : nullptr;
}
}  // namespace

void PropSounds::Play(SoundsSO::Clip SoundsSO::*clip) {
  SoundManager* sound = nullptr;
  if (const SoundsSO* set = Set(sound)) sound->PlayEffect((set->*clip).Get());
}

void PropSounds::Stop(SoundsSO::Clip SoundsSO::*clip) {
  SoundManager* sound = nullptr;
  if (const SoundsSO* set = Set(sound)) sound->StopEffect((set->*clip).Get());
}

void PropSounds::Play(SoundsSO::Clips SoundsSO::*clips, size_t index) {
  SoundManager* sound = nullptr;
  if (const SoundsSO* set = Set(sound)) sound->PlayEffect(SoundsSO::At(set->*clips, index));
}

void PropSounds::Haptic(int level) {
  if (auto* sound = SoundManager::instance.Get()) sound->PlayHaptic(level);
}

}  // namespace game
