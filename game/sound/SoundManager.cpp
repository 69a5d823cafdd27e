/*
 * Plays clips over three audio sources, gated by switches that Awake loads from the preferences.
 * The play methods check the switch, the clip and the channel before they touch a source, and log
 * only after starting it. The switch setters change the flag, the sources behind it and the saved
 * preference together, so that these agree. Both foreground channels share one switch and one
 * volume. The main-menu and SFX shorthands look up a clip in the sound set and pass it on, null or
 * not, to the general methods.
 */
#include "game/sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/haptics/HapticsSystem.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"

namespace game {

engine::Ref<SoundManager> SoundManager::instance;

SKEETER_REGISTER(SoundManager) {
  t.Field("Sounds", &SoundManager::Sounds);
  t.Method("PlayMainMenuMusic", &SoundManager::PlayMainMenuMusic);
  t.Method("StopMainMenuMusic", &SoundManager::StopMainMenuMusic);
  t.Method("PlayHaptic", &SoundManager::PlayHaptic);
  t.Method("Stop", &SoundManager::Stop);
  t.Method("Pause", &SoundManager::Pause);
  t.Method("Resume", &SoundManager::Resume);
  t.Method("PersistSetting", &SoundManager::PersistSetting);
}

void SoundManager::Awake() {
  // A later manager leaves before its channels are made, so its channel refs stay empty; the null
  // tests in the methods below cover that case.
  if (instance && instance.Get() != this) return;
  instance = this;
  GetWorld().MarkPersistent(&GetGameObject());
  _BGAudioSource = AddChannel("(AudioSource)BG");
  _FGAudioSource = AddChannel("(AudioSource)FG");
  _FGAudioSource1 = AddChannel("(AudioSource)FG1");
  _FGAudioSource1->loop = true;  // the sucking and filling sounds loop while they last
  _effectEnabled = _soundEnabled = PreferenceManager::IsSoundEnabled();
  _musicEnabled = PreferenceManager::IsMusicEnabled();
  _hapticEnabled = PreferenceManager::IsHapticEnabled();
  // The sources start in the state of the saved switches, as the setters would leave them.
  _BGAudioSource->SetEnabled(_musicEnabled);
  _FGAudioSource->SetEnabled(_effectEnabled);
  _FGAudioSource1->SetEnabled(_effectEnabled);
}

// Each channel on a child object of its own, so the three carry their names.
engine::AudioSource* SoundManager::AddChannel(const char* name) {
  engine::GameObject* holder = GetWorld().CreateObject(name, &GetTransform());
  auto* channel = holder->AddComponent<engine::AudioSource>();
  channel->playOnAwake = false;
  return channel;
}

void SoundManager::PlayEffect(engine::AudioClip* clip) {
  auto* fg = _FGAudioSource.Get();
  if (!_effectEnabled || !clip || !fg) return;
  // A one-shot leaves the channel's own clip as it was, so IsPlayingEffect does not recognise it,
  // while StopEffect does.
  fg->PlayOneShot(clip);
  LogSound("play", *clip, "FG");
}

void SoundManager::PlayEffect(engine::AudioClip* clip, bool status) {
  auto* fg = _FGAudioSource.Get();
  if (!_effectEnabled || !clip || !fg) return;
  fg->clip = clip;
  fg->loop = status;
  fg->Play();
  LogSound("play", *clip, "FG", {{"loop", status}});
}

void SoundManager::PlayVocal(engine::AudioClip* clip) {
  auto* fg = _FGAudioSource.Get();
  if (!_effectEnabled || !clip || !fg) return;
  fg->Stop();
  fg->clip = clip;
  fg->Play();
  LogSound("play", *clip, "FG", {{"vocal", true}});
}

void SoundManager::StopEffect(engine::AudioClip* clip) {
  auto* fg = _FGAudioSource.Get();
  // Without this test a late stop for a finished clip would cut off whatever the channel plays
  // now.
  if (!clip || !fg || !fg->IsPlaying(*clip)) return;
  fg->Stop();
  LogSound("stop", *clip, "FG");
}

void SoundManager::PlayEffect_2(engine::AudioClip* clip) {
  auto* fg1 = _FGAudioSource1.Get();
  if (!_effectEnabled || !clip || !fg1) return;
  fg1->clip = clip;
  // Awake set this channel to loop, so the clip repeats until StopEffect_2, another clip or the
  // effects switch ends it.
  fg1->Play();
  LogSound("play", *clip, "FG1", {{"loop", fg1->loop}});
}

void SoundManager::StopEffect_2(engine::AudioClip* clip) {
  auto* fg1 = _FGAudioSource1.Get();
  // Only the clip now on the channel can be stopped: if B has replaced A, a late stop for A leaves
  // B playing.
  if (!clip || !fg1 || fg1->clip.Get() != clip) return;
  fg1->Stop();
  LogSound("stop", *clip, "FG1");
}

bool SoundManager::IsPlayingEffect_2(const engine::AudioClip* clip) const {
  auto* fg1 = _FGAudioSource1.Get();
  // Both tests are needed, because the clip stays assigned to the channel after a stop.
  return clip && fg1 && fg1->clip.Get() == clip && fg1->IsPlaying();
}

void SoundManager::PlayBackgroundMusic(engine::AudioClip* clip, float volume) {
  auto* bg = _BGAudioSource.Get();
  // With music off the request is dropped and not remembered, so switching music on later does not
  // start this clip.
  if (!_musicEnabled || !clip || !bg) return;
  bg->clip = clip;
  bg->loop = true;
  bg->Play();
  SetMusicVolume(volume);
  LogSound("play", *clip, "BG", {{"loop", true}, {"volume", volume}});
}

void SoundManager::StopBackgroundMusic(engine::AudioClip* clip) {
  auto* bg = _BGAudioSource.Get();
  // The clip only has to be non-null: it is not compared with the one playing, so a stop ends
  // whatever the background channel holds.
  if (!_musicEnabled || !clip || !bg) return;
  bg->clip = clip;
  bg->loop = true;
  bg->Stop();
  LogSound("stop", *clip, "BG");
}

void SoundManager::SetMusicEnabled(bool enabled) {
  _musicEnabled = enabled;
  if (auto* bg = _BGAudioSource.Get()) bg->SetEnabled(enabled);
  PreferenceManager::SetIsMusicEnabled(enabled);
  RunLog(*this, "sound", "setting", {{"setting", "music"}, {"on", enabled}});
}

void SoundManager::SetEffectsEnabled(bool enabled) {
  _effectEnabled = enabled;
  if (auto* fg = _FGAudioSource.Get()) fg->SetEnabled(enabled);
  if (auto* fg1 = _FGAudioSource1.Get()) fg1->SetEnabled(enabled);
  PreferenceManager::SetIsSoundEnabled(enabled);
  RunLog(*this, "sound", "setting", {{"setting", "effects"}, {"on", enabled}});
}

void SoundManager::SetHapticsEnabled(bool enabled) {
  _hapticEnabled = enabled;
  PreferenceManager::SetIsHapticEnabled(enabled);
  RunLog(*this, "sound", "setting", {{"setting", "haptics"}, {"on", enabled}});
}

void SoundManager::SetEffectsVolume(float volume) {
  _effectsVolume = std::max(0.0f, volume);
  // The field keeps the value asked for, floored at 0, and the sources get it capped at 1: 1.5 is
  // stored as 1.5 and heard as 1, while -0.2 becomes 0 in both.
  float heard = std::min(_effectsVolume, 1.0f);
  if (auto* fg = _FGAudioSource.Get()) fg->SetVolume(heard);
  if (auto* fg1 = _FGAudioSource1.Get()) fg1->SetVolume(heard);
}

void SoundManager::SetMusicVolume(float volume) {
  _musicVolume = std::max(0.0f, volume);
  if (auto* bg = _BGAudioSource.Get()) bg->SetVolume(std::min(_musicVolume, 1.0f));
}

// Stop and Pause do the same: they turn the effects switch off and save that, so effects stay off
// until Resume or SetEffectsEnabled(true). Music is not touched.
void SoundManager::Stop() {
  SetEffectsEnabled(false);
}
void SoundManager::Pause() {
  SetEffectsEnabled(false);
}
void SoundManager::Resume() {
  SetEffectsEnabled(true);
}

bool SoundManager::IsEffectsPlaying() const {
  auto* fg = _FGAudioSource.Get();
  // Covers the first foreground channel only; a loop on the second one does not count.
  return fg && fg->IsPlaying();
}

bool SoundManager::IsPlayingEffect(const engine::AudioClip* clip) const {
  auto* fg = _FGAudioSource.Get();
  return clip && fg && fg->IsPlaying() && fg->clip.Get() == clip;
}

void SoundManager::PersistSetting() {
  PreferenceManager::SetString(PreferenceKeys::SoundsSetting, _soundEnabled ? "True" : "False");
}

void SoundManager::PlayHaptic(int ImpactLvl) {
  // The main menu may have switched haptics through the preferences directly.
  _hapticEnabled = PreferenceManager::IsHapticEnabled();
  if (!_hapticEnabled) return;
  auto impact = ImpactLvl == 0   ? engine::HapticImpact::Light
                : ImpactLvl == 2 ? engine::HapticImpact::Heavy
                                 : engine::HapticImpact::Medium;
  RunLog(*this, "haptic", "impact", {{"level", ImpactLvl}, {"preset", static_cast<int>(impact)}});
  GetWorld().GetSystem<engine::HapticsSystem>().Impact(impact);
}

void SoundManager::PlayMainMenuMusic(float volume) {
  // Without a sound set the clip is null, and PlayBackgroundMusic returns before it changes the
  // clip or the volume.
  PlayBackgroundMusic(Sounds ? Sounds->BG_MainMenu.Get() : nullptr, volume);
}

void SoundManager::StopMainMenuMusic() {
  StopBackgroundMusic(Sounds ? Sounds->BG_MainMenu.Get() : nullptr);
}

// Each effect needs its own case here. A value without one, or a missing sound set, gives null,
// which PlayEffect ignores. SFX_Money is an array, of which the first variant is used.
engine::AudioClip* SoundManager::ClipOf(SFX effect) const {
  if (!Sounds) return nullptr;
  switch (effect) {
    case SFX::SFX_Money:
      return SoundsSO::At(Sounds->SFX_Money, 0);
    case SFX::SFX_OptionalObjectiveCompleted:
      return Sounds->SFX_OptionalObjectiveCompleted.Get();
  }
  return nullptr;
}

void SoundManager::PlaySFX(SFX effect) {
  PlayEffect(ClipOf(effect));
}

void SoundManager::LogSound(std::string_view name, const engine::AudioClip& clip,
                            std::string_view channel, nlohmann::json extra) {
  // Added to the caller's extras, so a looping effect on the second channel logs loop, clip and
  // channel in one line. Callers must not use these two keys, as they would be overwritten.
  extra["clip"] = clip.AssetPath();
  extra["channel"] = channel;
  RunLog(*this, "sound", name, std::move(extra));
}

}  // namespace game
