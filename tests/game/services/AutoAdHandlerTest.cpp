#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ServicesWorld.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/core/PreferenceKeys.h"
#include "game/services/AutoAdHandler.h"
#include "game/ui/panels/UiManager.h"

namespace {

using game::AdsManager;
using game::AutoAdHandler;

// The counter with its panel and text, and an ad manager whose period is `period` seconds
// with the usual 10 s notice.
struct AutoAds : ServicesWorld {
  AdsManager* ads = nullptr;
  AutoAdHandler* handler = nullptr;
  engine::GameObject* counter = nullptr;
  engine::Text* text = nullptr;

  void Build(float period = 12) {
    ads = Make<AdsManager>("Ads");
    ads->AutoIadDuration = period;
    handler = Make<AutoAdHandler>("AutoAd");
    counter = world.CreateObject("AdCounter");
    counter->SetActive(false);
    text = counter->AddComponent<engine::Text>();
    handler->AdCounter = counter;
    handler->AdCounterText = text;
    Run(0.02);
  }
  // Makes "Gameplay" the active scene (an empty one), before anything else is built.
  void EnterGameplayScene() {
    auto dir = std::filesystem::path(SKEETER_TEST_BINARY_DIR) / "autoad";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Gameplay.json") << R"({ "objects": [] })";
    world.GetSystem<engine::SceneManager>().LoadSceneFile(dir / "Gameplay.json");
    Run(0.02);
  }
  std::vector<std::string> Ticks() const {
    std::vector<std::string> out;
    for (auto& a : Args("autoad", "tick")) out.push_back(a["text"]);
    return out;
  }
  // The real time of each tick, measured by the frames counted here.
  std::vector<int> TickFrames(double seconds) {
    std::vector<int> frames;
    size_t seen = Ticks().size();
    int frame = 0;
    for (double s = 0; s < seconds; s += 0.02, ++frame) {
      world.RunFrame(0.02);
      if (Ticks().size() != seen) {
        frames.push_back(frame);
        seen = Ticks().size();
      }
    }
    return frames;
  }
};

TEST(AutoAdFormat, MinutesAndSecondsTwoDigitsEach) {
  struct Case {
    int seconds;
    const char* text;
  };
  for (auto c : {Case{75, "01:15"}, Case{0, "00:00"}, Case{10, "00:10"}, Case{600, "10:00"},
                 Case{59, "00:59"}}) {
    EXPECT_EQ(AutoAdHandler::FormatTime(c.seconds), c.text) << c.seconds;
  }
}

// Outside the gameplay scene nothing is spared: the notice 10 s before the period's end shows
// 00:10 down to 00:00, one a real second, even while the game is paused, and one second
// after 00:00 the counter goes and the interstitial is asked for.
TEST_F(AutoAds, CountsDownInRealTimeAndThenAsksForTheInterstitial) {
  Build(12);
  ads->StartAutoAdTimer();
  Run(2.1);
  ASSERT_TRUE(counter->ActiveSelf());
  EXPECT_EQ(text->text, "AD in: 00:10");
  world.GetTime().SetTimeScale(0);  // the pause panel
  std::vector<int> frames = TickFrames(10.5);
  std::vector<std::string> expected;
  for (int s = 10; s >= 0; --s) expected.push_back("AD in: " + AutoAdHandler::FormatTime(s));
  EXPECT_EQ(Ticks(), expected);
  ASSERT_EQ(frames.size(), 10u);
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_NEAR(frames[i] - frames[i - 1], 50, 1);
  EXPECT_EQ(game::PreferenceManager::GetInt(game::PreferenceKeys::RemainingTimeValue), 0);
  EXPECT_TRUE(Args("autoad", "shown").empty());
  Run(0.6);
  EXPECT_EQ(Args("autoad", "shown").size(), 1u);
  EXPECT_TRUE(t->log.Contains("Auto iad Shown"));
  EXPECT_FALSE(counter->ActiveSelf());
  EXPECT_EQ(text->text, "");
  EXPECT_FALSE(handler->IsCounting());
}

// The first level: each notice starts the period over, logs the skip, shows no counter.
TEST_F(AutoAds, TheFirstLevelIsSparedAtEveryNotice) {
  EnterGameplayScene();
  auto* ui = Make<game::UiManager>("UiManager");
  ui->currentLevel = 1;
  Build(12);
  int resets = 0;
  ads->OnTimerReset.Add([&] { ++resets; });
  ads->StartAutoAdTimer();
  bool everShown = false;
  for (int i = 0; i < 250; ++i) {  // 5 s: the notices at 2 s and 4 s
    world.RunFrame(0.02);
    everShown |= counter->ActiveSelf();
  }
  EXPECT_FALSE(everShown);
  EXPECT_TRUE(Ticks().empty());
  EXPECT_EQ(Args("autoad", "skipped").size(), 2u);
  EXPECT_EQ(resets, 2);
  EXPECT_TRUE(t->log.Contains("Auto iad Skiped due to level 1"));
  EXPECT_TRUE(ads->timerRunning);

  // From the second level on the same notice counts down.
  ui->currentLevel = 2;
  Run(2.1);
  EXPECT_TRUE(counter->ActiveSelf());
  ASSERT_FALSE(Ticks().empty());
  EXPECT_EQ(Ticks().front(), "AD in: 00:10");
}

// Without a result-panel manager the saved level index decides; outside the gameplay scene
// nothing is the first level.
TEST_F(AutoAds, WithoutPanelsTheSavedLevelIndexDecides) {
  EnterGameplayScene();
  Build();
  struct Case {
    int saved;
    bool levelOne;
  };
  for (auto c : {Case{0, true}, Case{1, false}, Case{5, false}}) {
    game::PreferenceManager::SetCurrentLevel(c.saved);
    EXPECT_EQ(handler->IsLevelOne(), c.levelOne) << c.saved;
  }
}

TEST_F(AutoAds, OutsideTheGameplaySceneTheFirstLevelRuleNeverApplies) {
  auto* ui = Make<game::UiManager>("UiManager");
  ui->currentLevel = 1;
  game::PreferenceManager::SetCurrentLevel(0);
  Build();
  EXPECT_FALSE(handler->IsLevelOne());
}

// A rewarded ad holds the ad manager's timer: the counter keeps its value while it is open
// and goes on from there after.
TEST_F(AutoAds, AHeldTimerFreezesTheCounter) {
  Build(100);
  ads->timerRunning = true;
  handler->StartCountdown(8);
  Run(2.1);
  EXPECT_EQ(text->text, "AD in: 00:06");
  ads->timerRunning = false;
  Run(5);
  EXPECT_EQ(text->text, "AD in: 00:06");
  EXPECT_EQ(Ticks().size(), 3u);
  EXPECT_TRUE(counter->ActiveSelf());
  ads->timerRunning = true;
  Run(0.1);
  EXPECT_EQ(text->text, "AD in: 00:05");
  Run(1);
  EXPECT_EQ(text->text, "AD in: 00:04");
}

// A second notice stops the first countdown; a reset of the period hides the counter.
TEST_F(AutoAds, ANewNoticeRestartsAndAResetHides) {
  Build(100);
  ads->timerRunning = true;
  handler->StartCountdown(10);
  Run(3.05);
  handler->StartCountdown(5);
  Run(2.05);
  std::vector<std::string> ticks = Ticks();
  std::vector<std::string> expected = {"AD in: 00:10", "AD in: 00:09", "AD in: 00:08",
                                       "AD in: 00:07", "AD in: 00:05", "AD in: 00:04",
                                       "AD in: 00:03"};
  EXPECT_EQ(ticks, expected);
  ads->ResetTimer();
  EXPECT_FALSE(counter->ActiveSelf());
  EXPECT_EQ(text->text, "");
  Run(3);
  EXPECT_EQ(Ticks().size(), expected.size());
  EXPECT_TRUE(Args("autoad", "shown").empty());
}

}  // namespace
