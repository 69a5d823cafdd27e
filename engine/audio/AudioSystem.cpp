/*
 * Owns the backend that voices play on and keeps the listener's pause and volume itself, so they
 * can be handed to a new backend. LoadClip and Prepare read through the clip cache and send
 * failures to ReportOnce, which logs one message per key. There is a backend from construction on,
 * so the other methods use it without a null check.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(World& world)
    : WorldSystem(world), _backend(std::make_unique<NullAudioBackend>()) {
  std::string unused;
  _backend->Open(unused);
}

AudioSystem::~AudioSystem() {
  _backend->Close();
}

bool AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return false;
  std::string error;
  // The new backend is opened before the old one is closed, so a failure leaves the current one
  // running.
  if (!backend->Open(error)) {
    GetWorld().GetLog().Error("audio device cannot be opened ({}); the game runs without sound",
                              error);
    return false;
  }
  _backend->Close();
  _backend = std::move(backend);
  _backend->SetListenerPaused(_paused);
  _backend->SetMasterVolume(_volume);
  return true;
}

NullAudioBackend* AudioSystem::Recorder() {
  return dynamic_cast<NullAudioBackend*>(_backend.get());
}

void AudioSystem::SetPaused(bool paused) {
  _paused = paused;
  _backend->SetListenerPaused(paused);
}

void AudioSystem::SetVolume(float volume) {
  _volume = std::clamp(volume, 0.0f, 1.0f);
  _backend->SetMasterVolume(_volume);
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) {
  std::string error;
  auto clip = _clips.Load(path, error);
  if (!error.empty()) ReportOnce(path, error);
  return clip;
}

void AudioSystem::Prepare(AudioClip& clip) {
  // Clips that already have samples, or name no file, are left alone.
  if (clip.SharedSamples() || clip.file.empty()) return;
  std::string error;
  auto loaded = _clips.Load(clip.file, error);
  // Keyed by the data clip's path, not the WAV's, so ReportSilentClip with the same clip adds no
  // second message.
  if (!error.empty()) ReportOnce(clip.AssetPath(), "'" + clip.AssetPath() + "': " + error);
  clip.SetSamples(loaded->SharedSamples());
}

void AudioSystem::ReportSilentClip(const AudioClip& clip) {
  ReportOnce(clip.AssetPath(),
             "audio clip '" + clip.AssetPath() + "' has no sound; it plays as nothing");
}

void AudioSystem::ReportOnce(const std::string& key, const std::string& text) {
  if (_reported.insert(key).second) GetWorld().GetLog().Error("{}", text);
}

void AudioSystem::Update() {
  _backend->Advance(GetWorld().GetTime().UnscaledDeltaTime());
}

}  // namespace engine
