#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace app {

// The audio device, through SDL2_mixer: each voice plays on a mixer channel (the game's
// effect, looping-effect and music sources each get their own voices). Clips arrive as
// 44.1 kHz stereo 16-bit frames, which the device is opened at, so samples are played in
// place; a pitch other than 1 plays a resampled copy. Positions are kept from the real time
// handed to Advance.
class SdlMixerBackend : public engine::AudioBackend {
 public:
  static constexpr int kChannels = 32;

  ~SdlMixerBackend() override;

  // Opens the device once; later calls report the first result.
  bool Open(std::string& error) override;
  void Close() override;
  engine::VoiceId Play(const engine::AudioClip& clip, const engine::VoiceSettings& s) override;
  void Stop(engine::VoiceId voice) override;
  void SetPaused(engine::VoiceId voice, bool paused) override;
  void SetVolume(engine::VoiceId voice, float volume) override;
  void SetPitch(engine::VoiceId voice, float pitch) override;
  void SetLoop(engine::VoiceId voice, bool loop) override;
  void Seek(engine::VoiceId voice, double seconds) override;
  engine::VoiceState State(engine::VoiceId voice) const override;
  double Position(engine::VoiceId voice) const override;
  void SetListenerPaused(bool paused) override;
  void SetMasterVolume(float volume) override;
  void Advance(double realSeconds) override;

 private:
  struct Voice {
    int channel = -1;
    std::shared_ptr<const engine::AudioClip::Samples> source;
    std::vector<int16_t> resampled;  // when pitch != 1
    Mix_Chunk* chunk = nullptr;
    engine::VoiceSettings settings;
    double length = 0;    // seconds of the clip
    double position = 0;  // seconds into the clip
    bool paused = false;
  };
  Voice* Find(engine::VoiceId voice);
  const Voice* Find(engine::VoiceId voice) const;
  // (Re)starts a voice's channel at its position with its pitch and loop.
  bool Start(Voice& v);
  void Halt(Voice& v);
  void ApplyVolume(const Voice& v) const;
  void ApplyPause(const Voice& v) const;

  bool _opened = false;
  bool _triedOpen = false;
  std::string _openError;
  std::map<engine::VoiceId, Voice> _voices;
  engine::VoiceId _last = engine::kNoVoice;
  bool _listenerPaused = false;
  float _master = 1;
};

}  // namespace app
