#include "game/sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/haptics/HapticsSystem.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"

namespace game {

engine::Ref<SoundManager> SoundManager::instance;

SKEETER_REGISTER(SoundManager) {
  t.Field("Sounds", &SoundManager::Sounds);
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
  auto* fg1 = GetGameObject().AddComponent<engine::AudioSource>();
  fg1->playOnAwake = false;
  _FGAudioSource1 = fg1;
  _effectEnabled = PreferenceManager::IsSoundEnabled();
  _hapticEnabled = PreferenceManager::IsHapticEnabled();
}

void SoundManager::PlayMainMenuMusic(float volume) {
  RunLog(*this, "sound", "music", {{"volume", volume}});
  auto* bg = _BGAudioSource.Get();
  if (!bg || !BG_MainMenu) return;
  bg->clip = BG_MainMenu;
  bg->loop = true;
  bg->Play();
  bg->SetVolume(volume);
}

void SoundManager::StopMainMenuMusic() {
  RunLog(*this, "sound", "musicStop");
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
  RunLog(*this, "sound", "play", {{"effect", EnumName(effect)}, {"channel", "FG"}});
  auto* fg = _FGAudioSource.Get();
  if (auto* clip = ClipOf(effect); fg && clip) fg->PlayOneShot(clip);
}

void SoundManager::PlayHaptic(int ImpactLvl) {
  if (!_hapticEnabled) return;
  RunLog(*this, "haptic", "impact", {{"level", ImpactLvl}});
  auto impact = ImpactLvl == 0   ? engine::HapticImpact::Light
                : ImpactLvl == 2 ? engine::HapticImpact::Heavy
                                 : engine::HapticImpact::Medium;
  GetWorld().GetSystem<engine::HapticsSystem>().Impact(impact);
}

void SoundManager::PlayEffect(engine::AudioClip* clip) {
  auto* fg = _FGAudioSource.Get();
  if (!_effectEnabled || !clip || !fg) return;
  fg->PlayOneShot(clip);
  LogSound("play", clip, "FG");
}

void SoundManager::StopEffect(engine::AudioClip* clip) {
  auto* fg = _FGAudioSource.Get();
  if (!clip || !fg || !fg->IsPlaying(*clip)) return;
  fg->Stop();
  LogSound("stop", clip, "FG");
}

void SoundManager::PlayEffect_2(engine::AudioClip* clip) {
  auto* fg1 = _FGAudioSource1.Get();
  if (!_effectEnabled || !clip || !fg1) return;
  fg1->clip = clip;
  fg1->Play();
  LogSound("play", clip, "FG1");
}

void SoundManager::StopEffect_2(engine::AudioClip* clip) {
  auto* fg1 = _FGAudioSource1.Get();
  if (!clip || !fg1 || fg1->clip.Get() != clip) return;
  fg1->Stop();
  LogSound("stop", clip, "FG1");
}

bool SoundManager::IsPlayingEffect_2(const engine::AudioClip* clip) const {
  auto* fg1 = _FGAudioSource1.Get();
  return clip && fg1 && fg1->clip.Get() == clip && fg1->IsPlaying();
}

void SoundManager::LogSound(std::string_view name, const engine::AudioClip* clip,
                            std::string_view channel) {
  RunLog(*this, "sound", name, {{"clip", clip->AssetPath()}, {"channel", channel}});
}

}  // namespace game
