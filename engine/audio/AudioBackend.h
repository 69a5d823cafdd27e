#pragma once

#include <cstdint>
#include <string>

namespace engine {

class AudioClip;

using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceSettings {
  float volume = 1;  // 0..1, before the master volume
  float pitch = 1;   // playback rate
  bool loop = false;
  bool ignoresListenerPause = false;
};

// What plays sound: one voice per playing clip. The app implements it on its audio device;
// NullAudioBackend plays nothing and keeps time itself. A voice that ends on its own (a clip
// that does not loop, played to its end) reads as Stopped from then on.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // False with a reason when the device cannot be used.
  virtual bool Open(std::string& error) = 0;
  virtual void Close() = 0;

  // kNoVoice when the clip cannot be played (no samples, no free channel).
  virtual VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void Seek(VoiceId voice, double seconds) = 0;
  virtual VoiceState State(VoiceId voice) const = 0;
  // Seconds into the clip; 0 for a stopped voice.
  virtual double Position(VoiceId voice) const = 0;

  // The listener: while paused every voice holds (except those that ignore it).
  virtual void SetListenerPaused(bool paused) = 0;
  virtual void SetMasterVolume(float volume) = 0;

  // Real seconds since the last call; a device that keeps its own time may ignore it.
  virtual void Advance(double realSeconds) = 0;
};

}  // namespace engine
