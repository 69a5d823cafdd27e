/*
 * Plays clips through an AudioSource and checks what is heard, for how long and at what volume,
 * without a sound device. The null backend stands in for one: it keeps a history of the voices
 * started and their settings. Tests start sounds on the source, run frames of 0.25 s and then ask
 * the source or the backend. Clips last one second unless stated otherwise, so four frames play
 * one to its end. Volume changes reach a sounding voice in the next frame, while starting,
 * stopping and pausing show at once.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"
#include "support/LogCapture.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;

namespace {

// A world with one audio channel and one-second placeholder sounds.
struct Channel {
  // The members depend on each other in this order: the log capture, the audio system and the
  // source all come from the world, so it must be declared first and is destroyed last.
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log{world.GetLog()};
  AudioSystem& audio = world.GetSystem<AudioSystem>();
  AudioSource* source = world.CreateObject("(AudioSource)FG")->AddComponent<AudioSource>();
  // Sources are given raw pointers, so the channel holds the clips here for as long as a test
  // plays them.
  std::shared_ptr<AudioClip> beep = AudioClip::Tone("beep", 440, 1.0f);
  std::shared_ptr<AudioClip> buzz = AudioClip::Noise("buzz", 1.0f);

  // Only valid while the null backend is in use, since the pointer is dereferenced without a
  // check.
  engine::NullAudioBackend& Recorder() { return *audio.Recorder(); }
  void Frames(int n, double dt = 0.25) {
    for (int i = 0; i < n; ++i) world.RunFrame(dt);
  }
};

// A one-shot ends when its full length has passed: still playing at 0.75 s, over at 1.0 s. Stop
// leaves no voice behind, but the history keeps all three that were started.
TEST(AudioSource, OneShotCountsAsPlayingUntilItsLengthOrStop) {
  Channel c;
  c.source->PlayOneShot(c.beep.get(), 0.5f);
  EXPECT_TRUE(c.source->IsPlaying());
  EXPECT_TRUE(c.source->IsPlaying(*c.beep));
  EXPECT_FALSE(c.source->IsPlaying(*c.buzz));
  c.Frames(3);
  EXPECT_TRUE(c.source->IsPlaying());
  c.Frames(1);  // one second of real time has passed
  EXPECT_FALSE(c.source->IsPlaying());

  c.source->PlayOneShot(c.beep.get());
  c.source->PlayOneShot(c.buzz.get());
  c.Frames(1);
  c.source->Stop();  // ends one-shots too
  EXPECT_FALSE(c.source->IsPlaying());
  EXPECT_EQ(c.Recorder().VoiceCount(), 0u);
  ASSERT_EQ(c.Recorder().History().size(), 3u);
  EXPECT_FLOAT_EQ(c.Recorder().History()[0].settings.volume, 0.5f);
}

// Play restarts only the voice of the source's own clip; one-shots run beside it on their own
// time. At the end the buzz is 0.75 s old and still sounds, while the beep was moved ahead and has
// finished.
TEST(AudioSource, PlayRestartsTheClipAndLeavesOneShotsSounding) {
  Channel c;
  c.source->clip = c.beep.get();
  c.source->PlayOneShot(c.buzz.get());
  c.source->Play();
  c.Frames(2);
  EXPECT_DOUBLE_EQ(c.source->GetTime(), 0.5);
  c.source->Play();
  EXPECT_DOUBLE_EQ(c.source->GetTime(), 0.0);
  EXPECT_TRUE(c.source->IsPlaying(*c.buzz));
  c.source->SetTime(0.75);
  c.Frames(1);
  EXPECT_TRUE(c.source->IsPlaying(*c.buzz));
  EXPECT_FALSE(c.source->IsPlaying(*c.beep));  // 0.75 + 0.25: the clip ended
}

// A time scale of 0 stops game time, yet the one-second clip is over after four frames, so sounds
// are not held by a game that is paused that way.
TEST(AudioSource, RunsOnRealTimeWhileGameTimeIsStopped) {
  Channel c;
  c.world.GetTime().SetTimeScale(0);
  c.source->PlayOneShot(c.beep.get());
  c.Frames(4);
  EXPECT_FALSE(c.source->IsPlaying());
}

TEST(AudioSource, LoopingClipKeepsPlayingUntilLoopIsCleared) {
  Channel c;
  c.source->clip = c.beep.get();
  c.source->loop = true;
  c.source->Play();
  // After 2.25 s the clip is in its third pass and the time is reported within the pass, hence
  // 0.25.
  c.Frames(9);  // 2.25 s
  EXPECT_TRUE(c.source->IsPlaying());
  EXPECT_NEAR(c.source->GetTime(), 0.25, 1e-9);
  c.source->loop = false;  // the next end is the last
  // Clearing loop does not cut the sound. Two frames reach 0.75 of the running pass, and the next
  // two carry it over its end.
  c.Frames(2);
  EXPECT_TRUE(c.source->IsPlaying());
  c.Frames(2);
  EXPECT_FALSE(c.source->IsPlaying());
}

TEST(AudioSource, VolumeIsKeptWithinZeroToOne) {
  Channel c;
  struct Case {
    float set, expected;
  };
  for (Case k : {Case{-0.3f, 0}, Case{0.4f, 0.4f}, Case{2, 1}}) {
    c.source->SetVolume(k.set);
    EXPECT_FLOAT_EQ(c.source->Volume(), k.expected) << k.set;
  }
  c.source->clip = c.beep.get();
  // Writing the field bypasses the clamping in SetVolume, so the limit must also apply where the
  // volume is read and where it is passed to the backend.
  c.source->volume = 5;  // written straight into the field, as data or a tween would
  c.source->Play();
  EXPECT_FLOAT_EQ(c.source->Volume(), 1.0f);
  engine::VoiceId voice = c.Recorder().History().back().voice;
  EXPECT_FLOAT_EQ(c.Recorder().VolumeOf(voice), 1.0f);
  c.source->volume = 0.5f;
  c.Frames(1);
  EXPECT_FLOAT_EQ(c.Recorder().VolumeOf(voice), 0.5f);
  c.source->mute = true;
  c.Frames(1);
  EXPECT_FLOAT_EQ(c.Recorder().VolumeOf(voice), 0.0f);
  EXPECT_TRUE(c.source->IsPlaying());  // muted still plays

  c.audio.SetVolume(3);
  EXPECT_FLOAT_EQ(c.Recorder().MasterVolume(), 1.0f);
  c.audio.SetVolume(0.25f);
  EXPECT_FLOAT_EQ(c.Recorder().MasterVolume(), 0.25f);
}

// The beep is 0.5 s in when the pause begins. During the eight paused frames, two seconds, only
// the source that ignores the pause goes on, and its one-second sound ends.
TEST(AudioSource, ListenerPauseHoldsEveryVoiceUntilResumed) {
  Channel c;
  auto* menuClick = c.world.CreateObject("UI")->AddComponent<AudioSource>();
  menuClick->ignoreListenerPause = true;
  c.source->clip = c.beep.get();
  c.source->Play();
  c.Frames(2);
  c.audio.SetPaused(true);
  menuClick->PlayOneShot(c.buzz.get());
  c.source->PlayOneShot(c.buzz.get());  // started while paused: held from its start
  c.Frames(8);
  EXPECT_TRUE(c.source->IsPlaying(*c.beep));
  EXPECT_TRUE(c.source->IsPlaying(*c.buzz));
  EXPECT_DOUBLE_EQ(c.source->GetTime(), 0.5);
  EXPECT_FALSE(menuClick->IsPlaying());

  c.audio.SetPaused(false);
  // After resuming, the beep needs just its remaining 0.5 s, whereas the buzz has its whole second
  // ahead and outlasts it by two frames.
  c.Frames(2);
  EXPECT_FALSE(c.source->IsPlaying(*c.beep));
  EXPECT_TRUE(c.source->IsPlaying(*c.buzz));
  c.Frames(2);
  EXPECT_FALSE(c.source->IsPlaying());
}

// Pausing covers the clip and the one-shots of this source. A paused source reports that it is not
// playing, though nothing is lost: after ten frames it continues at 0.25.
TEST(AudioSource, PauseHoldsOnlyThisSource) {
  Channel c;
  c.source->clip = c.beep.get();
  c.source->Play();
  c.source->PlayOneShot(c.buzz.get());
  c.Frames(1);
  c.source->Pause();
  EXPECT_FALSE(c.source->IsPlaying());
  c.Frames(10);
  c.source->UnPause();
  EXPECT_TRUE(c.source->IsPlaying());
  EXPECT_DOUBLE_EQ(c.source->GetTime(), 0.25);
}

TEST(AudioSource, DisabledSourceIsSilent) {
  Channel c;
  c.source->PlayOneShot(c.beep.get());
  // Disabling ends the sounding one-shot, and play calls made while disabled are dropped before
  // they reach the backend. The history therefore stays at the first entry.
  c.source->SetEnabled(false);
  EXPECT_FALSE(c.source->IsPlaying());
  c.source->clip = c.beep.get();
  c.source->Play();
  c.source->PlayOneShot(c.buzz.get());
  EXPECT_FALSE(c.source->IsPlaying());
  EXPECT_EQ(c.Recorder().History().size(), 1u);

  // Enabled again with playOnAwake, it plays its clip.
  c.source->SetEnabled(true);
  EXPECT_TRUE(c.source->IsPlaying(*c.beep));
}

TEST(AudioSource, MissingClipIsLoggedOnceWithItsPathAndPlaysAsNothing) {
  Channel c;
  c.audio.Clips().SetRoot(SKEETER_TEST_BINARY_DIR);
  auto missing = c.audio.LoadClip("sounds/SFX_Nothing");
  // The missing clip is cached like any other, so both calls return the same object. That is what
  // lets two loads and six plays add up to a single error.
  EXPECT_EQ(c.audio.LoadClip("sounds/SFX_Nothing"), missing);
  c.source->clip = missing.get();
  for (int i = 0; i < 3; ++i) {
    c.source->Play();
    c.source->PlayOneShot(missing.get());
  }
  c.Frames(1);
  EXPECT_FALSE(c.source->IsPlaying());
  EXPECT_TRUE(c.Recorder().History().empty());
  EXPECT_EQ(c.log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(c.log.Contains("audio clip 'sounds/SFX_Nothing' not found"));

  // A clip without sound from elsewhere is reported when first played.
  auto empty = AudioClip::Empty("generated/empty");
  c.source->PlayOneShot(empty.get());
  c.source->PlayOneShot(empty.get());
  EXPECT_EQ(c.log.Count(engine::LogLevel::Error), 2);
  EXPECT_TRUE(c.log.Contains("'generated/empty' has no sound"));
}

TEST(AudioSource, DataClipsReadTheirFileWhenFirstPlayedOrMakeTheirPlaceholder) {
  Channel c;
  c.audio.Clips().SetRoot(SKEETER_TEST_BINARY_DIR);
  // The sound is placed in the cache under the path that the data clip names, so no file is needed
  // on disk.
  c.audio.Clips().Store("sounds/pop.wav", AudioClip::Tone("pop", 660, 0.5f));
  AudioClip fromFile;
  fromFile.SetAssetPath("data/sounds/pop.json");
  fromFile.file = "sounds/pop.wav";
  // OnLoaded leaves a clip that names a file without sound, and the first play fetches it through
  // the cache. The clip below with a tone and a length has no file to wait for and makes its sound
  // right here.
  fromFile.OnLoaded();
  EXPECT_FALSE(fromFile.HasSound());  // read on first play
  c.source->PlayOneShot(&fromFile);
  EXPECT_NEAR(fromFile.Length(), 0.5, 1e-6);
  EXPECT_TRUE(c.source->IsPlaying(fromFile));

  AudioClip tone;
  tone.toneHz = 300;
  tone.seconds = 0.25f;
  tone.OnLoaded();
  EXPECT_NEAR(tone.Length(), 0.25, 1e-6);

  AudioClip lost;
  lost.SetAssetPath("data/sounds/lost.json");
  lost.file = "sounds/lost.wav";
  c.source->PlayOneShot(&lost);
  c.source->PlayOneShot(&lost);
  EXPECT_FALSE(c.source->IsPlaying(lost));
  EXPECT_EQ(c.log.Count(engine::LogLevel::Error), 1);
  // The message names the data asset as well as the sound file, so the entry with the wrong path
  // can be found.
  EXPECT_TRUE(c.log.Contains("'data/sounds/lost.json': audio clip 'sounds/lost.wav' not found"));
}

// A device that is not there.
class NoDevice : public engine::NullAudioBackend {
 public:
  bool Open(std::string& error) override {
    error = "no audio driver";
    return false;
  }
};

// A backend whose Open fails is not kept. SetBackend returns false and logs the reason, and the
// null backend goes on tracking voices, so play calls and IsPlaying behave as before.
TEST(AudioSystem, BackendThatDoesNotOpenLeavesTheNullOne) {
  Channel c;
  EXPECT_FALSE(c.audio.SetBackend(std::make_unique<NoDevice>()));
  EXPECT_TRUE(c.log.Contains("no audio driver"));
  ASSERT_NE(c.audio.Recorder(), nullptr);
  c.source->PlayOneShot(c.beep.get());
  EXPECT_TRUE(c.source->IsPlaying());
}

}  // namespace
