/*
 * Draws the skin cards and takes the selected one from locked through bought to worn. The saved
 * preferences decide what is shown: buying and equipping write them first, then
 * UpdateSkinProperties redraws the marks on the cards and CheckPurchaseState works out the
 * selected card's state and button again. currentSkinSelected joins the handlers, since
 * OnSkinBtnClick sets it and the buy and equip clicks act on it. An action that fails its check
 * leaves the saved values alone and is logged through Refuse.
 */
#include "game/ui/skins/SkinsPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"
#include "game/levels/props/PropSounds.h"
#include "game/services/EventManager.h"
#include "game/ui/ResourceManager.h"
#include "kit/toast/Toast.h"

namespace game {

// The keys are separate strings, so renaming a C++ member does not rename its registered key.
SKEETER_REGISTER(SkinsPanel) {
  t.Field("skinProperties", &SkinsPanel::skinProperties);
  t.Field("UpgradeCoinText", &SkinsPanel::UpgradeCoinText);
  t.Field("UpgradeIcon", &SkinsPanel::UpgradeIcon);
  t.Field("UpdateStateButtons", &SkinsPanel::UpdateStateButtons);
  t.Field("SkinButtons", &SkinsPanel::SkinButtons);
  t.Field("SkinButtonSprites", &SkinsPanel::SkinButtonSprites);
  t.Field("EquippedSkinNo", &SkinsPanel::EquippedSkinNo);
  t.Field("CurrentPurchseState", &SkinsPanel::CurrentPurchseState);
  t.Field("currentSkinSelected", &SkinsPanel::currentSkinSelected);
  t.Method("OnSkinBtnClick", &SkinsPanel::OnSkinBtnClick);
  t.Method("BuyBtnClick", &SkinsPanel::BuyBtnClick);
  t.Method("EquipBtnClick", &SkinsPanel::EquipBtnClick);
}

namespace {
constexpr engine::Color kDimmed{0.55f, 0.55f, 0.55f, 1};

// An unset reference is skipped, so a card may do without some of its marks.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (auto* o = object.Get()) o->SetActive(active);
}
}  // namespace

// Pay picks the wallet or the saved balance by the same test, so the balance that is checked is
// also the one that is charged.
int SkinsPanel::Coins() {
  if (auto* wallet = ResourceManager::Instance.Get()) return wallet->totalCoins;
  return PreferenceManager::CurrentCoins();
}

// Enabling the panel selects card 0 through the click handler, with its log line and sound, so an
// earlier selection is not kept.
void SkinsPanel::OnEnable() {
  ShowCards();
  UpdateSkinProperties();
  if (!skinProperties.empty()) OnSkinBtnClick(0);
}

void SkinsPanel::ShowCards() {
  for (const SkinProperties& card : skinProperties) {
    if (auto* image = card.IconImage.Get()) image->sprite = card.Icon;
    if (auto* text = card.CoinsText.Get()) text->text = std::to_string(card.Price);
  }
}

// The pointer leads into skinProperties and holds only while that vector is unchanged. The size is
// cast to int so that a negative index is compared as signed; -1 gives null.
const SkinProperties* SkinsPanel::Card(int index) const {
  if (index < 0 || index >= static_cast<int>(skinProperties.size())) return nullptr;
  return &skinProperties[index];
}

// Equipped is tested before purchased, because a worn skin normally has both flags. With the
// equipped flag set on cards 1 and 3 and a saved number of 3, card 3 is Equipped and card 1 falls
// through to its purchased flag. An index without a card gives None.
SkinPurchseState SkinsPanel::StateOf(int index) const {
  const SkinProperties* card = Card(index);
  if (!card) return SkinPurchseState::None;
  // A reward claimed at a level's end clears only the reward skins' flags, so an older flag
  // can outlive its skin: the card the mosquito wears (the saved skin number) is the one.
  if (PreferenceManager::GetIsSkinEquipped(card->Name) &&
      PreferenceManager::CurrentSkinNo() == index) {
    return SkinPurchseState::Equipped;
  }
  if (PreferenceManager::GetIsSkinPurchased(card->Name)) return SkinPurchseState::Purchased;
  return SkinPurchseState::None;
}

// The lock and both coin images follow the purchased flag alone. The owned mark gives way to the
// equipped one, so a bought card shows exactly one of the two.
void SkinsPanel::UpdateSkinProperties() {
  for (size_t i = 0; i < skinProperties.size(); ++i) {
    const SkinProperties& card = skinProperties[i];
    const bool locked = !PreferenceManager::GetIsSkinPurchased(card.Name);
    const bool worn = StateOf(static_cast<int>(i)) == SkinPurchseState::Equipped;
    SetActive(card.LockImage, locked);
    SetActive(card.CoinsImage, locked);
    SetActive(card.dummyCoinImage, locked);
    SetActive(card.OwnedImage, !locked && !worn);
    SetActive(card.EquippedImage, worn);
  }
}

// A bad index is logged and leaves the previous selection and its display as they were.
void SkinsPanel::OnSkinBtnClick(int index) {
  const SkinProperties* card = Card(index);
  if (!card) {
    GetWorld().GetLog().Error("SkinsPanel on '{}': no skin card {} (the panel has {})", Name(),
                              index, skinProperties.size());
    return;
  }
  // Set before CheckPurchaseState and Refuse, which both read the selection from this field.
  currentSkinSelected = index;
  HighlightCard(index);
  if (auto* text = UpgradeCoinText.Get()) text->text = std::to_string(card->Price);
  if (auto* icon = UpgradeIcon.Get()) icon->sprite = card->Icon;
  CheckPurchaseState();
  RunLog(*this, "skins", "selected",
         {{"index", index},
          {"skin", card->Name},
          {"state", EnumName(CurrentPurchseState)},
          {"price", card->Price},
          {"coins", Coins()}});
  // Too few coins does not stop the selection: with 200 coins and a price of 300 the card stays
  // selected and the player is told at once. A bought skin skips this, as its price no longer
  // matters.
  if (Coins() < card->Price && !PreferenceManager::GetIsSkinPurchased(card->Name)) {
    Refuse(*card, "coins");
  }
  PropSounds::Play(&SoundsSO::SFX_Click, 0);
}

