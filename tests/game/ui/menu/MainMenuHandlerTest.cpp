/*
 * Runs the main menu with a sound manager and a game manager and checks what its buttons do to
 * settings, panels, level tracks and consent. MenuRun builds one session of the game and records
 * the clips played, the design events sent and the menu's log rows, which the tests compare.
 * Settings live in a preference store outside the run, so a test can end one run and start another
 * on the same data to see what is kept. The preference manager, the event callback and the privacy
 * flag are static, so they are cleared after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/services/EventManager.h"
#include "game/services/ServicesSettings.h"
#include "game/services/UMPConsentManager.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundsSO.h"
#include "game/ui/menu/MainMenuHandler.h"
#include "kit/toast/Toast.h"
#include "support/TestWorld.h"

namespace {

using game::MainMenuHandler;
using game::PreferenceManager;
namespace fs = std::filesystem;

// The preference stores' own log, off the terminal.
engine::Log& StoreLog() {
  // Static, so it outlives the stores built on it; they are created before a run's world exists
  // and cannot borrow that world's log.
  static engine::Log log;
  log.SetEchoToStderr(false);
  return log;
}

// The sound set and switch sprites every menu of these tests shares.
struct MenuAssets {
  std::shared_ptr<engine::AudioClip> click = engine::AudioClip::Tone("click", 900, 1);
  std::shared_ptr<engine::AudioClip> slurp = engine::AudioClip::Tone("slurp", 300, 1);
  std::shared_ptr<engine::AudioClip> music = engine::AudioClip::Tone("menu-music", 440, 3);
  game::SoundsSO set;
  engine::Sprite on[3], off[3];  // music, effects, haptics

  MenuAssets() {
    set.SFX_Click = {click.get()};
    set.SFX_Slurp = {slurp.get()};
    set.BG_MainMenu = music.get();
  }
};

// One run of the game in the main menu: a sound manager, the game manager, the menu with its
// three switch icons, and what it played, logged and sent.
struct MenuRun {
  testing_support::TestWorld t;
  engine::World& world = t.world;
  std::vector<std::string> played;  // clip names, "BG:" before music
  std::vector<std::string> events;
  std::vector<nlohmann::json> menuLog;
  game::SoundManager* sound = nullptr;
  MainMenuHandler* menu = nullptr;
  engine::Image* icons[3] = {};  // music, effects, haptics

  explicit MenuRun(MenuAssets& assets) {
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          if (e.kind == "sound" && e.name == "play") {
            std::string channel = e.args["channel"];
            played.push_back((channel == "BG" ? "BG:" : "") + e.args["clip"].get<std::string>());
          }
          if (e.kind == "menu") menuLog.push_back({{"name", e.name}, {"args", e.args}});
        });
    game::EventManager::OnDesignEvent = [this](const std::string& e) { events.push_back(e); };
    sound = world.CreateObject("Sound")->AddComponent<game::SoundManager>();
    sound->Sounds = &assets.set;
    world.CreateObject("GameManager")->AddComponent<game::GameManager>();
    auto* object = world.CreateObject("MainMenu");
    // Asleep until its fields are wired, because the menu shows the settings on the icons when it
    // starts.
    object->SetActive(false);
    menu = object->AddComponent<MainMenuHandler>();
    // Index 0, 1 and 2 mean music, effects and haptics in these tables, in icons and in the
    // assets, so one loop wires the three switches, each with its on sprite first.
    engine::Ref<engine::Image>* fields[] = {&menu->MusicImage, &menu->SoundImage,
                                            &menu->HapticsImage};
    std::vector<engine::Ref<engine::Sprite>>* sprites[] = {
        &menu->MusicsSprites, &menu->SoundSprites, &menu->HapticSprites};
    for (int i = 0; i < 3; ++i) {
      icons[i] = world.CreateObject("Icon")->AddComponent<engine::Image>();
      *fields[i] = icons[i];
      *sprites[i] = {&assets.on[i], &assets.off[i]};
    }
    menu->MenuCanvas = world.CreateObject("MenuCanvas");
    object->SetActive(true);
    world.RunFrame(0.02);
  }
  // The callback is static and captures this run; left in place, a later event would reach a
  // destroyed object.
  ~MenuRun() { game::EventManager::OnDesignEvent = nullptr; }

  int Played(const std::string& clip) const {
    return static_cast<int>(std::count(played.begin(), played.end(), clip));
  }
  bool Sent(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
};

struct Menu : ::testing::Test {
  engine::PreferenceStore prefs{engine::PreferenceStore::InMemory{}, StoreLog()};
  MenuAssets assets;
  std::unique_ptr<MenuRun> run;

  void SetUp() override {
    // The store has to be in place before the run is built, because saved settings are read as the
    // run starts.
    PreferenceManager::UseStore(&prefs);
    game::Constants::PrivacyPolicyClicked = false;
    run = std::make_unique<MenuRun>(assets);
  }
  void TearDown() override {
    // The run goes first, while the store it uses is still attached.
    run.reset();
    PreferenceManager::UseStore(nullptr);
    game::Constants::PrivacyPolicyClicked = false;
  }
  MainMenuHandler& M() { return *run->menu; }
};

TEST_F(Menu, StartsTheMusicShowsTheSettingsAndClearsTheFirstTimeFlag) {
  EXPECT_EQ(run->played, std::vector<std::string>{"BG:menu-music"});
  EXPECT_TRUE(run->Sent("MainMenu:Started"));
  EXPECT_FALSE(PreferenceManager::IsFirstTimePlaying());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(run->icons[i]->sprite.Get(), &assets.on[i]) << i;
  ASSERT_FALSE(run->menuLog.empty());
  EXPECT_EQ(run->menuLog.front()["name"], "started");
  EXPECT_EQ(run->menuLog.front()["args"]["music"], true);
}

TEST_F(Menu, SwitchingEffectsOffPlaysNoClickAndSwitchingThemOnDoes) {
  // The click follows the new setting, not the old one: switching off silences its own click, and
  // switching on is heard.
  M().ToggleSound();
  EXPECT_FALSE(run->sound->EffectsEnabled());
  EXPECT_EQ(run->Played("click"), 0);
  M().ToggleSound();
  EXPECT_TRUE(run->sound->EffectsEnabled());
  EXPECT_EQ(run->Played("click"), 1);
}

// Each switch flips its setting, saves it, shows the matching sprite, clicks and is sent.
TEST_F(Menu, EachSwitchIsSavedShownAndSent) {
  struct Case {
    const char* name;
    // Pointers to the toggle, the live setting and the saved one let the same steps check each
    // switch and catch one that changes without being saved.
    void (MainMenuHandler::*toggle)();
    bool (game::SoundManager::*setting)() const;
    bool (*saved)();
    int icon;
    const char* event;
  };
  const Case cases[] = {
      {"music", &MainMenuHandler::ToggleMusic, &game::SoundManager::MusicEnabled,
       &PreferenceManager::IsMusicEnabled, 0, "MainMenu:Settings:ToggleMusic"},
      {"effects", &MainMenuHandler::ToggleSound, &game::SoundManager::EffectsEnabled,
       &PreferenceManager::IsSoundEnabled, 1, "MainMenu:Settings:ToggleSound"},
      {"haptics", &MainMenuHandler::ToggleHaptics, &game::SoundManager::HapticsEnabled,
       &PreferenceManager::IsHapticEnabled, 2, "MainMenu:Settings:ToggleHaptics"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each switch starts on, so the first press turns it off and the second on again.
    for (bool on : {false, true}) {
      (M().*c.toggle)();
      EXPECT_EQ((run->sound->*c.setting)(), on);
      EXPECT_EQ(c.saved(), on);
      EXPECT_EQ(run->icons[c.icon]->sprite.Get(), on ? &assets.on[c.icon] : &assets.off[c.icon]);
      EXPECT_EQ(run->menuLog.back()["args"]["setting"], c.name);
      EXPECT_EQ(run->menuLog.back()["args"]["on"], on);
    }
    EXPECT_TRUE(run->Sent(c.event));
  }
  // Music and haptics clicked both ways, effects only when switched back on.
  EXPECT_EQ(run->Played("click"), 5);
  EXPECT_EQ(run->Played("BG:menu-music"), 2) << "music switched back on plays again at once";
}

TEST_F(Menu, TheTaskTrackStartsAtIndexElevenAndTheSequenceTrackAtTheFirst) {
  auto* manager = game::GameManager::Instance.Get();
  ASSERT_NE(manager, nullptr);
  auto* level = run->world.CreateObject("Level")->AddComponent<engine::Text>();
  M().LevelText = level;
  struct Case {
    void (MainMenuHandler::*choose)();
    // Levels are indexed from 0, while CurrentLeveldummy and the label count from 1: index 11 is
    // shown as Level 12.
    int index;
    bool oldLevels;
  };
  // The task track comes again last, which shows OldLevels going back to false and leaves index 11
  // saved for the next run.
  for (Case c : {Case{&MainMenuHandler::OnTaskLevelsClick, 11, false},
                 {&MainMenuHandler::OnSequenceLevelsClick, 0, true},
                 {&MainMenuHandler::OnTaskLevelsClick, 11, false}}) {
    (M().*c.choose)();
    EXPECT_EQ(PreferenceManager::CurrentLevel(), c.index);
    EXPECT_EQ(PreferenceManager::CurrentLeveldummy(), c.index + 1);
    EXPECT_EQ(manager->CurrentLevel, c.index);
    EXPECT_EQ(manager->OldLevels, c.oldLevels);
    EXPECT_EQ(level->text, "Level " + std::to_string(c.index + 1));
  }
  // The next run's game manager starts where the choice left it.
  run.reset();
  // The old run is destroyed first: its destructor clears the static event callback and would
  // otherwise wipe the one the new run has just set. The store stays, and carries the chosen level
  // over.
  run = std::make_unique<MenuRun>(assets);
  EXPECT_EQ(game::GameManager::Instance->CurrentLevel, 11);
}

TEST_F(Menu, PanelsAreFoundByNameUnderTheCanvasAndAMissingOneOnlyWarns) {
  // The name and the parent are what the menu finds it by; no field of the menu is set.
  auto* shop = run->world.CreateObject("ShopPanel", &M().MenuCanvas->GetTransform());
  shop->SetActive(false);
  M().OpenShopPanel(true);
  EXPECT_TRUE(shop->ActiveSelf());
  M().OpenShopPanel(false);
  EXPECT_FALSE(shop->ActiveSelf());
  EXPECT_TRUE(run->Sent("MainMenu:Shop:Open"));
  EXPECT_TRUE(run->Sent("MainMenu:Shop:Close"));

  // No such panel exists here, yet the press still clicks and is sent.
  M().OpenSkinsPanel(true);
  EXPECT_TRUE(run->t.log.Contains("no SkinsPanel under the menu's canvas"));
  EXPECT_TRUE(run->Sent("MainMenu:Skins:Open"));
  auto* settings = run->world.CreateObject("Settings");
  settings->SetActive(false);
  M().SettingsPanel = settings;
  M().OpenSettingsPanel(true);
  EXPECT_TRUE(settings->ActiveSelf());
  EXPECT_TRUE(run->Sent("MainMenu:Settings:Open"));
  EXPECT_EQ(run->Played("click"), 4) << "every panel button clicks";
}

TEST_F(Menu, ThePrivacyPolicyOpensTheSetAddressAndSkipsTheNextAppOpenAd) {
  fs::path dir = fs::path(SKEETER_TEST_BINARY_DIR) / "menu_privacy";
  // Removes a file left by an earlier run, which could otherwise pass for this one's result.
  fs::remove_all(dir);
  fs::create_directories(dir);
  game::ServicesSettings settings;
  // The characters & and $( ) mean something to a shell, so the address arrives unchanged only if
  // it is passed as a plain argument.
  settings.privacyPolicyUrl = "https://skeeter.example/privacy?from=menu&x=$(id)";
  M().settings = &settings;
  // After -c and the script, a shell takes the next argument as $0 and the one after it as $1: the
  // file path is $0, and the address, added at the end of the command, becomes $1. printf adds no
  // newline here, so the file holds the address exactly.
  M().opener.command = {"/bin/sh", "-c", "printf '%s' \"$1\" > \"$0\"", (dir / "url").string()};
  // The file is read right after the click, so the shell must have finished writing it.
  M().opener.waitForExit = true;
  M().PrivacyPolicyBtnClick();
  std::ifstream in(dir / "url");
  std::string opened((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(opened, settings.privacyPolicyUrl);
  EXPECT_TRUE(game::Constants::PrivacyPolicyClicked);
  EXPECT_TRUE(run->Sent("MainMenu:Settings: PrivacyPolicyTap"));
  EXPECT_EQ(run->menuLog.back()["args"]["opened"], true);
  EXPECT_FALSE(run->world.GetSystem<kit::Toast>().IsShowing());

  // A program that does not exist: the failure is logged and the address goes to a toast for the
  // player to read.
  M().opener.command = {"skeeter-no-such-url-opener"};
  M().PrivacyPolicyBtnClick();
  EXPECT_TRUE(run->t.log.Contains("No URL opener 'skeeter-no-such-url-opener'"));
  EXPECT_EQ(run->menuLog.back()["args"]["opened"], false);
  kit::Toast& toast = run->world.GetSystem<kit::Toast>();
  EXPECT_TRUE(toast.IsShowing()) << "the address is shown when it cannot be opened";
  EXPECT_EQ(toast.Message(), "Privacy policy: " + settings.privacyPolicyUrl);
  fs::remove_all(dir);
}

TEST_F(Menu, WithdrawingConsentResetsItAndAsksAgain) {
  M().WithDrawConsent();
  EXPECT_TRUE(run->t.log.Contains("no consent manager"));
  std::vector<std::string> steps;
  run->world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
      [&](const engine::RecordedEvent& e) {
        if (e.kind == "consent") steps.push_back(e.name);
      });
  run->world.CreateObject("Consent")->AddComponent<game::UMPConsentManager>();
  run->world.RunFrame(0.02);
  // Drops what the manager recorded while starting, so index 0 is the first step of the
  // withdrawal.
  steps.clear();
  M().WithDrawConsent();
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[0], "WihtdrawConsent");
  EXPECT_EQ(steps[1], "GetConsent");
  EXPECT_TRUE(run->Sent("MainMenu:Settings: WihtdrawConsentTap"));
}

// Music switched off, the game closed and started again: the menu starts silent with the off
// sprite.
TEST(MenuRestart, MusicSwitchedOffStaysOffAfterARestart) {
  fs::path dir = fs::path(SKEETER_TEST_BINARY_DIR) / "menu_restart";
  fs::remove_all(dir);
  fs::create_directories(dir);
  MenuAssets assets;
  engine::Log& log = StoreLog();
  {
    // Backed by a file and kept in a block of its own, so it is closed before the second store
    // opens the same path.
    engine::PreferenceStore store(dir / "prefs.db", log);
    PreferenceManager::UseStore(&store);
    MenuRun first(assets);
    first.menu->ToggleMusic();
    PreferenceManager::UseStore(nullptr);
  }
  engine::PreferenceStore store(dir / "prefs.db", log);
  PreferenceManager::UseStore(&store);
  {
    MenuRun second(assets);
    EXPECT_FALSE(second.sound->MusicEnabled());
    EXPECT_EQ(second.Played("BG:menu-music"), 0);
    EXPECT_EQ(second.icons[0]->sprite.Get(), &assets.off[0]);
    EXPECT_EQ(second.icons[1]->sprite.Get(), &assets.on[1]) << "effects untouched";
  }
  PreferenceManager::UseStore(nullptr);
  fs::remove_all(dir);
}

}  // namespace
