#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/core/SceneNames.h"
#include "game/powerups/PowerupTable.h"
#include "game/powerups/PowerupType.h"
#include "game/ui/shop/AbilityCardProperties.h"
#include "game/ui/shop/UpgradeProperties.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The shop panel. Its upgrades tab sells the next upgrade level of each powerup (0 to 3,
// shown as stars) at the powerup table's price; its abilities tab offers the three cards of
// the blood machine, drawn from the powerups not yet chosen (the tutorial's fixed cards while
// a tutorial runs). The upgrade cards follow the powerups' order: card i sells powerup i.
// Purchases, refusals and the cards drawn go to the run log (kind "shop").
class ShopPanel : public engine::Component {
  SKEETER_TYPE(ShopPanel, engine::Component)

 public:
  static constexpr int kTopLevel = 3;
  static constexpr float kMessageSeconds = 1.5f;
  static constexpr size_t kOfferedCards = 3;

  static engine::Ref<ShopPanel> instance;  // declared for the designers, never set

  std::vector<UpgradeProperties> upgradeProperties;
  std::vector<AbilityCardProperties> abilityProperties;
  std::vector<PowerupType> TutorialPowerups;
  std::vector<engine::Ref<engine::GameObject>> SelectedStars;
  engine::Ref<engine::GameObject> UpgradesPanel;
  engine::Ref<engine::GameObject> AbilitiesPanel;
  engine::Ref<engine::Text> BigUpgradeCardInfoText;
  engine::Ref<engine::Text> BigUpgradeCardNameText;
  engine::Ref<engine::Text> BigUpgradeCardCoinText;
  engine::Ref<engine::Button> UpgradeButton;
  std::vector<engine::Ref<engine::Button>> AbilityCardButtons;
  engine::Ref<engine::Image> BigUpgradeCardIcon;
  engine::Ref<engine::Image> UpgradePanelOpenBtn;
  engine::Ref<engine::Image> AbilityPanelOpenBtn;
  std::vector<engine::Ref<engine::Sprite>> HeaderSprites;  // 0: open tab, 1: closed tab
  int currentPowerupNo = 0;
  int currentUpgradeNo = 0;  // not used
  std::string currentPowerupName;
  std::vector<PowerupType> randomizedTypes;
  // The prices where no powerup manager is live (the main menu): the same designer table.
  engine::Ref<PowerupTable> powerupTable;

  void OpenUpgradePanel(bool status);
  void OpenAbilityPanel(bool status);
  void SelectUpgradeBtnClick(int index);
  void UpgradeBtnClick();
  void OnBackBtnClick();
  void AbilityCardBtnClick(PowerupType type);
  void updateUpgradesStars(int powerupNo);
  void updateAbilityStars(int powerupNo);
  void UpdateAbilityCardType();
  void RandomizeCardType();

  // The price of the selected card's next level as shown, or -1 when the table lacks it.
  int ShownPrice() const { return _shownPrice; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const std::vector<Powerups>* Table() const;
  // CoinsNeeded of powerup `powerup` at upgrade entry `entry`; -1 (with an error) when the
  // table has no such entry.
  int Price(int powerup, int entry) const;
  // Card `card`'s saved upgrade level, read as 0..3 whatever the store holds.
  int Level(int card) const;
  bool HasCard(int card) const;
  // The big card's price and the upgrade button, for the selected card's level.
  void RefreshOffer();
  void ShowMessage(const std::string& text) const;
  void SetUpgradeButton(bool on);
  void SetTab(bool upgrades, bool status);
  void CheckCardOrder() const;
  std::vector<PowerupType> RandomDraw() const;
  bool InScene(SceneNames scene) const;

  int _shownPrice = -1;
};

}  // namespace game
