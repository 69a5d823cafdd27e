#pragma once

#include <memory>
#include <string>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class NullAudioBackend;

// The world's audio: the backend that plays voices, the listener's pause and volume, and the
// clips by path. Voices move on real (unscaled) time, so sound goes on at a time scale of 0;
// only the listener's pause holds them. Starts on a NullAudioBackend.
class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  // The app's device, set before anything plays. One that does not open is logged and the
  // null backend stays; false then.
  bool SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *_backend; }
  // The backend when it is the null one (tests read what it played), else null.
  NullAudioBackend* Recorder();

  // The listener.
  void SetPaused(bool paused);
  bool IsPaused() const { return _paused; }
  void SetVolume(float volume);  // clamped to 0..1
  float Volume() const { return _volume; }

  AudioClipCache& Clips() { return _clips; }
  // A clip by asset path; a missing or unreadable one is logged once and plays as nothing.
  std::shared_ptr<AudioClip> LoadClip(const std::string& path);
  // Reads the WAV file a data clip names, the first time it is played. A file that cannot be
  // read is logged once and the clip stays silent.
  void Prepare(AudioClip& clip);
  // Logged the first time a clip without sound is played, unless its load was logged.
  void ReportSilentClip(const AudioClip& clip);

  void Update() override;

 private:
  void ReportOnce(const std::string& key, const std::string& text);

  std::unique_ptr<AudioBackend> _backend;
  AudioClipCache _clips;
  bool _paused = false;
  float _volume = 1;
  std::unordered_set<std::string> _reported;
};

}  // namespace engine
