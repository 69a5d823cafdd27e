#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/browser/UrlOpener.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class ServicesSettings;

// The main menu's controller: the menu music, version and level number, the settings, skins
// and shop panels, the music, effects and haptics switches, the two level tracks, play (an
// interstitial, then the loading scene), the privacy policy and the withdrawal of consent.
// The skins and shop panels are other templates placed under `MenuCanvas` as "SkinsPanel"
// and "ShopPanel"; while one is absent its button only warns.
class MainMenuHandler : public engine::Component {
  SKEETER_TYPE(MainMenuHandler, engine::Component)

 public:
  static constexpr const char* kSkinsPanelName = "SkinsPanel";
  static constexpr const char* kShopPanelName = "ShopPanel";

  engine::Ref<engine::GameObject> MainPanel;
  engine::Ref<engine::GameObject> SettingsPanel;
  engine::Ref<engine::GameObject> SkinsPanel;
  engine::Ref<engine::GameObject> ShopPanel;
  engine::Ref<engine::GameObject> MenuCanvas;
  engine::Ref<engine::Text> VersionText;
  engine::Ref<engine::Text> LevelText;
  engine::Ref<engine::Image> SoundImage;
  engine::Ref<engine::Image> MusicImage;
  engine::Ref<engine::Image> HapticsImage;
  // [0] shown while the setting is on, [1] while it is off.
  std::vector<engine::Ref<engine::Sprite>> SoundSprites;
  std::vector<engine::Ref<engine::Sprite>> MusicsSprites;
  std::vector<engine::Ref<engine::Sprite>> HapticSprites;
  // The privacy-policy address comes from the services' settings.
  engine::Ref<ServicesSettings> settings;
  kit::UrlOpener opener;

  void OnPlayBtnClick();
  void ShowInterstitialAd(const std::string& adPlacement);
  void OnTaskLevelsClick();
  void OnSequenceLevelsClick();
  void OpenSettingsPanel(bool status);
  void OpenSkinsPanel(bool status);
  void OpenShopPanel(bool status);
  void ToggleMusic();
  void ToggleSound();
  void ToggleHaptics();
  void PrivacyPolicyBtnClick();
  void WithDrawConsent();

  static std::string Version();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void FindPanel(engine::Ref<engine::GameObject>& panel, const char* name);
  bool ShowPanel(engine::Ref<engine::GameObject>& panel, const char* name, bool status);
  void ChooseTrack(int level, bool oldLevels);
  void PlayClick();
  void ShowSwitches();
  void ShowLevel();

  // Whether music, effects and haptics are on without a sound manager (tests, bare scenes).
  bool Music() const;
  bool Effects() const;
  bool Haptics() const;
};

}  // namespace game
