/*
 * Decodes WAV bytes by walking the chunks after the 12-byte header. A "fmt " chunk goes through
 * ReadFormat, which accepts only the sample layouts SampleAt can convert. The first "data" chunk
 * after it is turned into floats and ends the walk, so whatever follows is not looked at. Chunks
 * of other kinds are skipped, and each failure leaves a reason in `error`.
 */
#include "engine/audio/WavReader.h"

#include <fmt/format.h>

#include <cstring>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;

uint32_t ReadU32(const uint8_t* p) {
  // Built byte by byte, so the result is little-endian on every host. The casts come before the
  // shifts because a byte promoted to int could overflow when shifted by 24.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct Format {
  uint16_t code = 0;
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
};

float SampleAt(const uint8_t* p, const Format& f) {
  switch (f.bits) {
    case 8:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
      // about 0.992.
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 32768.0f;
    case 24: {
      // The three bytes go to the top of the word so that the shift back down copies the sign: FF
      // FF FF becomes -1, not 16777215.
      int32_t v =
          static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >>
          8;
      return static_cast<float>(v) / 8388608.0f;
    }
    case 32:
      if (f.code == kFormatFloat) {
        float v;
        uint32_t bits = ReadU32(p);
        std::memcpy(&v, &bits, sizeof v);
        return v;
      }
      return static_cast<float>(static_cast<int32_t>(ReadU32(p))) / 2147483648.0f;
  }
  return 0;
}

bool ReadFormat(const uint8_t* p, uint32_t size, Format& f, std::string& error) {
  if (size < 16) {
    error = "its format chunk is too short";
    return false;
  }
  f.code = ReadU16(p);
  f.channels = ReadU16(p + 2);
  f.sampleRate = static_cast<int>(ReadU32(p + 4));
  f.bits = ReadU16(p + 14);
  // The sub-format begins with the plain format code, so the checks below work the same for both
  // headers.
  if (f.code == kFormatExtensible && size >= 40) f.code = ReadU16(p + 24);  // sub-format GUID
  bool intPcm =
      f.code == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  bool floatPcm = f.code == kFormatFloat && f.bits == 32;
  if (!intPcm && !floatPcm) {
    error = fmt::format("format {} with {} bits per sample is not supported", f.code, f.bits);
    return false;
  }
  // Together with the bit depths accepted above, this keeps DecodeWav from dividing by zero.
  if (f.channels < 1 || f.sampleRate < 1) {
    error = "it has no channels or no sample rate";
    return false;
  }
  return true;
}

}  // namespace

bool DecodeWav(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "it is not a RIFF/WAVE file";
    return false;
  }
  Format format;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    uint32_t size = ReadU32(chunk + 4);
    const uint8_t* body = chunk + 8;
    size_t available = bytes.size() - at - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size > available || !ReadFormat(body, size, format, error)) {
        // ReadFormat gives its own reason, so an error still empty here means the chunk runs past
        // the end of the bytes.
        if (error.empty()) error = "its format chunk is cut short";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "its data comes before its format";
        return false;
      }
      // A data chunk longer than the file (a recorder that never patched the size) is read
      // as far as it goes.
      size_t length = std::min<size_t>(size, available);
      size_t step = static_cast<size_t>(format.bits / 8);
      // Rounds down to whole frames: 11 bytes of 16-bit stereo are 5 samples, hence 2 frames and 4
      // samples kept.
      size_t count = length / step / static_cast<size_t>(format.channels) *
                     static_cast<size_t>(format.channels);
      out.samples.resize(count);
      for (size_t i = 0; i < count; ++i) out.samples[i] = SampleAt(body + i * step, format);
      out.channels = format.channels;
      out.sampleRate = format.sampleRate;
      return true;
    }
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "it has no data chunk" : "it has no format chunk";
  return false;
}

}  // namespace engine
