/*
 * Runs the main menu's start-up and its button handlers. Awake looks for the skins and shop
 * panels, then Start fills the display from the current settings and stored level. The switches
 * read their state through Music, Effects and Haptics, which prefer the sound manager and fall
 * back to the saved preference, and the toggles write by the same route. Panel buttons meet in
 * ShowPanel and track buttons in ChooseTrack. Managers are fetched at each use and tested for
 * null, so the menu still responds when one is absent.
 */
#include "game/ui/menu/MainMenuHandler.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"
#include "game/services/EventManager.h"
#include "game/services/ServicesSettings.h"
#include "game/services/UMPConsentManager.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundsSO.h"
#include "game/ui/ResourceManager.h"
#include "game/ui/panels/PanelAds.h"
#include "kit/toast/Toast.h"

#ifndef SKEETER_VERSION
// Used when the build defines no version; the menu then shows "vdev".
#define SKEETER_VERSION "dev"
#endif

namespace game {

// The quoted names are separate from the C++ identifiers, so renaming a member does not rename
// what is registered here.
SKEETER_REGISTER(MainMenuHandler) {
  t.Field("MainPanel", &MainMenuHandler::MainPanel);
  t.Field("SettingsPanel", &MainMenuHandler::SettingsPanel);
  t.Field("SkinsPanel", &MainMenuHandler::SkinsPanel);
  t.Field("ShopPanel", &MainMenuHandler::ShopPanel);
  t.Field("MenuCanvas", &MainMenuHandler::MenuCanvas);
  t.Field("VersionText", &MainMenuHandler::VersionText);
  t.Field("LevelText", &MainMenuHandler::LevelText);
  t.Field("SoundImage", &MainMenuHandler::SoundImage);
  t.Field("MusicImage", &MainMenuHandler::MusicImage);
  t.Field("HapticsImage", &MainMenuHandler::HapticsImage);
  t.Field("SoundSprites", &MainMenuHandler::SoundSprites);
  t.Field("MusicsSprites", &MainMenuHandler::MusicsSprites);
  t.Field("HapticSprites", &MainMenuHandler::HapticSprites);
  t.Field("settings", &MainMenuHandler::settings);
  t.Method("OnPlayBtnClick", &MainMenuHandler::OnPlayBtnClick);
  t.Method("ShowInterstitialAd", &MainMenuHandler::ShowInterstitialAd);
  t.Method("OnTaskLevelsClick", &MainMenuHandler::OnTaskLevelsClick);
  t.Method("OnSequenceLevelsClick", &MainMenuHandler::OnSequenceLevelsClick);
  t.Method("OpenSettingsPanel", &MainMenuHandler::OpenSettingsPanel);
  t.Method("OpenSkinsPanel", &MainMenuHandler::OpenSkinsPanel);
  t.Method("OpenShopPanel", &MainMenuHandler::OpenShopPanel);
  t.Method("ToggleMusic", &MainMenuHandler::ToggleMusic);
  t.Method("ToggleSound", &MainMenuHandler::ToggleSound);
  t.Method("ToggleHaptics", &MainMenuHandler::ToggleHaptics);
  t.Method("PrivacyPolicyBtnClick", &MainMenuHandler::PrivacyPolicyBtnClick);
  t.Method("WithDrawConsent", &MainMenuHandler::WithDrawConsent);
}

namespace {

constexpr const char* kMenu = "MainMenu";

// May return null, so callers test the result before using it.
SoundManager* Sound() {
  return SoundManager::instance.Get();
}

// Takes a pointer to member rather than a clip list, so the list is only reached once both the
// manager and its sound set are known to exist.
void PlayFirst(SoundsSO::Clips SoundsSO::*clips) {
  SoundManager* sound = Sound();
  if (sound && sound->Sounds) sound->PlayEffect(SoundsSO::At(sound->Sounds.Get()->*clips, 0));
}

// [0] while on, [1] while off; a missing sprite leaves the icon as it is.
void ShowSwitch(const engine::Ref<engine::Image>& icon,
                const std::vector<engine::Ref<engine::Sprite>>& sprites, bool on) {
  engine::Image* image = icon.Get();
  size_t index = on ? 0 : 1;
  // With a single sprite in the list, switching off asks for index 1, which is out of range, so
  // the "on" picture stays.
  if (image && index < sprites.size() && sprites[index]) image->sprite = sprites[index];
}

}  // namespace

std::string MainMenuHandler::Version() {
  return SKEETER_VERSION;
}

// Has to read from the place ToggleMusic writes to; otherwise a press would work out its new value
// from a stale one. The same holds for Effects and Haptics with their toggles.
bool MainMenuHandler::Music() const {
  SoundManager* sound = Sound();
  return sound ? sound->MusicEnabled() : PreferenceManager::IsMusicEnabled();
}

bool MainMenuHandler::Effects() const {
  SoundManager* sound = Sound();
  return sound ? sound->EffectsEnabled() : PreferenceManager::IsSoundEnabled();
}

bool MainMenuHandler::Haptics() const {
  SoundManager* sound = Sound();
  return sound ? sound->HapticsEnabled() : PreferenceManager::IsHapticEnabled();
}

void MainMenuHandler::Awake() {
  FindPanel(SkinsPanel, kSkinsPanelName);
  FindPanel(ShopPanel, kShopPanelName);
}

// Keeps a panel that is already set and leaves the reference null when the search fails, so it can
// be called repeatedly and may succeed later.
void MainMenuHandler::FindPanel(engine::Ref<engine::GameObject>& panel, const char* name) {
  if (panel || !MenuCanvas) return;
  if (engine::Transform* found = MenuCanvas->GetTransform().Find(name)) {
    panel = &found->GetGameObject();
  }
}

void MainMenuHandler::Start() {
  // The counterpart of the call in OnPlayBtnClick, which passes true when play is pressed.
  if (auto* wallet = ResourceManager::Instance.Get()) wallet->OnEnterGameplay(false);
  if (engine::Text* version = VersionText.Get()) version->text = "v" + Version();
  if (SoundManager* sound = Sound()) sound->PlayMainMenuMusic(1);
  EventManager::SendDesignEvent(kMenu, ":Started");
  // Reaching the menu is enough to clear this flag, whether or not play is pressed afterwards.
  PreferenceManager::SetIsFirstTimePlaying(false);
  ShowSwitches();
  ShowLevel();
  RunLog(*this, "menu", "started",
         {{"level", PreferenceManager::CurrentLevel()},
          {"shownLevel", PreferenceManager::CurrentLeveldummy()},
          {"coins", PreferenceManager::CurrentCoins()},
          {"music", Music()},
          {"effects", Effects()},
          {"haptics", Haptics()},
          {"version", Version()}});
}

// Sets all three icons once at start; after that each toggle updates only its own.
void MainMenuHandler::ShowSwitches() {
  ShowSwitch(MusicImage, MusicsSprites, Music());
  ShowSwitch(SoundImage, SoundSprites, Effects());
  ShowSwitch(HapticsImage, HapticSprites, Haptics());
}

// Shows the separately stored display number, not CurrentLevel: after OnTaskLevelsClick the level
// is 11 and the text reads "Level 12".
void MainMenuHandler::ShowLevel() {
  if (engine::Text* level = LevelText.Get()) {
    level->text = fmt::format("Level {}", PreferenceManager::CurrentLeveldummy());
  }
}

void MainMenuHandler::OnPlayBtnClick() {
  if (auto* wallet = ResourceManager::Instance.Get()) wallet->OnEnterGameplay(true);
  EventManager::SendDesignEvent(kMenu, ":PlayBtnClick");
  RunLog(*this, "menu", "play", {{"level", PreferenceManager::CurrentLevel()}});
  // No result is taken from the ad, so the scene load below is requested whether or not one was
  // shown.
  ShowInterstitialAd("LoadingGameplay");
  if (auto* manager = GameManager::Instance.Get()) {
    manager->LoadScene(SceneNames::Loading);
  } else {
    GetWorld().GetLog().Error("MainMenuHandler: no GameManager to load the loading scene");
  }
  PlayClick();
  PlayFirst(&SoundsSO::SFX_Slurp);
}

void MainMenuHandler::ShowInterstitialAd(const std::string& adPlacement) {
  PanelAds::ShowInterstitialAd(*this, adPlacement);
}

void MainMenuHandler::OnTaskLevelsClick() {
  ChooseTrack(11, false);
}

void MainMenuHandler::OnSequenceLevelsClick() {
  ChooseTrack(0, true);
}

// Overwrites the stored level, and also updates the GameManager if there is one so that both hold
// the same number. Nothing is loaded here; the choice takes effect on the menu's text at once.
void MainMenuHandler::ChooseTrack(int level, bool oldLevels) {
  PreferenceManager::SetCurrentLevel(level);
  // The displayed number counts from one: level 0 is stored for display as 1.
  PreferenceManager::SetCurrentLeveldummy(level + 1);
  if (auto* manager = GameManager::Instance.Get()) {
    manager->CurrentLevel = level;
    manager->OldLevels = oldLevels;
  }
  // Must follow the preference writes, because it reads the display number back from there.
  ShowLevel();
  RunLog(*this, "menu", "track", {{"level", level}, {"tasks", !oldLevels}});
}

void MainMenuHandler::OpenSettingsPanel(bool status) {
  EventManager::SendDesignEvent(kMenu, status ? ":Settings:Open" : ":Settings:Close");
  PlayClick();
  // Awake does not search for this panel, so if it was left unassigned the first lookup happens
  // inside this call.
  ShowPanel(SettingsPanel, "SettingsPanel", status);
}

void MainMenuHandler::OpenSkinsPanel(bool status) {
  EventManager::SendDesignEvent(kMenu, status ? ":Skins:Open" : ":Skins:Close");
  ShowPanel(SkinsPanel, kSkinsPanelName, status);
  PlayClick();
}

void MainMenuHandler::OpenShopPanel(bool status) {
  EventManager::SendDesignEvent(kMenu, status ? ":Shop:Open" : ":Shop:Close");
  ShowPanel(ShopPanel, kShopPanelName, status);
  PlayClick();
}

// Returns whether the panel was found. The open handlers ignore the result, so their event and
// click go ahead either way.
bool MainMenuHandler::ShowPanel(engine::Ref<engine::GameObject>& panel, const char* name,
                                bool status) {
  // Tries the lookup again for a panel that was absent during Awake; as the reference is the
  // member itself, a find is kept for later calls.
  FindPanel(panel, name);
  engine::GameObject* object = panel.Get();
  if (!object) {
    GetWorld().GetLog().Warning("MainMenuHandler: no {} under the menu's canvas; nothing to {}",
                                name, status ? "open" : "close");
    return false;
  }
  object->SetActive(status);
  RunLog(*this, "menu", "panel", {{"panel", name}, {"open", status}});
  return true;
}

void MainMenuHandler::ToggleMusic() {
  // Worked out once before anything changes, so the setting, the icon and the log entry all agree.
  bool on = !Music();
  if (SoundManager* sound = Sound()) {
    sound->SetMusicEnabled(on);
    // The menu's music starts again at once rather than at the next scene.
    if (on) sound->PlayMainMenuMusic(1);
  } else {
    // Written directly only when there is no sound manager; otherwise the change goes through the
    // manager alone.
    PreferenceManager::SetIsMusicEnabled(on);
  }
  PlayClick();
  ShowSwitch(MusicImage, MusicsSprites, on);
  EventManager::SendDesignEvent(kMenu, ":Settings:ToggleMusic");
  RunLog(*this, "menu", "switch", {{"setting", "music"}, {"on", on}});
}

void MainMenuHandler::ToggleSound() {
  bool on = !Effects();
  if (SoundManager* sound = Sound()) {
    // Applied before PlayClick, so the click already follows the new setting.
    sound->SetEffectsEnabled(on);
  } else {
    PreferenceManager::SetIsSoundEnabled(on);
  }
  PlayClick();  // silent when effects were just switched off
  ShowSwitch(SoundImage, SoundSprites, on);
  EventManager::SendDesignEvent(kMenu, ":Settings:ToggleSound");
  RunLog(*this, "menu", "switch", {{"setting", "effects"}, {"on", on}});
}

// Follows the same steps as ToggleSound; unlike music, nothing has to be restarted after switching
// on.
void MainMenuHandler::ToggleHaptics() {
  bool on = !Haptics();
  if (SoundManager* sound = Sound()) {
    sound->SetHapticsEnabled(on);
  } else {
    PreferenceManager::SetIsHapticEnabled(on);
  }
  PlayClick();
  ShowSwitch(HapticsImage, HapticSprites, on);
  EventManager::SendDesignEvent(kMenu, ":Settings:ToggleHaptics");
  RunLog(*this, "menu", "switch", {{"setting", "haptics"}, {"on", on}});
}

void MainMenuHandler::PrivacyPolicyBtnClick() {
  // Missing settings and an unset address both end as an empty string, and so share the warning
  // below.
  std::string url = settings ? settings->privacyPolicyUrl : std::string();
  // Stays false both for an empty address and for a failed open; the logged url tells the two
  // apart.
  bool opened = false;
  if (url.empty()) {
    GetWorld().GetLog().Warning("MainMenuHandler: no privacy-policy address is set");
  } else {
    opened = opener.Open(url, GetWorld().GetLog());
    // Without a browser the player still gets the address, on screen.
    if (!opened) GetWorld().GetSystem<kit::Toast>().Show("Privacy policy: " + url, 5);
  }
  PlayClick();
  EventManager::SendDesignEvent(kMenu, ":Settings: PrivacyPolicyTap");
  // Set on every tap, even when no page could be opened.
  Constants::PrivacyPolicyClicked = true;
  RunLog(*this, "menu", "privacy-policy", {{"url", url}, {"opened", opened}});
}

void MainMenuHandler::WithDrawConsent() {
  if (UMPConsentManager* consent = UMPConsentManager::Instance.Get()) {
    // Withdrawal comes first, then consent is requested anew; in the other order the withdrawal
    // would follow the new request.
    consent->WihtdrawConsent();
    consent->GetConsent();
  } else {
    GetWorld().GetLog().Warning("MainMenuHandler: no consent manager; nothing to withdraw");
  }
  EventManager::SendDesignEvent(kMenu, ":Settings: WihtdrawConsentTap");
  // "asked" records only that a consent manager was present, not what the player answered.
  RunLog(*this, "menu", "withdraw-consent",
         {{"asked", UMPConsentManager::Instance.Get() != nullptr}});
}

// Does nothing without a sound manager or its sound set, so handlers call it unconditionally.
void MainMenuHandler::PlayClick() {
  PlayFirst(&SoundsSO::SFX_Click);
}

}  // namespace game
