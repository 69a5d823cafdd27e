/*
 * Drives one main voice and a list of one-shot voices on the AudioSystem's backend. Play and
 * PlayOneShot both go through Start, which loads the samples if needed and hands the backend the
 * current settings. Update first drops voices that have ended, then sends changed fields to the
 * rest. The _sent values remember what was last sent, and _paused applies to the main voice and
 * the one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

SKEETER_REGISTER(AudioSource) {
  t.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

float AudioSource::Volume() const {
  return std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  SyncSettings();
}

AudioBackend& AudioSource::Backend() const {
  return GetWorld().GetSystem<AudioSystem>().Backend();
}

// Mute gives volume 0 rather than stopping the voice, so its position moves on. The product is
// clamped too: volume 0.5 at scale 1.5 gives 0.75, but volume 1 at scale 1.5 gives 1.
float AudioSource::VoiceVolume(float scale) const {
  return mute ? 0.0f : std::clamp(Volume() * scale, 0.0f, 1.0f);
}

VoiceId AudioSource::Start(AudioClip& sound, float scale, bool loops) {
  // Must come before HasSound: a clip that names a WAV file may have no samples until it is
  // prepared.
  GetWorld().GetSystem<AudioSystem>().Prepare(sound);
  if (!sound.HasSound()) {
    GetWorld().GetSystem<AudioSystem>().ReportSilentClip(sound);
    return kNoVoice;
  }
  VoiceSettings settings{VoiceVolume(scale), pitch, loops, ignoreListenerPause};
  VoiceId voice = Backend().Play(sound, settings);
  // A one-shot started while the source is paused is held at once and waits with the others for
  // UnPause or Play.
  if (voice != kNoVoice && _paused) Backend().SetPaused(voice, true);
  return voice;
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;
  if (_voice != kNoVoice) Backend().Stop(_voice);
  _voice = kNoVoice;
  // Remembered apart from `clip`, which can be reassigned while the old sound is still playing;
  // IsPlaying(sound) compares against this one.
  _voiceClip = clip;
  _paused = false;
  // Play ends the pause for the whole source. One-shots left held here would stay so, since
  // UnPause returns early once _paused is false.
  for (const OneShot& s : _oneShots) Backend().SetPaused(s.voice, false);
  if (AudioClip* sound = clip.Get()) _voice = Start(*sound, 1, loop);
  _sentVolume = VoiceVolume(1);
  _sentPitch = pitch;
  _sentLoop = loop;
}

void AudioSource::Stop() {
  if (_voice != kNoVoice) Backend().Stop(_voice);
  for (const OneShot& s : _oneShots) Backend().Stop(s.voice);
  _voice = kNoVoice;
  _voiceClip = nullptr;
  _oneShots.clear();
  _paused = false;
}

void AudioSource::Pause() {
  if (_paused) return;
  _paused = true;
  if (_voice != kNoVoice) Backend().SetPaused(_voice, true);
  for (const OneShot& s : _oneShots) Backend().SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
  if (!_paused) return;
  _paused = false;
  if (_voice != kNoVoice) Backend().SetPaused(_voice, false);
  for (const OneShot& s : _oneShots) Backend().SetPaused(s.voice, false);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !IsActiveAndEnabled()) return;
  Prune();
  VoiceId voice = Start(*oneShot, volumeScale, false);
  if (voice != kNoVoice) _oneShots.push_back({voice, oneShot, volumeScale});
}

bool AudioSource::Sounding(VoiceId voice) const {
  return voice != kNoVoice && Backend().State(voice) == VoiceState::Playing;
}

bool AudioSource::IsPlaying() const {
  if (Sounding(_voice)) return true;
  return std::any_of(_oneShots.begin(), _oneShots.end(),
                     [this](const OneShot& s) { return Sounding(s.voice); });
}

bool AudioSource::IsPlaying(const AudioClip& sound) const {
  if (_voiceClip.Get() == &sound && Sounding(_voice)) return true;
  return std::any_of(_oneShots.begin(), _oneShots.end(),
                     [&](const OneShot& s) { return s.clip.Get() == &sound && Sounding(s.voice); });
}

double AudioSource::GetTime() const {
  return _voice != kNoVoice ? Backend().Position(_voice) : 0.0;
}

void AudioSource::SetTime(double seconds) {
  if (_voice != kNoVoice) Backend().Seek(_voice, seconds);
}

void AudioSource::Prune() {
  std::erase_if(_oneShots, [this](const OneShot& s) {
    // Paused voices are not Stopped, so they stay in the list and can be resumed.
    return Backend().State(s.voice) == VoiceState::Stopped;
  });
  if (_voice != kNoVoice && Backend().State(_voice) == VoiceState::Stopped) _voice = kNoVoice;
}

void AudioSource::SyncSettings() {
  // With no voice there is nothing to send, and the _sent values may grow stale. That does no
  // harm, because Start passes the current settings itself.
  if (_voice == kNoVoice && _oneShots.empty()) return;
  float base = VoiceVolume(1);
  if (base != _sentVolume) {
    if (_voice != kNoVoice) Backend().SetVolume(_voice, base);
    // Each one-shot is worked out again from its own scale: when volume drops from 1 to 0.5, a
    // one-shot at scale 0.5 goes from 0.5 to 0.25.
    for (const OneShot& s : _oneShots) Backend().SetVolume(s.voice, VoiceVolume(s.scale));
  }
  if (pitch != _sentPitch) {
    if (_voice != kNoVoice) Backend().SetPitch(_voice, pitch);
    for (const OneShot& s : _oneShots) Backend().SetPitch(s.voice, pitch);
  }
  // Only the main voice follows `loop`; one-shots are started without looping and stay that way.
  if (loop != _sentLoop && _voice != kNoVoice) Backend().SetLoop(_voice, loop);
  _sentVolume = base;
  _sentPitch = pitch;
  _sentLoop = loop;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Update() {
  Prune();
  SyncSettings();
}

}  // namespace engine
