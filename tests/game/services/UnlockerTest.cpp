#include <gtest/gtest.h>

#include <string>

#include "ServicesWorld.h"
#include "engine/data/AssetDatabase.h"
#include "game/core/GameEventHandler.h"
#include "game/services/ServicesSettings.h"
#include "game/services/Unlocker.h"
#include "game/ui/ResourceManager.h"
#include "kit/toast/Toast.h"

namespace {

using game::Unlocker;

constexpr const char* kTimeCode = "0101011";
constexpr const char* kCoinsCode = "111010";

// The panel switched on with the two codes, a hub counting revives and a wallet.
struct TestPanel : ServicesWorld {
  game::ServicesSettings settings;
  Unlocker* unlocker = nullptr;
  game::ResourceManager* wallet = nullptr;
  int revives = 0;

  TestPanel() {
    settings.testModePanel = true;
    settings.testModeAddTimeCode = kTimeCode;
    settings.testModeAddCoinsCode = kCoinsCode;
    auto* hub = Make<game::GameEventHandler>("Hub");
    wallet = Make<game::ResourceManager>("Wallet");
    Run(0.02);
    hub->EOnRevive.Add([this] { ++revives; });
  }
  void MakePanel() {
    engine::GameObject* panel = world.CreateObject("Unlocker");
    panel->SetActive(false);
    unlocker = panel->AddComponent<Unlocker>();
    unlocker->settings = &settings;
    panel->SetActive(true);
    Run(0.02);
  }
  // Taps the digits of `code`, `gap` seconds of real time apart.
  void Tap(const std::string& code, double gap = 0.2) {
    for (char digit : code) {
      unlocker->OnClickTestModeButton(digit - '0');
      Run(gap);
    }
  }
  int Mismatches() const {
    int n = 0;
    for (auto& l : t->log.lines) n += l.text == "ZR >> Unlock Pswd not match";
    return n;
  }
  const std::string& Toast() { return world.GetSystem<kit::Toast>().Message(); }
};

// The time code is seven digits: at the sixth the coin code's length is reached and that
// comparison fails once; the seventh matches and revives the level.
TEST_F(TestPanel, TheTimeCodeMismatchesOnceAtTheSixthDigitThenAddsTime) {
  MakePanel();
  std::string code = kTimeCode;
  Tap(code.substr(0, 5));
  EXPECT_EQ(Mismatches(), 0);
  Tap(code.substr(5, 1));
  EXPECT_EQ(Mismatches(), 1);
  EXPECT_EQ(revives, 0);
  Tap(code.substr(6));
  EXPECT_EQ(Mismatches(), 1);
  EXPECT_EQ(revives, 1);
  EXPECT_EQ(Toast(), "Time Added");
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 0);
}

// The coin code adds 2000 exactly once: digits after it extend the same entry and cannot
// match again until the 3 s window lapses.
TEST_F(TestPanel, TheCoinCodeAddsCoinsOnce) {
  MakePanel();
  Tap(kCoinsCode);
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 2000);
  EXPECT_EQ(wallet->totalCoins, 2000);
  EXPECT_EQ(Toast(), "Coins Added");
  EXPECT_EQ(Mismatches(), 0);
  Tap(kCoinsCode);  // the seventh digit meets the time code's length and fails
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 2000);
  EXPECT_EQ(Mismatches(), 1);
  EXPECT_EQ(unlocker->EnteredDigits(), std::string(kCoinsCode) + kCoinsCode);
  EXPECT_EQ(revives, 0);

  Run(3.1);  // the window lapses: a fresh entry matches again
  EXPECT_EQ(unlocker->EnteredDigits(), "");
  Tap(kCoinsCode);
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 4000);
}

// The window counts real time, so the panel works while the game is paused; a gap of more
// than 3 s starts the entry over.
TEST_F(TestPanel, AGapOfMoreThanThreeSecondsStartsOver) {
  MakePanel();
  world.GetTime().SetTimeScale(0);
  std::string code = kCoinsCode;
  Tap(code.substr(0, 3), 2.9);
  EXPECT_EQ(unlocker->EnteredDigits(), code.substr(0, 3));
  Run(0.5);  // 3.4 s since the last tap
  EXPECT_EQ(unlocker->EnteredDigits(), "");
  Tap(code.substr(3));
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 0);
  Run(3.1);
  Tap(code, 2.5);
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 2000);
}

// Switched off, or without its settings, the panel takes itself out of the scene.
TEST_F(TestPanel, SwitchedOffThePanelIsNotInTheScene) {
  for (bool withSettings : {true, false}) {
    SCOPED_TRACE(withSettings);
    settings.testModePanel = false;
    engine::GameObject* panel = world.CreateObject("Unlocker");
    panel->SetActive(false);
    auto* u = panel->AddComponent<Unlocker>();
    if (withSettings) u->settings = &settings;
    engine::Ref<engine::GameObject> ref = panel;
    panel->SetActive(true);
    Run(0.04);
    EXPECT_FALSE(ref);
  }
  EXPECT_EQ(Names("unlocker"), (std::vector<std::string>{"removed", "removed"}));
}

// As shipped, the panel is off and both codes are digits 0 and 1 only.
TEST(TestPanelSettings, TheShippedSettingsKeepThePanelOut) {
  testing_support::TestWorld t;
  auto& assets = t.world.GetSystem<engine::AssetDatabase>();
  assets.SetRoot(SKEETER_ASSETS_DIR);
  auto settings = assets.Load<game::ServicesSettings>("data/services/Services.json");
  ASSERT_TRUE(settings);
  EXPECT_FALSE(settings->testModePanel);
  for (const std::string& code : {settings->testModeAddTimeCode, settings->testModeAddCoinsCode}) {
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(code.find_first_not_of("01"), std::string::npos) << code;
  }
}

}  // namespace
