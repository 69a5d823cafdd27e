/*
 * Exercises the sound manager through its audio channels, its log entries and its saved switches.
 * BG carries the music, FG the effects and voice lines, and FG1 the second effect such as the
 * sucking loop. The fixture attaches its own preferences before a manager is made and records play
 * and stop entries as short texts, so a test can compare both what is audible and what was logged.
 * The restart test builds its worlds itself, because it needs a preference file that outlives
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/NullHapticsBackend.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/PreferenceManager.h"
#include "game/sound/SoundManager.h"
#include "support/TestWorld.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using game::PreferenceManager;
using game::SoundManager;

// A world with a sound manager on preferences of its own, and a few clips to play.
struct SoundFixture : ::testing::Test {
  // A pointer, so that TearDown can destroy the world while prefs is still alive and attached.
  std::unique_ptr<testing_support::TestWorld> t = std::make_unique<testing_support::TestWorld>();
  engine::PreferenceStore prefs{engine::PreferenceStore::InMemory{}, t->world.GetLog()};
  std::shared_ptr<AudioClip> voice = AudioClip::Tone("voice", 300, 2);
  std::shared_ptr<AudioClip> click = AudioClip::Tone("click", 900, 1);
  std::shared_ptr<AudioClip> coin = AudioClip::Tone("coin", 1200, 1);
  std::shared_ptr<AudioClip> suck = AudioClip::Tone("suck", 200, 1);
  std::shared_ptr<AudioClip> music = AudioClip::Tone("music", 440, 3);
  std::vector<std::string> log;

  void SetUp() override {
    PreferenceManager::UseStore(&prefs);
    t->world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          // Setting entries are left out, so flipping a switch does not show up among the plays
          // and stops; a play reads like "play coin FG".
          if (e.kind == "sound" && e.name != "setting") {
            log.push_back(e.name + " " + e.args["clip"].get<std::string>() + " " +
                          e.args["channel"].get<std::string>());
          }
        });
  }
  void TearDown() override {
    // The world ends before the store is detached, so components that read preferences while being
    // destroyed still find one.
    t.reset();
    PreferenceManager::UseStore(nullptr);
  }

  SoundManager* MakeManager() {
    auto* sound = t->world.CreateObject("Sound")->AddComponent<SoundManager>();
    // One frame lets the manager start up before a test uses it.
    t->Run(0.02);
    return sound;
  }
  // Looks through inactive children too. An unknown name fails the test but still returns a new
  // source, because the function has to return a reference.
  AudioSource& Channel(SoundManager& sound, const char* name) {
    for (auto* c : sound.GetGameObject().GetComponentsInChildren<AudioSource>(true)) {
      if (c->GetGameObject().Name() == name) return *c;
    }
    ADD_FAILURE() << "no channel " << name;
    return *sound.GetGameObject().AddComponent<AudioSource>();
  }
};

TEST_F(SoundFixture, FreshInstallHasEverythingOnAndThreeNamedChannels) {
  SoundManager* sound = MakeManager();
  EXPECT_TRUE(sound->MusicEnabled());
  EXPECT_TRUE(sound->EffectsEnabled());
  EXPECT_TRUE(sound->HapticsEnabled());
  EXPECT_EQ(SoundManager::instance.Get(), sound);
  for (const char* name : {"(AudioSource)BG", "(AudioSource)FG", "(AudioSource)FG1"}) {
    EXPECT_TRUE(Channel(*sound, name).Enabled()) << name;
  }
}

TEST_F(SoundFixture, VoiceLineStopsTheForegroundChannelOnly) {
  SoundManager* sound = MakeManager();
  sound->PlayEffect(click.get(), true);  // the channel's own clip
  sound->PlayEffect(coin.get());         // a one-shot on top
  sound->PlayEffect_2(suck.get());       // the sucking loop
  t->Run(0.1);
  AudioSource& fg = Channel(*sound, "(AudioSource)FG");
  ASSERT_TRUE(fg.IsPlaying(*click));
  ASSERT_TRUE(fg.IsPlaying(*coin));

  // The voice line ends both the channel's own clip and the one-shot on FG, while the loop on FG1
  // plays on. The log below has no stop entries for the two that were cut off.
  sound->PlayVocal(voice.get());
  t->Run(0.1);
  EXPECT_FALSE(fg.IsPlaying(*click));
  EXPECT_FALSE(fg.IsPlaying(*coin));
  EXPECT_TRUE(sound->IsPlayingEffect(voice.get()));
  EXPECT_TRUE(sound->IsPlayingEffect_2(suck.get()));
  EXPECT_EQ(log, (std::vector<std::string>{"play click FG", "play coin FG", "play suck FG1",
                                           "play voice FG"}));
}

TEST_F(SoundFixture, StopEffectStopsOnlyWhatPlaysTheClip) {
  SoundManager* sound = MakeManager();
  sound->PlayEffect(coin.get());
  sound->StopEffect(click.get());  // not playing: nothing stops
  // A frame passes before the check, so coin is shown to have outlived the stop request for
  // another clip.
  t->Run(0.1);
  EXPECT_TRUE(sound->IsEffectsPlaying());
  sound->StopEffect(coin.get());  // a one-shot counts
  t->Run(0.02);
  EXPECT_FALSE(sound->IsEffectsPlaying());

  sound->PlayEffect_2(suck.get());
  sound->StopEffect_2(coin.get());
  EXPECT_TRUE(sound->IsPlayingEffect_2(suck.get()));
  sound->StopEffect_2(suck.get());
  t->Run(0.02);
  EXPECT_FALSE(sound->IsPlayingEffect_2(suck.get()));
  EXPECT_EQ(log, (std::vector<std::string>{"play coin FG", "stop coin FG", "play suck FG1",
                                           "stop suck FG1"}));
}

TEST_F(SoundFixture, SwitchedOffChannelsStaySilent) {
  SoundManager* sound = MakeManager();
  sound->PlayBackgroundMusic(music.get());
  // The music is already playing when the switches go off, so the test covers both silencing a
  // running channel and refusing new plays.
  sound->SetEffectsEnabled(false);
  sound->SetMusicEnabled(false);
  sound->PlayEffect(coin.get());
  sound->PlayEffect(click.get(), false);
  sound->PlayVocal(voice.get());
  sound->PlayEffect_2(suck.get());
  sound->PlayBackgroundMusic(music.get());
  sound->StopBackgroundMusic(music.get());
  sound->PlayEffect(nullptr);  // a missing clip is skipped, switch or not
  t->Run(0.1);
  EXPECT_FALSE(sound->IsEffectsPlaying());
  EXPECT_FALSE(Channel(*sound, "(AudioSource)BG").IsPlaying());
  // The one entry is from before the switches went off: refused plays, the silenced music and the
  // later stop request leave nothing in the log.
  EXPECT_EQ(log, (std::vector<std::string>{"play music BG"}));

  // After Resume an effect is heard again without a call to SetEffectsEnabled.
  sound->Resume();
  sound->PlayEffect(coin.get());
  t->Run(0.02);
  EXPECT_TRUE(sound->IsEffectsPlaying());
}

TEST_F(SoundFixture, MusicLoopsAtTheVolumeAskedWithinZeroToOne) {
  SoundManager* sound = MakeManager();
  AudioSource& bg = Channel(*sound, "(AudioSource)BG");
  sound->PlayBackgroundMusic(music.get(), 0.2f);
  EXPECT_TRUE(bg.loop);
  EXPECT_FLOAT_EQ(bg.Volume(), 0.2f);
  // Values outside the range are clamped: 1.5 becomes 1 and -3 becomes 0.
  sound->SetMusicVolume(1.5f);
  EXPECT_FLOAT_EQ(bg.Volume(), 1.0f);
  sound->SetMusicVolume(-3);
  EXPECT_FLOAT_EQ(bg.Volume(), 0.0f);
  // The effects volume is read back from FG1, which shows that it reaches the second effect
  // channel as well.
  sound->SetEffectsVolume(2);
  EXPECT_FLOAT_EQ(Channel(*sound, "(AudioSource)FG1").Volume(), 1.0f);
}

TEST_F(SoundFixture, HapticLevelsPickThePresets) {
  SoundManager* sound = MakeManager();
  auto& haptics = t->world.GetSystem<engine::HapticsSystem>();
  // A reference to the recorder's own list, so it grows as haptics play and size() below is
  // current.
  const auto& played = haptics.Recorder()->Played();
  struct Case {
    int level;
    engine::HapticImpact preset;
  };
  // Levels 0, 1 and 2 map to light, medium and heavy; 5 and -1 stand for levels outside that
  // range, which fall back to medium.
  for (Case c : {Case{0, engine::HapticImpact::Light}, Case{1, engine::HapticImpact::Medium},
                 Case{2, engine::HapticImpact::Heavy}, Case{5, engine::HapticImpact::Medium},
                 Case{-1, engine::HapticImpact::Medium}}) {
    sound->PlayHaptic(c.level);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back(), engine::HapticsSystem::Preset(c.preset)) << "level " << c.level;
  }
  size_t before = played.size();
  // The manager already exists when the preference changes, so it has to consult the saved value
  // at play time and not a copy taken at start.
  PreferenceManager::SetIsHapticEnabled(false);  // the menu's switch, saved directly
  sound->PlayHaptic(2);
  EXPECT_EQ(played.size(), before);
  EXPECT_FALSE(sound->HapticsEnabled());
}

TEST_F(SoundFixture, ALaterManagerDoesNotReplaceTheFirst) {
  SoundManager* first = MakeManager();
  MakeManager();
  EXPECT_EQ(SoundManager::instance.Get(), first);
}

// Sets each switch in one world, then opens the same preference file in a second world and reads
// it back there.
TEST(SoundSettings, SurviveARestart) {
  auto dir =
      std::filesystem::temp_directory_path() / ("skeeter-sound-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  struct Case {
    const char* name;
    // Pointers to the setter and getter let one loop body serve the three switches.
    void (SoundManager::*set)(bool);
    bool (SoundManager::*get)() const;
  };
  const Case cases[] = {
      {"music", &SoundManager::SetMusicEnabled, &SoundManager::MusicEnabled},
      {"effects", &SoundManager::SetEffectsEnabled, &SoundManager::EffectsEnabled},
      {"haptics", &SoundManager::SetHapticsEnabled, &SoundManager::HapticsEnabled}};
  for (const Case& c : cases) {
    // Each switch starts from no file, so the other two are at their default of on.
    std::filesystem::remove_all(dir / "prefs.db");
    // Off comes first and on second, over the same file, so the second pass has to overwrite a
    // saved off and cannot pass on the default alone.
    for (bool on : {false, true}) {
      {
        testing_support::TestWorld run;
        engine::PreferenceStore store(dir / "prefs.db", run.world.GetLog());
        PreferenceManager::UseStore(&store);
        auto* sound = run.world.CreateObject("Sound")->AddComponent<SoundManager>();
        run.Run(0.02);
        (sound->*c.set)(on);
        // Detached before the store goes out of scope, so the static pointer does not outlive it.
        PreferenceManager::UseStore(nullptr);
      }
      testing_support::TestWorld restarted;
      engine::PreferenceStore store(dir / "prefs.db", restarted.world.GetLog());
      PreferenceManager::UseStore(&store);
      auto* sound = restarted.world.CreateObject("Sound")->AddComponent<SoundManager>();
      restarted.Run(0.02);
      EXPECT_EQ((sound->*c.get)(), on) << c.name;
      // The others are untouched by this switch.
      int othersOn = sound->MusicEnabled() + sound->EffectsEnabled() + sound->HapticsEnabled();
      // With the tested switch off the sum is 0 + 1 + 1 = 2, and with it on it is 3.
      EXPECT_EQ(othersOn, on ? 3 : 2) << c.name;
      PreferenceManager::UseStore(nullptr);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SoundFixture, PersistSettingWritesTheSoundSwitchAsText) {
  PreferenceManager::SetIsSoundEnabled(false);
  SoundManager* sound = MakeManager();
  sound->PersistSetting();
  EXPECT_EQ(PreferenceManager::GetString(game::PreferenceKeys::SoundsSetting), "False");
  // The default of -1 tells a missing key apart from a stored value.
  EXPECT_EQ(prefs.GetInt("SoundEnabled", -1), 1);  // off is stored as 1
}

}  // namespace
