/*
 * Builds WAV files byte by byte in memory and checks what the decoder, the clip class and the clip
 * cache make of them. The Put helpers append little-endian fields, Wav assembles them into a whole
 * file, and the tests pass that to DecodeWav directly or write it to disk for the cache. Decoded
 * audio keeps the file's own rate and channels; AudioClip::FromDecoded then converts it to 16-bit
 * stereo at 44100 Hz. Later tests cover sounds made by the clip class itself, without any file.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClipCache.h"
#include "engine/audio/WavReader.h"

using engine::AudioClip;

namespace {

// Low byte first, as WAV stores numbers: 0x1234 is appended as 0x34, 0x12. Shifting makes this
// independent of the byte order of the machine.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v));
  Put16(b, static_cast<uint16_t>(v >> 16));
}
// Copies exactly four characters without a terminator, so the tag must have at least four; "fmt "
// needs its trailing space.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  b.insert(b.end(), tag, tag + 4);
}

// A WAV file whose every sample holds `value` (-1..1), with a junk chunk before the data.
std::vector<uint8_t> Wav(uint16_t format, int channels, int rate, int bits, size_t frames,
                         float value) {
  // The samples are built first because the data chunk's header needs their size. A bit depth
  // without a case below adds nothing, so the file then has a header and an empty data chunk.
  std::vector<uint8_t> data;
  for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i) {
    switch (bits) {
      case 8:
        // 8-bit WAV samples are unsigned with silence at 128, unlike the wider ones: 0.5 gives
        // 191.5, cut to 191.
        data.push_back(static_cast<uint8_t>(128 + value * 127));
        break;
      case 16:
        Put16(data, static_cast<uint16_t>(static_cast<int16_t>(value * 32767)));
        break;
      case 24: {
        auto v = static_cast<int32_t>(value * 8388607);
        // There is no 24-bit integer type, so the low three bytes of an int32 are written, lowest
        // first. For 0.5 the value is 4194303, written as FF FF 3F.
        for (int k = 0; k < 3; ++k) data.push_back(static_cast<uint8_t>(v >> (8 * k)));
        break;
      }
      case 32: {
        uint32_t v;
        // Format 3 is IEEE float: the bits of the value are copied unchanged and not scaled.
        if (format == 3) {
          std::memcpy(&v, &value, 4);
        } else {
          // The factor is a double on purpose. As a float it would round up to 2147483648, and a
          // value of 1 would then not fit into int32.
          v = static_cast<uint32_t>(static_cast<int32_t>(value * 2147483647.0));
        }
        Put32(data, v);
        break;
      }
    }
  }
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // sizes a recorder may leave unset are not read
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, format);
  Put16(b, static_cast<uint16_t>(channels));
  Put32(b, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame. Mono 16-bit at 22050 Hz gives 44100 and 2.
  Put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(b, static_cast<uint16_t>(channels * bits / 8));
  Put16(b, static_cast<uint16_t>(bits));
  PutTag(b, "LIST");
  // RIFF chunks start at even offsets, but the size field does not count the padding byte. A
  // reader that skips only the stated 3 bytes would look for the data tag one byte too early.
  Put32(b, 3);
  b.insert(b.end(), {1, 2, 3, 0});  // odd size, padded
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

struct FormatCase {
  const char* name;
  uint16_t format;
  int channels, rate, bits;
};

class WavFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, ConvertToStereoAt44100) {
  const FormatCase& f = GetParam();
  auto bytes = Wav(f.format, f.channels, f.rate, f.bits, static_cast<size_t>(f.rate / 2), 0.5f);
  engine::DecodedAudio audio;
  std::string error;
  ASSERT_TRUE(engine::DecodeWav(bytes, audio, error)) << error;
  EXPECT_EQ(audio.channels, f.channels);
  EXPECT_EQ(audio.sampleRate, f.rate);
  auto clip = AudioClip::FromDecoded("half second", audio);
  EXPECT_NEAR(clip->Length(), 0.5, 1e-3);
  const auto& samples = *clip->SharedSamples();
  ASSERT_FALSE(samples.empty());
  // Samples are interleaved, so two neighbours in the middle belong to different channels. For
  // mono input this shows that the one channel was copied to both sides.
  EXPECT_NEAR(samples[samples.size() / 2] / 32767.0, 0.5, 0.01);
  EXPECT_NEAR(samples[samples.size() / 2 + 1] / 32767.0, 0.5, 0.01);  // both channels
}

INSTANTIATE_TEST_SUITE_P(Formats, WavFormats,
                         testing::Values(FormatCase{"Mono16At22050", 1, 1, 22050, 16},
                                         FormatCase{"Stereo8At11025", 1, 2, 11025, 8},
                                         FormatCase{"Mono24At48000", 1, 1, 48000, 24},
                                         FormatCase{"Stereo32At44100", 1, 2, 44100, 32},
                                         FormatCase{"FloatMono", 3, 1, 44100, 32}),
                         [](const auto& info) { return info.param.name; });

TEST(WavReader, RejectsWhatIsNotAWavFile) {
  engine::DecodedAudio audio;
  std::string error;
  std::vector<uint8_t> text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'};
  EXPECT_FALSE(engine::DecodeWav(text, audio, error));
  EXPECT_EQ(error, "it is not a RIFF/WAVE file");
  auto adpcm = Wav(2, 1, 22050, 4, 10, 0);
  EXPECT_FALSE(engine::DecodeWav(adpcm, audio, error));
  EXPECT_NE(error.find("format 2"), std::string::npos);
  auto cut = Wav(1, 1, 22050, 16, 10, 0);
  // The RIFF header takes 12 bytes and the fmt chunk's own header 8, so 30 bytes end ten bytes
  // into the 16 of the format fields.
  cut.resize(30);
  EXPECT_FALSE(engine::DecodeWav(cut, audio, error));
}

TEST(AudioClipCache, ReadsEachPathOnceAndFindsItWithoutItsExtension) {
  auto dir = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "audio_cache_test";
  std::filesystem::create_directories(dir / "sounds");
  auto bytes = Wav(1, 1, 22050, 16, 22050, 0.25f);
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the cache reads it.
  std::ofstream(dir / "sounds/swat.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  std::ofstream(dir / "sounds/broken.wav") << "not a sound";

  engine::AudioClipCache cache(dir);
  std::string error;
  auto swat = cache.Load("sounds/swat", error);
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_NEAR(swat->Length(), 1.0, 1e-3);
  EXPECT_EQ(swat->AssetPath(), "sounds/swat");
  // Comparing the pointers proves that the second call returns the stored clip and does not decode
  // the file again.
  EXPECT_EQ(cache.Load("sounds/swat", error), swat);

  // A failed load still returns a clip, one without sound, and explains itself through error. That
  // clip is cached as well, so the next call gives the same pointer and leaves error empty.
  auto broken = cache.Load("sounds/broken.wav", error);
  EXPECT_FALSE(broken->HasSound());
  EXPECT_NE(error.find("'sounds/broken.wav'"), std::string::npos);
  EXPECT_NE(error.find("not a RIFF/WAVE file"), std::string::npos);
  error.clear();
  EXPECT_EQ(cache.Load("sounds/broken.wav", error), broken);
  EXPECT_TRUE(error.empty());  // told once

  // Storing a clip gives it the key as its asset path; the name "x" it was made with does not show
  // there.
  cache.Store("generated/beep", AudioClip::Tone("x", 880, 0.1f));
  EXPECT_EQ(cache.Find("generated/beep")->AssetPath(), "generated/beep");
}

TEST(AudioClip, GeneratedSoundsHaveTheirLengthAndStartSoftly) {
  auto tone = AudioClip::Tone("tone", 440, 0.5f, 0.8f);
  // Half a second at 44100 frames per second. A frame holds one sample for each channel, so the
  // sample vector is longer than this.
  EXPECT_EQ(tone->FrameCount(), 22050u);
  const auto& s = *tone->SharedSamples();
  EXPECT_EQ(s[0], 0);
  int16_t peak = *std::max_element(s.begin(), s.end());
  EXPECT_NEAR(peak / 32767.0, 0.8, 0.01);
  auto a = AudioClip::Noise("a", 0.1f, 0.5f, 7);
  auto b = AudioClip::Noise("b", 0.1f, 0.5f, 7);
  EXPECT_EQ(*a->SharedSamples(), *b->SharedSamples());  // same seed, same noise
  EXPECT_NEAR(AudioClip::Silence("quiet", 2)->Length(), 2.0, 1e-9);
}

}  // namespace
