#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing, but keeps every voice's time as a device would and records what was asked
// of it, for tests and headless runs.
class NullAudioBackend : public AudioBackend {
 public:
  struct Played {
    VoiceId voice = kNoVoice;
    std::string clip;  // asset path
    VoiceSettings settings;
  };

  bool Open(std::string& error) override;
  void Close() override;
  VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void Seek(VoiceId voice, double seconds) override;
  VoiceState State(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void SetListenerPaused(bool paused) override { _listenerPaused = paused; }
  void SetMasterVolume(float volume) override { _masterVolume = volume; }
  void Advance(double realSeconds) override;

  // Every voice started, in order.
  const std::vector<Played>& History() const { return _history; }
  size_t VoiceCount() const { return _voices.size(); }
  // The volume a voice plays at now, before the master volume; 0 when stopped.
  float VolumeOf(VoiceId voice) const;
  float MasterVolume() const { return _masterVolume; }
  bool ListenerPaused() const { return _listenerPaused; }

 private:
  struct Voice {
    double length = 0;
    double position = 0;
    VoiceSettings settings;
    bool paused = false;
  };
  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;

  std::map<VoiceId, Voice> _voices;
  std::vector<Played> _history;
  VoiceId _lastVoice = kNoVoice;
  bool _listenerPaused = false;
  float _masterVolume = 1;
};

}  // namespace engine
