#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Sound as a WAV file holds it, samples as floats in -1..1.
struct DecodedAudio {
  std::vector<float> samples;  // interleaved, `channels` per frame
  int channels = 0;
  int sampleRate = 0;
};

// Reads a RIFF/WAVE file: integer PCM of 8, 16, 24 or 32 bits and 32-bit float, plain or
// in the extensible header. False with a reason when the bytes are not such a file.
bool DecodeWav(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error);

}  // namespace engine