void SkinsPanel::HighlightCard(int index) {
  for (size_t i = 0; i < SkinButtons.size(); ++i) {
    engine::Button* button = SkinButtons[i].Get();
    auto* image = button ? button->GetGameObject().GetComponent<engine::Image>() : nullptr;
    // Sprite 1 marks the selected button and sprite 0 the others. If the list is too short for a
    // look, the button keeps its present sprite.
    size_t look = static_cast<int>(i) == index ? 1 : 0;
    if (image && look < SkinButtonSprites.size()) image->sprite = SkinButtonSprites[look];
  }
}

void SkinsPanel::CheckPurchaseState() {
  CurrentPurchseState = StateOf(currentSkinSelected);
  const SkinProperties* card = Card(currentSkinSelected);
  // The enum value doubles as the position of the buy button in UpdateStateButtons, so the enum
  // and that list must keep the same order.
  auto buy = static_cast<size_t>(SkinPurchseState::None);
  if (CurrentPurchseState == SkinPurchseState::None && card && buy < UpdateStateButtons.size()) {
    if (auto* button = UpdateStateButtons[buy].Get()) {
      // The price itself is enough: at a price of 300, 299 coins turn the button off and 300 turn
      // it on.
      button->interactable = Coins() >= card->Price;
      // Buttons do not change their look by themselves; a dimmed one reads as out of reach.
      if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) {
        image->color = button->interactable ? engine::Color{1, 1, 1, 1} : kDimmed;
      }
    }
  }
  ShowStateButton(CurrentPurchseState);
}

// Only the button at the state's position stays active. If the list has no such position, all its
// buttons are hidden.
void SkinsPanel::ShowStateButton(SkinPurchseState state) {
  for (size_t i = 0; i < UpdateStateButtons.size(); ++i) {
    if (auto* button = UpdateStateButtons[i].Get()) {
      button->GetGameObject().SetActive(i == static_cast<size_t>(state));
    }
  }
}

void SkinsPanel::BuyBtnClick() {
  const SkinProperties* card = Card(currentSkinSelected);
  if (!card) return;
  // The button is off in these cases; a key or a script can still press it, and neither may
  // take coins for nothing or hand out a skin below its price.
  if (PreferenceManager::GetIsSkinPurchased(card->Name)) return Refuse(*card, "owned");
  if (Coins() < card->Price) return Refuse(*card, "coins");
  // Payment comes after both checks because Pay does not compare the price with the balance
  // itself.
  Pay(card->Price);
  PreferenceManager::SetIsSkinPurchased(card->Name);
  // The balance is read again after Pay, so without a wallet 500 coins and a price of 300 are
  // logged as 200.
  RunLog(*this, "skins", "bought",
         {{"index", currentSkinSelected},
          {"skin", card->Name},
          {"price", card->Price},
          {"coins", Coins()}});
  // Both refreshes are needed: this one changes the marks on the cards, the next one the state
  // button.
  UpdateSkinProperties();
  CheckPurchaseState();
  PropSounds::Play(&SoundsSO::SFX_Click, 1);
}

// The caller must have checked the balance; the saved one would go below zero here if the price
// were higher.
void SkinsPanel::Pay(int price) {
  if (auto* wallet = ResourceManager::Instance.Get()) {
    wallet->DeductCoins(price);
    wallet->ActiveCoinEffect(1);
  } else {
    PreferenceManager::SetCurrentCoins(PreferenceManager::CurrentCoins() - price);
  }
}

void SkinsPanel::EquipBtnClick() {
  const SkinProperties* card = Card(currentSkinSelected);
  if (!card) return;
  if (!PreferenceManager::GetIsSkinPurchased(card->Name)) return Refuse(*card, "not-bought");
  // This clears the chosen card's flag too, so it has to run before that flag is set. Afterwards
  // one card of the panel carries it.
  for (const SkinProperties& other : skinProperties)
    PreferenceManager::SetIsSkinEquipped(other.Name, false);
  PreferenceManager::SetIsSkinEquipped(card->Name, true);
  EventManager::SendDesignEvent("MainMenu:Skins:", card->Name + ":Equipped");
  PreferenceManager::SetCurrentSkinNo(currentSkinSelected);  // before the state, which reads it
  UpdateSkinProperties();
  CheckPurchaseState();
  RunLog(*this, "skins", "equipped", {{"index", currentSkinSelected}, {"skin", card->Name}});
  PropSounds::Play(&SoundsSO::SFX_Click, 1);
}

void SkinsPanel::Refuse(const SkinProperties& card, const char* reason) {
  // Comparing through string_view tests the characters; comparing the bare pointers would test
  // addresses. Only a lack of coins shows a message, the other reasons are just logged.
  if (std::string_view(reason) == "coins") {
    GetWorld().GetSystem<kit::Toast>().Show(kNoEnoughCoins, kMessageSeconds);
  }
  RunLog(*this, "skins", "refused",
         {{"index", currentSkinSelected},
          {"skin", card.Name},
          {"reason", reason},
          {"price", card.Price},
          {"coins", Coins()}});
}

}  // namespace game
