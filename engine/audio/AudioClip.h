#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/WavReader.h"
#include "engine/core/Asset.h"

namespace engine {

// A sound in the one format every clip is converted to: interleaved stereo 16-bit frames at
// 44.1 kHz, shared with the voices that play it. Read from WAV files by AudioClipCache or
// made in code (placeholder tones and noise). As a data asset it names a WAV `file` (read
// by the audio system when first played) or describes a placeholder tone or noise. A clip
// without samples plays as nothing.
class AudioClip : public Asset {
  SKEETER_TYPE(AudioClip, Asset)

 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  using Samples = std::vector<int16_t>;

  // Data: a WAV file under the audio root, or a placeholder made on load.
  std::string file;
  float toneHz = 0;    // above 0: a sine tone of this pitch
  bool noise = false;  // else white noise when set
  float seconds = 0.5f;
  float loudness = 0.5f;

  // Makes the placeholder sound the fields describe.
  void OnLoaded() override;

  // `name` becomes the asset path.
  static std::shared_ptr<AudioClip> FromFrames(std::string name, Samples interleavedStereo);
  // Any rate and channel count: resampled linearly, mono doubled, extra channels dropped.
  static std::shared_ptr<AudioClip> FromDecoded(std::string name, const DecodedAudio& audio);
  static std::shared_ptr<AudioClip> Tone(std::string name, float frequencyHz, float seconds,
                                         float volume = 0.5f);
  static std::shared_ptr<AudioClip> Noise(std::string name, float seconds, float volume = 0.5f,
                                          uint64_t seed = 1);
  static std::shared_ptr<AudioClip> Silence(std::string name, float seconds);
  // No samples, for a file that could not be read.
  static std::shared_ptr<AudioClip> Empty(std::string name);

  size_t FrameCount() const { return _samples ? _samples->size() / kChannels : 0; }
  double Length() const { return static_cast<double>(FrameCount()) / kSampleRate; }
  bool HasSound() const { return FrameCount() > 0; }
  const std::shared_ptr<const Samples>& SharedSamples() const { return _samples; }
  // Null until the clip was given samples (an empty buffer once a load failed).
  void SetSamples(std::shared_ptr<const Samples> samples) { _samples = std::move(samples); }

 private:
  static std::shared_ptr<AudioClip> FromMono(std::string name, const std::vector<float>& mono);

  std::shared_ptr<const Samples> _samples;
};

}  // namespace engine
