/*
 * Checks the mosquito's buzz and the sounds of blows. The volume rule is tested alone first, then
 * through an animator whose flight value is set before each frame, and last the hub's strike
 * events are matched with the clips that the recorder reports as played. Each test that makes a
 * sound manager installs an in-memory preference store first and removes it at the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameEventHandler.h"
#include "game/core/PreferenceManager.h"
#include "game/mosquito/MosquitoAudioController.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundsSO.h"
#include "support/TestWorld.h"

namespace {

TEST(MosquitoBuzz, IsSilentWhenSlowAndCappedWhenFast) {
  struct Case {
    float vertical, volume;
  };
  // The cases fit half the vertical value less 0.3, with a ceiling of 0.7: 1 gives 0.2, 2 gives
  // 0.7, and 4 would give 1.7 but is capped. There is no floor at 0, so a standstill gives -0.3.
  for (Case c : {Case{0, -0.3f}, {0.6f, 0}, {1, 0.2f}, {2, 0.7f}, {4, 0.7f}}) {
    EXPECT_NEAR(game::MosquitoAudioController::BuzzVolume(c.vertical), c.volume, 1e-6)
        << c.vertical;
  }
}

// The buzz follows the flight value the animator holds, frame by frame, while effects are on.
TEST(MosquitoBuzz, FollowsTheAnimatorsFlightValueWhileEffectsAreOn) {
  testing_support::TestWorld t;
  engine::PreferenceStore prefs{engine::PreferenceStore::InMemory{}, t.world.GetLog()};
  game::PreferenceManager::UseStore(&prefs);
  auto* sound = t.world.CreateObject("Sound")->AddComponent<game::SoundManager>();
  auto* mosquito = t.world.CreateObject("Mosquito");
  auto* animator = mosquito->AddComponent<engine::Animator>();
  // The controller needs a float named Vertical, which the steps below set.
  animator->SetController(engine::AnimatorControllerBuilder("flight").Float("Vertical").Build());
  auto* buzz = mosquito->AddComponent<engine::AudioSource>();
  mosquito->AddComponent<game::MosquitoAudioController>();
  struct Step {
    float vertical, volume;
  };
  // The values go up and down, and 1 comes twice, so a volume that only rose or kept its first
  // value would fail.
  for (Step s : {Step{1, 0.2f}, {0.6f, 0}, {2, 0.7f}, {1, 0.2f}}) {
    animator->SetFloat("Vertical", s.vertical);
    t.Run(0.02);
    EXPECT_NEAR(buzz->Volume(), s.volume, 1e-5f) << "at " << s.vertical;
  }
  sound->SetEffectsEnabled(false);
  // With effects on, this value would give 0.7; the volume must stay at the 0.2 of the last step.
  animator->SetFloat("Vertical", 2);
  t.Run(0.02);
  EXPECT_NEAR(buzz->Volume(), 0.2f, 1e-5f) << "effects off: the buzz is left alone";
  EXPECT_FALSE(t.log.Contains("No animator assigned"));
  // The store is local to this test, so the manager must let go of it before it is destroyed.
  game::PreferenceManager::UseStore(nullptr);
}

// A mosquito with its buzz and no animator, a hub and a sound manager whose set has the two
// blow sounds.
struct MosquitoHits : testing_support::TestWorld, ::testing::Test {
  using testing_support::TestWorld::Run;
  engine::PreferenceStore prefs{engine::PreferenceStore::InMemory{}, world.GetLog()};
  // The sound set takes plain pointers, so the fixture holds the clips for as long as the set is
  // in use.
  std::shared_ptr<engine::AudioClip> swat = engine::AudioClip::Tone("swat", 300, 1);
  std::shared_ptr<engine::AudioClip> spray = engine::AudioClip::Tone("spray", 900, 1);
  game::SoundsSO set;
  std::vector<std::string> played;

  void SetUp() override {
    game::PreferenceManager::UseStore(&prefs);
    set.SFX_Swat = swat.get();
    set.SFX_Spray = spray.get();
    world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    world.CreateObject("Sound")->AddComponent<game::SoundManager>()->Sounds = &set;
    auto* mosquito = world.CreateObject("Mosquito");
    mosquito->AddComponent<engine::AudioSource>();
    mosquito->AddComponent<game::MosquitoAudioController>();
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          // Keeps the clip names in the order they were played, which the test compares as a whole
          // list.
          if (e.kind == "sound" && e.name == "play") played.push_back(e.args["clip"]);
        });
    // The test base class has a private Run of its own, so without the using declaration above
    // this name would be ambiguous.
    Run(0.02);
  }
  void TearDown() override { game::PreferenceManager::UseStore(nullptr); }
};

TEST_F(MosquitoHits, ABlowSoundsByTheWeaponThatStruck) {
  // The missing animator is reported, while the audio source on the same object is found.
  EXPECT_TRUE(log.Contains("No animator assigned"));
  EXPECT_FALSE(log.Contains("No audio source assigned"));
  auto* hub = game::GameEventHandler::Instance.Get();
  hub->HumanStrike(1);
  hub->HumanStrike(0);
  // A weapon number with no sound of its own: it must add nothing to the list, where 1 gave the
  // spray and 0 the swat.
  hub->HumanStrike(7);
  EXPECT_EQ(played, (std::vector<std::string>{"spray", "swat"}));
}

}  // namespace
