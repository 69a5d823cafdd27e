/*
 * Runs the SDL mixer backend against two audio drivers chosen through the environment: one that
 * does not exist, to see the world fall back to silence, and SDL's dummy, to follow voices without
 * a sound card. The driver must be chosen before the backend opens.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/platform/SdlMixerBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"

namespace {

// SDL reads the driver name when the audio subsystem starts.
struct AudioDriver {
  explicit AudioDriver(const char* name) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    if (old) _old = old;
    setenv("SDL_AUDIODRIVER", name, 1);
  }
  ~AudioDriver() {
    // Empty stands for "was not set", so the variable is removed again.
    if (_old.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
    }
  }
  std::string _old;
};

TEST(SdlMixerBackendTest, WithoutADeviceTheWorldKeepsTheSilentBackend) {
  // Declared before the backend, so the old name returns only after the backend is destroyed.
  AudioDriver driver("no-such-driver");
  app::SdlMixerBackend backend;
  std::string error;
  EXPECT_FALSE(backend.Open(error));
  EXPECT_FALSE(error.empty());
  auto clip = engine::AudioClip::Tone("beep", 440, 0.2f);
  EXPECT_EQ(backend.Play(*clip, {}), engine::kNoVoice) << "plays nothing, breaks nothing";
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  auto& audio = world.GetSystem<engine::AudioSystem>();
  EXPECT_FALSE(audio.SetBackend(std::make_unique<app::SdlMixerBackend>()));
  EXPECT_NE(audio.Recorder(), nullptr) << "still the null backend";
}

TEST(SdlMixerBackendTest, VoicesPlayPauseLoopAndEndOnTheDummyDevice) {
  AudioDriver driver("dummy");
  app::SdlMixerBackend backend;
  std::string error;
  ASSERT_TRUE(backend.Open(error)) << error;
  auto clip = engine::AudioClip::Tone("beep", 440, 0.2f);
  engine::VoiceId once = backend.Play(*clip, {});
  engine::VoiceId looped = backend.Play(*clip, {.loop = true});
  // At double pitch the 0.2 s clip lasts 0.1 s, and advancing by 0.05 s moves it 0.1 s through the
  // clip.
  engine::VoiceId fast = backend.Play(*clip, {.pitch = 2});
  ASSERT_NE(once, engine::kNoVoice);
  ASSERT_NE(looped, engine::kNoVoice);
  ASSERT_NE(fast, engine::kNoVoice);
  backend.SetPaused(once, true);
  EXPECT_EQ(backend.State(once), engine::VoiceState::Paused);
  backend.Advance(0.05);
  EXPECT_DOUBLE_EQ(backend.Position(once), 0) << "a paused voice holds";
  EXPECT_NEAR(backend.Position(fast), 0.1, 1e-9) << "twice the rate";
  backend.SetPaused(once, false);
  backend.Stop(once);
  EXPECT_EQ(backend.State(once), engine::VoiceState::Stopped);
  SDL_Delay(400);  // the dummy device consumes samples in real time
  // Matches the real delay. The looped voice has now had 0.45 s of a 0.2 s clip, so its position
  // must have wrapped.
  backend.Advance(0.4);
  EXPECT_EQ(backend.State(fast), engine::VoiceState::Stopped) << "ended on its own";
  EXPECT_EQ(backend.State(looped), engine::VoiceState::Playing);
  EXPECT_LT(backend.Position(looped), clip->Length());
  backend.Close();
}

}  // namespace
