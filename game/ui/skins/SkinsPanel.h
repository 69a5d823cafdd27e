#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/ui/skins/SkinProperties.h"
#include "game/ui/skins/SkinPurchseState.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// The main menu's skins panel: the player picks a card, buys its skin with coins and equips
// it. Bought and equipped are saved per skin name; the equipped card's index is saved as the
// skin the mosquito wears in the next scene (so the cards keep the model's skin order).
class SkinsPanel : public engine::Component {
  SKEETER_TYPE(SkinsPanel, engine::Component)

 public:
  static constexpr const char* kNoEnoughCoins = "No Enough Coins!";
  static constexpr float kMessageSeconds = 1.5f;

  std::vector<SkinProperties> skinProperties;
  engine::Ref<engine::Text> UpgradeCoinText;
  engine::Ref<engine::Image> UpgradeIcon;
  // Indexed by SkinPurchseState: buy, equip, equipped marker.
  std::vector<engine::Ref<engine::Button>> UpdateStateButtons;
  std::vector<engine::Ref<engine::Button>> SkinButtons;
  // 0: a card button not selected, 1: the selected one.
  std::vector<engine::Ref<engine::Sprite>> SkinButtonSprites;
  int EquippedSkinNo = 0;  // not used
  SkinPurchseState CurrentPurchseState = SkinPurchseState::None;
  int currentSkinSelected = 0;

  void UpdateSkinProperties();
  void OnSkinBtnClick(int index);
  void CheckPurchaseState();
  void BuyBtnClick();
  void EquipBtnClick();

  // The state of card `index` from the saved values: equipped when its flag is set and it
  // is the saved skin number.
  SkinPurchseState StateOf(int index) const;
  // The wallet's balance, or the saved one when the scene has no wallet.
  static int Coins();

 protected:
  void OnEnable() override;

 private:
  const SkinProperties* Card(int index) const;
  void ShowCards();
  void HighlightCard(int index);
  void ShowStateButton(SkinPurchseState state);
  void Pay(int price);
  void Refuse(const SkinProperties& card, const char* reason);
};

}  // namespace game
