/*
 * Checks the level countdown by what a player would see and hear: the text, its colour and scale,
 * the warning sound and the end event. A sink on the world's recorder collects events, and the
 * tests count them by kind and name, which shows that something happened once and not just that it
 * happened. Each timer test starts the countdown with ToggleTimerRunning and steps frames up to a
 * chosen time left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEventHandler.h"
#include "game/core/PreferenceManager.h"
#include "game/levels/guidance/CountdownTimer.h"
#include "game/sound/SoundManager.h"
#include "support/TestWorld.h"

namespace {

class Countdown : public ::testing::Test {
 protected:
  Countdown() {
    game::PreferenceManager::UseStore(&store);
    // Added before the hub, the sound manager and the timer are made, so nothing they record is
    // missed.
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) { events.push_back(e); });
    hub = world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    // The fixture's shared pointers keep the clip and the sound table alive while the sound
    // manager uses them.
    sounds->SFX_Countdown = countdownClip.get();
    auto* sound = world.CreateObject("Sound")->AddComponent<game::SoundManager>();
    sound->Sounds = sounds.get();
    auto* textObject = world.CreateObject("Timer");
    textObject->AddComponent<engine::RectTransform>();
    text = textObject->AddComponent<engine::Text>();
    timer = world.CreateObject("Countdown")->AddComponent<game::CountdownTimer>();
    timer->timerText = text;
    world.RunFrame(0.02);  // Start: the timer listens for revives
  }
  ~Countdown() override { game::PreferenceManager::UseStore(nullptr); }

  int Count(const std::string& kind, const std::string& name) const {
    int n = 0;
    // Adds 1 for each event where both kind and name match.
    for (const auto& e : events) n += e.kind == kind && e.name == name;
    return n;
  }
  // Frames of 0.02 s until the time left is at most `left` or the countdown stopped.
  void RunUntilLeft(float left) {
    // The cap of 100000 frames, 2000 s of game time, keeps a timer that does not advance from
    // hanging the test. Callers check the state afterwards, as the loop does not say which
    // condition ended it.
    for (int i = 0; i < 100000 && timer->timerRunning && timer->currentTime > left; ++i) {
      world.RunFrame(0.02);
    }
  }
  bool IsRed() const { return text->color == engine::Color{1, 0, 0, 1}; }
  float TextScale() const { return text->GetTransform().LocalScale().x; }

  engine::World world = testing_support::QuietWorld();
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
  std::vector<engine::RecordedEvent> events;
  std::shared_ptr<game::SoundsSO> sounds = std::make_shared<game::SoundsSO>();
  std::shared_ptr<engine::AudioClip> countdownClip =
      engine::AudioClip::Tone("sound/countdown", 880, 12);
  game::GameEventHandler* hub = nullptr;
  engine::Text* text = nullptr;
  game::CountdownTimer* timer = nullptr;
};

TEST_F(Countdown, SeventyFiveSecondsWarnAtTenAndEndAtOneShowingZero) {
  timer->ToggleTimerRunning(true, 75);
  EXPECT_EQ(text->text, "01:15");

  // Frames of 0.02 s stop this between 10.03 and 10.05 s left, just before the warning is due.
  RunUntilLeft(10.05f);
  EXPECT_FALSE(IsRed()) << "warned early, with " << timer->currentTime << " s left";
  EXPECT_EQ(Count("sound", "play"), 0);
  RunUntilLeft(10);
  EXPECT_TRUE(IsRed());
  // The first frame at or below 10 s may land on 10 or slightly under it, and the text cuts off
  // fractions, so either reading is right.
  EXPECT_TRUE(text->text == "00:09" || text->text == "00:10") << text->text;
  EXPECT_EQ(Count("sound", "play"), 1);
  world.RunFrame(0.125);
  EXPECT_GT(TextScale(), 1.02f) << "the red text pulses";

  // Stops just above 1 s, where the countdown still runs and shows its last second.
  RunUntilLeft(1.03f);
  EXPECT_EQ(Count("hub", "EOnTimerEnded"), 0);
  EXPECT_EQ(text->text, "00:01");
  // The countdown ends at 1 s left, not at 0: it then sets the time to 0 itself, stops the sound
  // and raises the end event.
  RunUntilLeft(1);
  EXPECT_FALSE(timer->timerRunning);
  EXPECT_EQ(timer->currentTime, 0);
  EXPECT_EQ(text->text, "00:00");
  EXPECT_EQ(Count("hub", "EOnTimerEnded"), 1);
  EXPECT_EQ(Count("sound", "stop"), 1);
  testing_support::RunSeconds(world, 2);
  EXPECT_EQ(Count("hub", "EOnTimerEnded"), 1) << "a stopped countdown ends once";
  EXPECT_EQ(Count("countdown", "warning"), 1);
  // One tick a second down to the end's 0.
  std::vector<int> ticks;
  for (const auto& e : events) {
    if (e.kind == "countdown" && e.name == "tick") ticks.push_back(e.args.at("seconds"));
  }
  // A first tick of 10 gives eleven ticks down to 0 and a first tick of 9 gives ten, so ten is the
  // least to expect. The jump from 1 s to the end still yields a tick of 0.
  ASSERT_GE(ticks.size(), 10u);
  EXPECT_LE(ticks.front(), 10);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], ticks[i - 1] - 1);
  EXPECT_EQ(ticks.back(), 0);
}

TEST_F(Countdown, ReviveGivesTwoWhiteStillMinutesAndNoSecondWarning) {
  // Twelve seconds is just enough to pass the warning at ten, so the revive meets a red, pulsing
  // text.
  timer->ToggleTimerRunning(true, 12);
  RunUntilLeft(1);
  ASSERT_EQ(Count("hub", "EOnTimerEnded"), 1);
  ASSERT_TRUE(IsRed());

  hub->Revive();
  EXPECT_TRUE(timer->timerRunning);
  EXPECT_EQ(text->text, "02:00");
  EXPECT_EQ(text->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(TextScale(), 1);
  // Half a second of frames gives a pulse that was still running time to change the scale.
  testing_support::RunSeconds(world, 0.5);
  EXPECT_FLOAT_EQ(TextScale(), 1) << "the pulse stopped with the revive";

  // The second run passes ten seconds again, yet the warning and sound counts stay at 1 and the
  // text stays white; only the end event comes a second time.
  RunUntilLeft(1);
  EXPECT_EQ(Count("hub", "EOnTimerEnded"), 2);
  EXPECT_EQ(Count("countdown", "warning"), 1);
  EXPECT_EQ(Count("sound", "play"), 1);
  EXPECT_EQ(text->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(text->text, "00:00");
}

TEST_F(Countdown, StandsStillUntilStartedAndWhenTimeIsPaused) {
  testing_support::RunSeconds(world, 1);
  EXPECT_EQ(Count("hub", "EOnTimerEnded"), 0);
  timer->ToggleTimerRunning(true, 30);
  world.GetTime().SetTimeScale(0);
  // Forty seconds of frames would use up the 30 if the timer counted real time; at time scale 0 it
  // loses nothing.
  testing_support::RunSeconds(world, 40);
  EXPECT_FLOAT_EQ(timer->currentTime, 30);
  EXPECT_EQ(Count("hub", "EOnTimerEnded"), 0);
}

TEST(CountdownFormat, WholeMinutesAndWholeSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // Fractions are cut off, not rounded: 59.99 stays at 00:59 and 0.4 shows 00:00. 75 splits into
  // one minute and 15 seconds.
  for (auto c : {Case{75, "01:15"}, Case{120, "02:00"}, Case{59.99f, "00:59"},
                 Case{600.5f, "10:00"}, Case{0.4f, "00:00"}}) {
    EXPECT_EQ(game::CountdownTimer::Format(c.seconds), c.shown) << c.seconds;
  }
}

}  // namespace
