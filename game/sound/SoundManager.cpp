#include "game/sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace game {

engine::Ref<SoundManager> SoundManager::instance;

SKEETER_REGISTER(SoundManager) {
  t.Field("BG_MainMenu", &SoundManager::BG_MainMenu);
  t.Field("SFX_Money", &SoundManager::SFX_Money);
  t.Field("SFX_OptionalObjectiveCompleted", &SoundManager::SFX_OptionalObjectiveCompleted);
  t.Method("PlayMainMenuMusic", &SoundManager::PlayMainMenuMusic);
  t.Method("StopMainMenuMusic", &SoundManager::StopMainMenuMusic);
  t.Method("PlayHaptic", &SoundManager::PlayHaptic);
}

void SoundManager::Awake() {
  if (instance && instance.Get() != this) return;
  instance = this;
  GetWorld().MarkPersistent(&GetGameObject());
  auto* bg = GetGameObject().AddComponent<engine::AudioSource>();
  bg->playOnAwake = false;
  bg->loop = true;
  _BGAudioSource = bg;
  auto* fg = GetGameObject().AddComponent<engine::AudioSource>();
  fg->playOnAwake = false;
  _FGAudioSource = fg;
}

void SoundManager::PlayMainMenuMusic(float volume) {
  _musicPlaying = true;
  _musicVolume = volume;
  auto* bg = _BGAudioSource.Get();
  if (!bg || !BG_MainMenu) return;
  bg->clip = BG_MainMenu;
  bg->loop = true;
  bg->Play();
  bg->SetVolume(volume);
}

void SoundManager::StopMainMenuMusic() {
  _musicPlaying = false;
  if (auto* bg = _BGAudioSource.Get()) bg->Stop();
}

engine::AudioClip* SoundManager::ClipOf(SFX effect) const {
  switch (effect) {
    case SFX::SFX_Money:
      return SFX_Money.empty() ? nullptr : SFX_Money.front().Get();
    case SFX::SFX_OptionalObjectiveCompleted:
      return SFX_OptionalObjectiveCompleted.Get();
  }
  return nullptr;
}

void SoundManager::PlaySFX(SFX effect) {
  _played.push_back(effect);
  auto* fg = _FGAudioSource.Get();
  if (auto* clip = ClipOf(effect); fg && clip) fg->PlayOneShot(clip);
}

void SoundManager::PlayHaptic(int /*ImpactLvl*/) {
  // The haptics library comes with the full sound manager; the request is counted meanwhile.
  ++_haptics;
}

}  // namespace game
