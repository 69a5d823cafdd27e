/*
 * Runs the shop's two tabs, one selling upgrade levels for coins and one offering drawn ability
 * cards. Selecting an upgrade card sets currentPowerupNo, which the offer, the big card's stars
 * and the purchase all go by; levels and coins are read back from PreferenceManager each time
 * rather than kept here. On the other tab RandomizeCardType fills randomizedTypes and binds the
 * buttons, UpdateAbilityCardType copies the looks from the matching upgrade cards, and
 * AbilityCardBtnClick records the choice and closes the panel. Both tabs index upgradeProperties
 * by powerup value, so its order matters.
 */
#include "game/ui/shop/ShopPanel.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"
#include "game/powerups/AbilityManager.h"
#include "game/powerups/PowerupManager.h"
#include "game/powerups/SoundSetClip.h"
#include "game/tutorial/TutorialEventHandler.h"
#include "game/ui/ResourceManager.h"
#include "kit/toast/Toast.h"

namespace game {

namespace {

const char* const kFullyUpgraded = " Is Fully Upgraded!";
const char* const kUpgraded = " Upgraded!";

// Unset references are skipped here and in SetText, so a card may lack a star, a label or a
// highlight.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// The first `count` of `stars` shown, the rest hidden.
void ShowStars(const std::vector<engine::Ref<engine::GameObject>>& stars, int count) {
  // The index is compared as an int so that a count of 0 or less hides the whole row. A count of 2
  // shows stars 0 and 1.
  for (size_t i = 0; i < stars.size(); ++i) SetActive(stars[i], static_cast<int>(i) < count);
}

nlohmann::json TypeNames(const std::vector<PowerupType>& types) {
  nlohmann::json names = nlohmann::json::array();
  for (PowerupType type : types) names.push_back(EnumName(type));
  return names;
}

}  // namespace

engine::Ref<ShopPanel> ShopPanel::instance;

SKEETER_REGISTER(ShopPanel) {
  t.Field("upgradeProperties", &ShopPanel::upgradeProperties)
      .Field("abilityProperties", &ShopPanel::abilityProperties)
      .Field("TutorialPowerups", &ShopPanel::TutorialPowerups)
      .Field("SelectedStars", &ShopPanel::SelectedStars)
      .Field("UpgradesPanel", &ShopPanel::UpgradesPanel)
      .Field("AbilitiesPanel", &ShopPanel::AbilitiesPanel)
      .Field("BigUpgradeCardInfoText", &ShopPanel::BigUpgradeCardInfoText)
      .Field("BigUpgradeCardNameText", &ShopPanel::BigUpgradeCardNameText)
      .Field("BigUpgradeCardCoinText", &ShopPanel::BigUpgradeCardCoinText)
      .Field("UpgradeButton", &ShopPanel::UpgradeButton)
      .Field("AbilityCardButtons", &ShopPanel::AbilityCardButtons)
      .Field("BigUpgradeCardIcon", &ShopPanel::BigUpgradeCardIcon)
      .Field("UpgradePanelOpenBtn", &ShopPanel::UpgradePanelOpenBtn)
      .Field("AbilityPanelOpenBtn", &ShopPanel::AbilityPanelOpenBtn)
      .Field("HeaderSprites", &ShopPanel::HeaderSprites)
      .Field("currentPowerupNo", &ShopPanel::currentPowerupNo)
      .Field("powerupTable", &ShopPanel::powerupTable);
  // AbilityCardBtnClick is not in this list: it needs the drawn powerup, so RandomizeCardType
  // binds it in code.
  t.Method("OpenUpgradePanel", &ShopPanel::OpenUpgradePanel)
      .Method("OpenAbilityPanel", &ShopPanel::OpenAbilityPanel)
      .Method("SelectUpgradeBtnClick", &ShopPanel::SelectUpgradeBtnClick)
      .Method("UpgradeBtnClick", &ShopPanel::UpgradeBtnClick)
      .Method("OnBackBtnClick", &ShopPanel::OnBackBtnClick);
}

void ShopPanel::Start() {
  CheckCardOrder();
  for (size_t n = 0; n < upgradeProperties.size(); ++n) {
    UpgradeProperties& card = upgradeProperties[n];
    SetText(card.NameText, card.Name);
    if (engine::Image* image = card.iconImage.Get()) {
      image->sprite = card.icon;
      image->SetNativeSize();
    }
    // The type's number serves as the card index here, which is right only while the cards keep
    // the order CheckCardOrder looks for.
    updateUpgradesStars(static_cast<int>(card.type));
  }
  // Gameplay starts on the abilities tab. Card 0 is selected all the same, so the upgrades tab
  // already holds a valid offer when the player turns to it.
  if (InScene(SceneNames::Gameplay)) OpenAbilityPanel(true);
  SelectUpgradeBtnClick(0);
}

void ShopPanel::OnEnable() {
  RunLog(*this, "shop", "opened", {{"panel", GetGameObject().Name()}});
  // Outside a tutorial each opening during gameplay draws anew, so powerups chosen since the last
  // opening drop out of the offer.
  if (InScene(SceneNames::Gameplay)) RandomizeCardType();
}

bool ShopPanel::InScene(SceneNames scene) const {
  auto* scenes = GetWorld().FindSystem<engine::SceneManager>();
  // Without a scene manager no scene matches, and the steps tied to gameplay are skipped.
  return scenes && scenes->ActiveSceneName() == GameManager::GetSceneName(scene);
}

// The panel reaches powerup i through card i; a card out of place would sell one powerup
// at another's price.
void ShopPanel::CheckCardOrder() const {
  // Only reports: the cards are neither reordered nor disabled. A card at position 2 whose type
  // has the value 3 gives one error.
  for (size_t n = 0; n < upgradeProperties.size(); ++n) {
    if (static_cast<size_t>(upgradeProperties[n].type) == n) continue;
    GetWorld().GetLog().Error(
        "shop: upgrade card {} (\"{}\") sells {}, expected {}: cards follow the powerups' order", n,
        upgradeProperties[n].Name, EnumName(upgradeProperties[n].type),
        EnumName(static_cast<PowerupType>(n)));
  }
}

const std::vector<Powerups>* ShopPanel::Table() const {
  // A live manager's list comes first, but an empty one falls through to the designers' table. The
  // pointer is borrowed from whichever owner supplied it, and null means that neither is there.
  if (PowerupManager* manager = PowerupManager::instance.Get()) {
    if (!manager->powerups.empty()) return &manager->powerups;
  }
  if (const PowerupTable* table = powerupTable.Get()) return &table->powerups;
  return nullptr;
}

// A missing price is -1 and not 0, because 0 would pass the coin check and give the level away.
int ShopPanel::Price(int powerup, int entry) const {
  const std::vector<Powerups>* table = Table();
  if (table && powerup >= 0 && static_cast<size_t>(powerup) < table->size()) {
    const auto& upgrades = (*table)[powerup].powerupUpgrades;
    if (entry >= 0 && static_cast<size_t>(entry) < upgrades.size()) {
      return upgrades[entry].CoinsNeeded;
    }
  }
  GetWorld().GetLog().Error("shop: no price for powerup {} at upgrade entry {}{}", powerup, entry,
                            table ? " in the powerup table" : ": no powerup table");
  return -1;
}

bool ShopPanel::HasCard(int card) const {
  return card >= 0 && static_cast<size_t>(card) < upgradeProperties.size();
}

int ShopPanel::Level(int card) const {
  if (!HasCard(card)) return 0;
  // The store is keyed by the enum's name, not by the card's position or its displayed Name, so
  // changing the card's text keeps the player's level.
  int level = PreferenceManager::GetPowerupUpgradeLevel(EnumName(upgradeProperties[card].type));
  // A stored 7 reads as 3 and a stored -1 as 0, so callers can use the result as a star count
  // without checking it again.
  return std::clamp(level, 0, kTopLevel);
}

// Greyed while off: the engine's buttons look the same either way.
void ShopPanel::SetUpgradeButton(bool on) {
  engine::Button* button = UpgradeButton.Get();
  if (!button) return;
  button->interactable = on;
  if (auto* image = button->GetComponent<engine::Image>()) {
    image->color = on ? engine::Color{1, 1, 1, 1} : engine::Color{0.55f, 0.55f, 0.55f, 1};
  }
}

void ShopPanel::ShowMessage(const std::string& text) const {
  GetWorld().GetSystem<kit::Toast>().Show(text, kMessageSeconds);
}

void ShopPanel::SetTab(bool upgrades, bool status) {
  SetActive(upgrades ? UpgradesPanel : AbilitiesPanel, status);
  engine::Image* tabButton = (upgrades ? UpgradePanelOpenBtn : AbilityPanelOpenBtn).Get();
  // An open tab takes sprite 0 and a closed one sprite 1; if the list is too short the button
  // keeps its picture.
  size_t sprite = status ? 0 : 1;
  if (tabButton && sprite < HeaderSprites.size()) tabButton->sprite = HeaderSprites[sprite];
}

void ShopPanel::OpenUpgradePanel(bool status) {
  SetTab(true, status);
  // This return ends the mutual calls: opening one tab closes the other with false, and that call
  // stops here. It also keeps the click sound and the log entry to the tab being opened.
  if (!status) return;
  OpenAbilityPanel(false);
  PlaySoundSetClip(&SoundsSO::SFX_Click, 0);
  RunLog(*this, "shop", "tab", {{"tab", "upgrades"}});
}

void ShopPanel::OpenAbilityPanel(bool status) {
  SetTab(false, status);
  if (!status) return;
  // Levels may have been bought on the upgrades tab in the meantime, so the cards are filled again
  // to refresh their stars. The draw itself is not repeated.
  UpdateAbilityCardType();
  OpenUpgradePanel(false);
  PlaySoundSetClip(&SoundsSO::SFX_Click, 0);
  RunLog(*this, "shop", "tab", {{"tab", "abilities"}});
}

void ShopPanel::updateUpgradesStars(int n) {
  if (!HasCard(n)) return;
  int level = Level(n);
  ShowStars(upgradeProperties[n].Stars, level);
  // The big card's stars, the button and the message belong to the selected powerup; refreshing
  // another card ends with its own row.
  if (n != currentPowerupNo) return;
  ShowStars(SelectedStars, level);
  if (level == kTopLevel) {
    SetUpgradeButton(false);
    ShowMessage(upgradeProperties[n].Name + kFullyUpgraded);
  }
}

void ShopPanel::SelectUpgradeBtnClick(int index) {
  if (!HasCard(index)) {
    GetWorld().GetLog().Warning("shop: no upgrade card {}", index);
    return;
  }
  // Set before the calls below, since RefreshOffer and updateUpgradesStars both go by it.
  currentPowerupNo = index;
  const UpgradeProperties& card = upgradeProperties[index];
  currentPowerupName = card.Name;
  // Clearing every card's highlight first means the previous selection need not be known.
  for (const auto& other : upgradeProperties) SetActive(other.ActiveStateThings, false);
  SetActive(card.ActiveStateThings, true);
  SetText(BigUpgradeCardNameText, card.Name);
  SetText(BigUpgradeCardInfoText, card.Info);
  if (engine::Image* icon = BigUpgradeCardIcon.Get()) icon->sprite = card.icon;
  RefreshOffer();
  updateUpgradesStars(index);
  PlaySoundSetClip(&SoundsSO::SFX_Click, 0);
}

// At the top level the price shown is the last one paid (entry 2): the button is off anyway.
void ShopPanel::RefreshOffer() {
  // The selected card must exist, as the log entry below indexes it unchecked; both callers test
  // HasCard first.
  int level = Level(currentPowerupNo);
  // The level doubles as the index of the entry that buys the next one: level 0 shows entry 0 and
  // level 2 shows entry 2. Level 3 is held to min(3, 2) = 2.
  _shownPrice = Price(currentPowerupNo, std::min(level, kTopLevel - 1));
  int coins = PreferenceManager::CurrentCoins();
  SetText(BigUpgradeCardCoinText, _shownPrice < 0 ? "-" : std::to_string(_shownPrice));
  bool buyable = level < kTopLevel && _shownPrice >= 0 && coins >= _shownPrice;
  SetUpgradeButton(buyable);
  RunLog(*this, "shop", "offer",
         {{"type", EnumName(upgradeProperties[currentPowerupNo].type)},
          {"level", level},
          {"price", _shownPrice},
          {"coins", coins},
          {"buyable", buyable}});
}

void ShopPanel::UpgradeBtnClick() {
  if (!HasCard(currentPowerupNo)) return;
  const UpgradeProperties& card = upgradeProperties[currentPowerupNo];
  std::string type = EnumName(card.type);
  int level = Level(currentPowerupNo);
  // At the top level Price is not asked, as it could log an error for an entry the table need not
  // have. A price of -1 has to be caught before the coin test, which it would pass: 0 < -1 is
  // false.
  int price = level < kTopLevel ? Price(currentPowerupNo, level) : -1;
  int coins = PreferenceManager::CurrentCoins();
  // The button is off in both cases; a call that gets here anyway must not sell a level
  // past the top, nor one the wallet cannot pay for.
  const char* refusal = level >= kTopLevel ? "top level"
                        : price < 0        ? "no price"
                        : coins < price    ? "not enough coins"
                                           : nullptr;
  if (refusal) {
    RunLog(
        *this, "shop", "refused",
        {{"type", type}, {"why", refusal}, {"level", level}, {"price", price}, {"coins", coins}});
    // The offer on screen may be out of date, for instance if coins were spent elsewhere, so it is
    // worked out again.
    RefreshOffer();
    return;
  }
  // Exactly one branch charges the player. Without a live ResourceManager the new total is written
  // straight to the store; it cannot go negative, because coins below the price were refused
  // above.
  if (ResourceManager* wallet = ResourceManager::Instance.Get()) {
    wallet->DeductCoins(price);
    wallet->ActiveCoinEffect(0);
  } else {
    PreferenceManager::SetCurrentCoins(coins - price);
  }
  // Must come before the stars and the offer are refreshed, since both read the level back from
  // the store. The refusal above keeps level + 1 within kTopLevel.
  PreferenceManager::SetPowerupUpgradeLevel(type, level + 1);
  updateUpgradesStars(currentPowerupNo);
  PlaySoundSetClip(&SoundsSO::SFX_Click, 1);
  // Here level is still the one before the purchase. Going from 1 to 2 gives 2 > 2, false, so the
  // plain message; going from 2 to 3 gives 3 > 2, so the fully upgraded one.
  std::string message = card.Name + (level + 1 > kTopLevel - 1 ? kFullyUpgraded : kUpgraded);
  ShowMessage(message);
  RunLog(*this, "shop", "upgraded",
         {{"type", type},
          {"level", level + 1},
          {"price", price},
          {"coins", PreferenceManager::CurrentCoins()},
          {"message", message}});
  // Moves the offer on to the next level: after a purchase from 0 to 1 it shows entry 1's price
  // and turns the button off if the coins left fall short.
  RefreshOffer();
}

void ShopPanel::OnBackBtnClick() {
  GetGameObject().SetActive(false);
}

// Here rather than at the back button: the menu closes the panel through its own handler.
void ShopPanel::OnDisable() {
  RunLog(*this, "shop", "closed", {{"panel", GetGameObject().Name()}});
}

// Shuffles by giving each powerup a random number and sorting on it, then offers the first ones
// not yet chosen. Numbers 0.7, 0.2 and 0.5 for powerups 0, 1 and 2 give the order 1, 2, 0. No
// powerup is offered twice, and fewer than kOfferedCards may come back.
std::vector<PowerupType> ShopPanel::RandomDraw() const {
  engine::Random& random = GetWorld().GetRandom();
  std::vector<std::pair<float, PowerupType>> draws;
  // Chosen powerups get a number too, so how many are taken from the world's generator does not
  // depend on earlier choices.
  for (int value = 0; value < PowerupTable::kPowerups; ++value) {
    draws.emplace_back(random.Value(), static_cast<PowerupType>(value));
  }
  // Only the numbers are compared, and a stable sort leaves equal ones in enum order, so the same
  // numbers give the same offer.
  std::stable_sort(draws.begin(), draws.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Without an ability manager nothing counts as chosen, and all powerups stay in the draw.
  const AbilityManager* abilities = AbilityManager::instance.Get();
  std::vector<PowerupType> offered;
  for (const auto& [draw, type] : draws) {
    if (abilities &&
        std::find(abilities->selectedPowerups.begin(), abilities->selectedPowerups.end(), type) !=
            abilities->selectedPowerups.end()) {
      continue;
    }
    if (offered.size() < kOfferedCards) offered.push_back(type);
  }
  return offered;
}

void ShopPanel::RandomizeCardType() {
  GameManager* game = GameManager::Instance.Get();
  bool tutorial = game && game->IsTutorialRunning;
  // A missing GameManager counts as no tutorial. The main menu draws at random even during one,
  // while a scene that is neither menu nor gameplay gets the fixed cards.
  bool random = InScene(SceneNames::MainMenu) || (InScene(SceneNames::Gameplay) && !tutorial);
  randomizedTypes = random ? RandomDraw() : TutorialPowerups;
  RunLog(*this, "shop", "cards", {{"types", TypeNames(randomizedTypes)}, {"random", random}});
  UpdateAbilityCardType();
  for (size_t i = 0; i < AbilityCardButtons.size(); ++i) {
    engine::Button* button = AbilityCardButtons[i].Get();
    if (!button) continue;
    // Buttons outlive a draw, so without this a second opening would leave the old powerup's
    // listener firing beside the new one. It runs before the size check so that a button left
    // without a card loses its listener too.
    button->onClick.RemoveAllListeners();
    if (i >= randomizedTypes.size()) continue;
    PowerupType type = randomizedTypes[i];
    // The type is captured by value, so a listener keeps its own powerup whatever happens to
    // randomizedTypes later.
    button->onClick.AddListener(*this, [this, type] { AbilityCardBtnClick(type); });
  }
}

// A card with no powerup drawn for it (fewer left than cards) is hidden rather than left
// offering whatever it showed last.
void ShopPanel::UpdateAbilityCardType() {
  for (size_t i = 0; i < abilityProperties.size(); ++i) {
    AbilityCardProperties& card = abilityProperties[i];
    // A drawn type also needs its upgrade card, the source of the name, text and icon. With two
    // types drawn, cards 0 and 1 show and card 2 is hidden.
    bool drawn = i < randomizedTypes.size() && HasCard(static_cast<int>(randomizedTypes[i]));
    if (i < AbilityCardButtons.size() && AbilityCardButtons[i]) {
      AbilityCardButtons[i]->GetGameObject().SetActive(drawn);
    }
    if (!drawn) continue;
    const UpgradeProperties& source = upgradeProperties[static_cast<int>(randomizedTypes[i])];
    card.Name = source.Name;
    card.type = source.type;
    card.Info = source.Info;
    if (engine::Image* image = card.iconImage.Get()) image->sprite = source.icon;
    SetText(card.InfoText, card.Info);
    SetText(card.NameText, card.Name);
  }
  // Comes last because the stars are looked up by the card.type set above. The argument is ignored
  // and all cards are refreshed.
  updateAbilityStars(0);
}

void ShopPanel::updateAbilityStars(int) {
  for (const AbilityCardProperties& card : abilityProperties) {
    // Looks the level up by the card's own type, with the same clamp as Level, so no upgrade card
    // index is needed.
    ShowStars(card.Stars, std::clamp(PreferenceManager::GetPowerupUpgradeLevel(EnumName(card.type)),
                                     0, kTopLevel));
  }
}

void ShopPanel::AbilityCardBtnClick(PowerupType type) {
  AbilityManager* abilities = AbilityManager::instance.Get();
  // Records at most two choices: a list of 0 or 1 grows, a list of 2 stays as it is. The rest of
  // the click goes ahead either way.
  if (abilities && abilities->selectedPowerups.size() <= 1) {
    abilities->selectedPowerups.push_back(type);
  }
  RunLog(*this, "shop", "card-chosen", {{"type", EnumName(type)}});
  // Outside gameplay the choice is only recorded; in gameplay the ability manager is told at once
  // as well.
  if (abilities && InScene(SceneNames::Gameplay)) abilities->AbilityCardBtnClick(type);
  // Closed before the event goes out, so tutorial listeners find the panel already inactive.
  GetGameObject().SetActive(false);
  TutorialEventHandler::Raise(&TutorialEventHandler::EOnAbilityCardBtnClick);
  PlaySoundSetClip(&SoundsSO::SFX_Click, 0);
}

}  // namespace game
