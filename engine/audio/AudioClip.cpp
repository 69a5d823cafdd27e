/*
 * Builds clips as 16-bit stereo frames from decoded audio, generated tones and noise, or silence.
 * The makers work in floats where they compute a signal, convert through ToPcm, and end in
 * FromFrames, which names the clip and takes over the buffer. OnLoaded uses the same makers to
 * fill a clip that was described by its fields.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace engine {

SKEETER_REGISTER(AudioClip) {
  t.Field("file", &AudioClip::file)
      .Field("toneHz", &AudioClip::toneHz)
      .Field("noise", &AudioClip::noise)
      .Field("seconds", &AudioClip::seconds)
      .Field("loudness", &AudioClip::loudness);
}

namespace {

// Clamping first keeps loud input from wrapping around. 1 becomes 32767, -1 becomes -32767, and 2
// is held at 32767.
int16_t ToPcm(float v) {
  return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// A few milliseconds of fade at both ends, so generated sounds start and stop without clicks.
float EdgeFade(size_t frame, size_t frames) {
  // This is 220.5 frames, so frame 0 is silent, frame 110 is at about half volume and frame 221 at
  // full. `frame` must be below `frames`, as the subtraction is unsigned.
  constexpr float kFadeFrames = AudioClip::kSampleRate * 0.005f;
  float fromEdge = static_cast<float>(std::min(frame, frames - 1 - frame));
  return std::min(1.0f, fromEdge / kFadeFrames);
}

size_t FramesFor(float seconds) {
  return seconds > 0 ? static_cast<size_t>(std::lround(seconds * AudioClip::kSampleRate)) : 0;
}

}  // namespace

void AudioClip::OnLoaded() {
  // A named file wins over the placeholder fields, and a tone wins over noise. With none of them
  // set the samples stay as they are.
  if (!file.empty()) return;
  std::shared_ptr<AudioClip> made;
  if (toneHz > 0) {
    made = Tone(AssetPath(), toneHz, seconds, loudness);
  } else if (noise) {
    made = Noise(AssetPath(), seconds, loudness);
  }
  if (made) _samples = made->_samples;
}

std::shared_ptr<AudioClip> AudioClip::FromFrames(std::string name, Samples interleavedStereo) {
  auto clip = std::make_shared<AudioClip>();
  clip->SetAssetPath(std::move(name));
  // The integer division drops a last sample without a partner: 5 samples become 4, or 2 whole
  // frames.
  interleavedStereo.resize(interleavedStereo.size() / kChannels * kChannels);
  clip->_samples = std::make_shared<const Samples>(std::move(interleavedStereo));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Empty(std::string name) {
  return FromFrames(std::move(name), {});
}

std::shared_ptr<AudioClip> AudioClip::FromMono(std::string name, const std::vector<float>& mono) {
  Samples out(mono.size() * kChannels);
  for (size_t i = 0; i < mono.size(); ++i) out[2 * i] = out[2 * i + 1] = ToPcm(mono[i]);
  return FromFrames(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::FromDecoded(std::string name, const DecodedAudio& audio) {
  if (audio.channels < 1 || audio.sampleRate < 1 || audio.samples.empty()) {
    return Empty(std::move(name));
  }
  const auto channels = static_cast<size_t>(audio.channels);
  size_t inFrames = audio.samples.size() / channels;
  // Input frames per output frame. At 22050 Hz it is 0.5, so 100 frames become 200, and output
  // frame 3 reads source position 1.5, halfway between frames 1 and 2.
  double ratio = static_cast<double>(audio.sampleRate) / kSampleRate;
  auto outFrames = static_cast<size_t>(std::floor(static_cast<double>(inFrames) / ratio));
  auto channelAt = [&](size_t frame, size_t c) {
    // Interpolation asks for the frame after the last one at the end of the clip; the last is
    // repeated instead.
    frame = std::min(frame, inFrames - 1);
    return audio.samples[frame * channels + std::min(c, channels - 1)];
  };
  Samples out(outFrames * kChannels);
  for (size_t f = 0; f < outFrames; ++f) {
    double source = static_cast<double>(f) * ratio;
    auto i = static_cast<size_t>(source);
    auto t = static_cast<float>(source - static_cast<double>(i));
    for (size_t c = 0; c < kChannels; ++c) {
      float v = channelAt(i, c) + (channelAt(i + 1, c) - channelAt(i, c)) * t;
      out[f * kChannels + c] = ToPcm(v);
    }
  }
  return FromFrames(std::move(name), std::move(out));
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float frequencyHz, float seconds,
                                           float volume) {
  size_t frames = FramesFor(seconds);
  std::vector<float> mono(frames);
  // Phase advance per frame in radians: 441 Hz gives a hundredth of a turn, so one wave spans 100
  // frames.
  double step = 2.0 * std::numbers::pi * frequencyHz / kSampleRate;
  for (size_t i = 0; i < frames; ++i) {
    mono[i] =
        volume * EdgeFade(i, frames) * static_cast<float>(std::sin(step * static_cast<double>(i)));
  }
  return FromMono(std::move(name), mono);
}

std::shared_ptr<AudioClip> AudioClip::Noise(std::string name, float seconds, float volume,
                                            uint64_t seed) {
  size_t frames = FramesFor(seconds);
  // A fixed seed makes the noise repeatable, so a placeholder sounds the same on each load.
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
  std::vector<float> mono(frames);
  for (size_t i = 0; i < frames; ++i) mono[i] = volume * EdgeFade(i, frames) * spread(random);
  return FromMono(std::move(name), mono);
}

std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds) {
  // Unlike Empty, this has real frames when `seconds` is long enough, so the clip has a length and
  // HasSound is true.
  return FromFrames(std::move(name), Samples(FramesFor(seconds) * kChannels, 0));
}

}  // namespace engine
