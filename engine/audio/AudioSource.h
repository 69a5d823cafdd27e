#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSystem;

// A channel that plays its clip (once or looping) and any number of one-shots on top.
// It sounds only while enabled on an active object: disabling it stops everything, and a
// Play() on a disabled source does nothing. Changes to the fields reach the playing sound
// within the frame.
class AudioSource : public Component {
  SKEETER_TYPE(AudioSource, Component)

 public:
  Ref<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` each time it becomes enabled
  bool mute = false;
  float volume = 1;  // read through Volume(), which keeps it in 0..1
  float pitch = 1;
  bool ignoreListenerPause = false;

  float Volume() const;
  void SetVolume(float v);

  // Restarts the clip from its start; one-shots go on.
  void Play();
  // Ends the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once at volume × volumeScale, without touching `clip`.
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
  void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1) {
    PlayOneShot(oneShot.Get(), volumeScale);
  }

  // While the clip or any of its one-shots still sounds (held by the listener's pause counts;
  // paused by Pause() does not).
  bool IsPlaying() const;
  // While this clip sounds here, as the clip or as a one-shot.
  bool IsPlaying(const AudioClip& sound) const;
  bool IsPaused() const { return _paused; }
  // Seconds into the clip.
  double GetTime() const;
  void SetTime(double seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct OneShot {
    VoiceId voice = kNoVoice;
    Ref<AudioClip> clip;
    float scale = 1;
  };

  AudioBackend& Backend() const;
  bool Sounding(VoiceId voice) const;
  float VoiceVolume(float scale) const;
  VoiceId Start(AudioClip& sound, float scale, bool loops);
  void Prune();
  void SyncSettings();

  VoiceId _voice = kNoVoice;
  Ref<AudioClip> _voiceClip;
  std::vector<OneShot> _oneShots;
  bool _paused = false;
  float _sentVolume = 1;  // the volume the voices last got, mute included
  float _sentPitch = 1;
  bool _sentLoop = false;
};

}  // namespace engine
