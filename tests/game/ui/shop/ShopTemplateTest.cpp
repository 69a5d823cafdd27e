/*
 * Checks the shipped shop template against the shipped powerup table and presses the buttons it
 * comes with. Place takes the role of Build: it makes the wallet, instantiates the template under
 * a canvas and fills in the fixture's `panelObject` and `shop`, after which Open and the reading
 * helpers work as usual. Clicks go through each button's onClick, so the wiring stored in the
 * template is tested along with the panel's handlers.
 */
#include <gtest/gtest.h>

#include "engine/data/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "game/ui/shop/ShopFixture.h"

namespace {

using game::PowerupType;

// The shop as the designers lay it out, placed under a menu's canvas.
class ShopTemplate : public shoptest::ShopFixture {
 protected:
  // Returns void because gtest's ASSERT macros return from the function they stand in.
  void Place(int coins) {
    MakeWallet(coins);
    auto* canvas = world.CreateObject("MenuCanvas");
    canvas->AddComponent<engine::Canvas>();
    auto t = world.GetSystem<engine::AssetDatabase>().Load<engine::Template>(
        "templates/ui/ShopPanel.json");
    ASSERT_TRUE(t);
    panelObject = engine::Instantiate(*t, {.parent = &canvas->GetTransform()});
    ASSERT_TRUE(panelObject);
    shop = panelObject->GetComponent<game::ShopPanel>();
    ASSERT_TRUE(shop);
    world.RunFrame(0.02);
  }
};

TEST_F(ShopTemplate, EveryCardSellsItsPowerupWithStarsAndTheTablesPrices) {
  Place(0);
  EXPECT_EQ(panelObject->Name(), "ShopPanel");
  EXPECT_FALSE(panelObject->ActiveSelf()) << "hidden until the menu or the machine shows it";
  Open();
  // Equal sizes keep the loop's index within the table's rows.
  ASSERT_EQ(shop->upgradeProperties.size(), table->powerups.size());
  for (size_t i = 0; i < shop->upgradeProperties.size(); ++i) {
    const auto& card = shop->upgradeProperties[i];
    SCOPED_TRACE(card.Name);
    // Position and enum value must agree, because tests look a card up by its type's number.
    EXPECT_EQ(static_cast<size_t>(card.type), i);
    EXPECT_EQ(card.Name, table->powerups[i].Name);
    EXPECT_FALSE(card.Info.empty());
    ASSERT_TRUE(card.NameText && card.iconImage && card.icon && card.ActiveStateThings);
    EXPECT_EQ(card.NameText->text, card.Name);
    ASSERT_EQ(card.Stars.size(), 3u);
    for (const auto& star : card.Stars) EXPECT_TRUE(star);
    // The card's own button selects it.
    auto* button = card.ActiveStateThings->GetTransform()
                       .Parent()
                       ->GetGameObject()
                       .GetComponent<engine::Button>();
    ASSERT_TRUE(button);
    button->onClick.Invoke();
    EXPECT_EQ(shop->currentPowerupNo, static_cast<int>(i));
    // No levels are saved, so each card must show the price of its first upgrade, entry 0.
    EXPECT_EQ(shop->BigUpgradeCardCoinText->text,
              std::to_string(table->powerups[i].powerupUpgrades[0].CoinsNeeded));
  }
  EXPECT_EQ(shop->SelectedStars.size(), 3u);
  EXPECT_EQ(shop->HeaderSprites.size(), 2u);
  ASSERT_EQ(shop->abilityProperties.size(), 3u);
  ASSERT_EQ(shop->AbilityCardButtons.size(), 3u);
  EXPECT_EQ(shop->TutorialPowerups.size(), 3u);
  // The panel logs an error for a card out of order or a missing price, so an empty error log
  // covers those checks too.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

TEST_F(ShopTemplate, ItsButtonsBuySwitchTabsAndClose) {
  Place(300);
  Open();
  shop->UpgradeButton->onClick.Invoke();
  EXPECT_EQ(LevelOf(PowerupType::InvisiblityPuff), 1);
  // 300 less 250 leaves 50, too little for the next level at 500, so the button goes off.
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 50);
  EXPECT_FALSE(Buyable());
  // The tab's image and its button sit on the same object, so one leads to the other.
  auto* abilitiesTab = shop->AbilityPanelOpenBtn->GetComponent<engine::Button>();
  ASSERT_TRUE(abilitiesTab);
  abilitiesTab->onClick.Invoke();
  EXPECT_TRUE(shop->AbilitiesPanel->ActiveSelf());
  EXPECT_FALSE(shop->UpgradesPanel->ActiveSelf());
  shop->UpgradePanelOpenBtn->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(shop->UpgradesPanel->ActiveSelf());
  // Found by its path under the panel, so renaming either object in the template breaks this
  // lookup.
  auto* close = panelObject->GetTransform().Find("Card/Close");
  ASSERT_TRUE(close);
  close->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_FALSE(panelObject->ActiveSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

}  // namespace
