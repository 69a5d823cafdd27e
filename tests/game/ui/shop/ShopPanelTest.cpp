/*
 * Exercises the shop panel's upgrades and ability cards on the panel that ShopFixture assembles in
 * code. The Upgrades tests save levels and coins, select or buy, and compare the price, stars,
 * toast and button with what was saved. The Cards tests add an ability manager, so that activating
 * the panel draws cards and clicking one fills a slot. Saved levels and the tutorial flag have to
 * be set before the panel is opened or a card is selected, because that is when the panel reads
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/powerups/AbilityManager.h"
#include "game/tutorial/TutorialEventHandler.h"
#include "game/ui/shop/ShopFixture.h"

namespace {

using game::PowerupType;
using shoptest::ShopFixture;

// The type on card 0, which is the card selected when the panel opens.
constexpr PowerupType kFirst = PowerupType::InvisiblityPuff;

// Runs in the fixture's default scene, MainMenu, without an ability manager.
class Upgrades : public ShopFixture {};

// The shipped table sells the invisibility's levels at 250, 500 and 900.
TEST_F(Upgrades, ThePriceShownIsTheNextLevelsAndAtTheTopTheLastOnePaid) {
  // `level` and `coins` are what is saved before the card is selected; the rest is what the panel
  // must show for them. An empty `message` means no toast.
  struct Case {
    int level, coins;
    const char* price;
    bool buyable;
    int stars;
    const char* message;
  };
  // The rows sit on the edges of the prices. At level 0, 250 coins are just enough and 249 are one
  // short; at level 2, 899 are one short of 900. At level 3 there is no next level, so the price
  // stays at 900 and even 5000 coins leave the button off.
  const Case cases[] = {
      {0, 250, "250", true, 0, ""},
      {0, 249, "250", false, 0, ""},
      {1, 500, "500", true, 1, ""},
      {2, 899, "900", false, 2, ""},
      {3, 5000, "900", false, 3, "Invisibility Is Fully Upgraded!"},
  };
  // The panel is never opened in this test: selecting a card has to refresh everything on its own.
  Build(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << ", coins " << c.coins);
    // A toast left from an earlier row would otherwise be read as this row's message.
    world.GetSystem<kit::Toast>().Hide();
    SetLevel(kFirst, c.level);
    game::PreferenceManager::SetCurrentCoins(c.coins);
    shop->SelectUpgradeBtnClick(0);
    EXPECT_EQ(shop->BigUpgradeCardCoinText->text, c.price);
    EXPECT_EQ(Buyable(), c.buyable);
    // The same level is shown twice, on the big card and on the small one, and both must follow
    // it.
    EXPECT_EQ(ShownStars(shop->SelectedStars), c.stars);
    EXPECT_EQ(ShownStars(shop->upgradeProperties[0].Stars), c.stars);
    EXPECT_EQ(Toast(), c.message);
  }
}

TEST_F(Upgrades, OpeningSetsUpEveryCardAndSelectsTheFirst) {
  // Saved before the panel is built, so only the opening itself can bring these two stars up.
  SetLevel(PowerupType::StunSneeze, 2);
  Build(1000);
  Open();
  const auto& stun = shop->upgradeProperties[4];
  EXPECT_EQ(stun.NameText->text, "Stun Sneeze");
  EXPECT_EQ(stun.iconImage->sprite.Get(), stun.icon.Get());
  EXPECT_EQ(ShownStars(stun.Stars), 2);
  EXPECT_EQ(shop->currentPowerupName, "Invisibility");
  EXPECT_EQ(shop->BigUpgradeCardNameText->text, "Invisibility");
  EXPECT_EQ(shop->BigUpgradeCardInfoText->text, "About Invisibility");
  EXPECT_TRUE(shop->upgradeProperties[0].ActiveStateThings->ActiveSelf());
  shop->SelectUpgradeBtnClick(4);
  EXPECT_FALSE(shop->upgradeProperties[0].ActiveStateThings->ActiveSelf());
  EXPECT_TRUE(stun.ActiveStateThings->ActiveSelf());
  // Level 2 is saved, so this is the price of the third level. The balance is exactly 1000, which
  // is still enough to buy.
  EXPECT_EQ(shop->BigUpgradeCardCoinText->text, "1000");
  EXPECT_EQ(shop->BigUpgradeCardIcon->sprite.Get(), stun.icon.Get());
  EXPECT_TRUE(Buyable());
}

TEST_F(Upgrades, BuyingTakesThePriceSavesTheLevelAndSaysSo) {
  Build(1000);
  Open();
  shop->UpgradeBtnClick();
  // 1000 coins less the first price of 250 leave 750. That covers the next price of 500, so the
  // button stays on.
  EXPECT_EQ(LevelOf(kFirst), 1);
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 750);
  // The saved balance and the wallet's own total are separate values, and a purchase must change
  // both.
  EXPECT_EQ(wallet->totalCoins, 750);
  EXPECT_TRUE(spendEffect->ActiveSelf());
  EXPECT_EQ(Toast(), "Invisibility Upgraded!");
  EXPECT_EQ(ShownStars(shop->upgradeProperties[0].Stars), 1);
  EXPECT_EQ(shop->BigUpgradeCardCoinText->text, "500");
  EXPECT_TRUE(Buyable());

  shop->UpgradeBtnClick();  // 250 left, the next level costs 900
  EXPECT_EQ(LevelOf(kFirst), 2);
  EXPECT_EQ(Toast(), "Invisibility Upgraded!");
  EXPECT_EQ(shop->BigUpgradeCardCoinText->text, "900");
  EXPECT_FALSE(Buyable());
  // Has to be an ASSERT, because the next line reads the second entry.
  ASSERT_EQ(Logged("upgraded").size(), 2u);
  // The balance after the second purchase: 750 less 500.
  EXPECT_NE(Logged("upgraded")[1].find(R"("coins":250)"), std::string::npos);
}

TEST_F(Upgrades, TheLastLevelIsFullyUpgradedAndNothingIsSoldPastIt) {
  SetLevel(kFirst, 2);
  Build(2000);
  Open();
  shop->UpgradeBtnClick();
  EXPECT_EQ(LevelOf(kFirst), 3);
  // 2000 less 900, the price of the third and last level.
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 1100);
  EXPECT_EQ(Toast(), "Invisibility Is Fully Upgraded!");
  EXPECT_FALSE(Buyable());
  EXPECT_EQ(ShownStars(shop->SelectedStars), 3);

  shop->UpgradeBtnClick();  // past the disabled button
  EXPECT_EQ(LevelOf(kFirst), 3);
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 1100);
  // The handler was called directly, so the disabled button could not stop it. The refusal comes
  // from the handler's own check, which logs the reason.
  ASSERT_EQ(Logged("refused").size(), 1u);
  EXPECT_NE(Logged("refused")[0].find("top level"), std::string::npos);
}

TEST_F(Upgrades, WithoutTheCoinsNothingIsBoughtAndTheWalletKeepsItsBalance) {
  Build(100);
  Open();
  EXPECT_FALSE(Buyable());
  // Goes around the disabled button, with 100 coins against a price of 250.
  shop->UpgradeBtnClick();
  EXPECT_EQ(LevelOf(kFirst), 0);
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 100);
  EXPECT_EQ(wallet->totalCoins, 100);
  // If this message were in the log, the refusal would have come only after the wallet had been
  // asked to go below zero.
  EXPECT_FALSE(log.Contains("Cash Amount cannot be less than 0"));
  ASSERT_EQ(Logged("refused").size(), 1u);
  EXPECT_NE(Logged("refused")[0].find("not enough coins"), std::string::npos);
}

TEST_F(Upgrades, ACorruptSavedLevelReadsAsTheNearestRealOne) {
  // Written straight to the store under its raw key, past the preference manager's setter. The 7
  // must read as 3, the top level: three stars, the last price and nothing to buy.
  store.SetInt("Ability_InvisiblityPuff_UpgradeNo", 7);
  Build(5000);
  Open();
  EXPECT_FALSE(Buyable());
  EXPECT_EQ(ShownStars(shop->SelectedStars), 3);
  EXPECT_EQ(shop->BigUpgradeCardCoinText->text, "900");
}

TEST_F(Upgrades, ATableWithoutThePriceOrACardOutOfOrderIsAnErrorNamingIt) {
  Build(5000);
  // Both faults are planted before the panel opens, because opening is what checks the cards.
  // After the swap, card 1 sells the heal potion where the teleportation belongs.
  shop->powerupTable = nullptr;
  std::swap(shop->upgradeProperties[1], shop->upgradeProperties[2]);
  Open();
  EXPECT_TRUE(
      log.Contains("upgrade card 1 (\"Heal Potion\") sells HealPotion, expected Teleportation"));
  EXPECT_TRUE(log.Contains("no price for powerup 0 at upgrade entry 0: no powerup table"));
  // Without a price the card shows a dash and can't be bought, however many coins there are. The
  // direct call below must not take coins or raise the level either.
  EXPECT_EQ(shop->BigUpgradeCardCoinText->text, "-");
  EXPECT_FALSE(Buyable());
  shop->UpgradeBtnClick();
  EXPECT_EQ(game::PreferenceManager::CurrentCoins(), 5000);
  EXPECT_EQ(LevelOf(kFirst), 0);
}

TEST_F(Upgrades, TheTabsShowOneAtATimeWithTheirHeaderSprites) {
  Build(0);
  Open();  // the main menu opens on the upgrades tab
  EXPECT_TRUE(shop->UpgradesPanel->ActiveSelf());
  shop->OpenAbilityPanel(true);
  EXPECT_TRUE(shop->AbilitiesPanel->ActiveSelf());
  EXPECT_FALSE(shop->UpgradesPanel->ActiveSelf());
  // The open tab's header gets sprite 0 and the closed one's gets sprite 1; they trade places when
  // the other tab opens.
  EXPECT_EQ(shop->AbilityPanelOpenBtn->sprite.Get(), shop->HeaderSprites[0].Get());
  EXPECT_EQ(shop->UpgradePanelOpenBtn->sprite.Get(), shop->HeaderSprites[1].Get());
  shop->OpenUpgradePanel(true);
  EXPECT_FALSE(shop->AbilitiesPanel->ActiveSelf());
  EXPECT_EQ(shop->UpgradePanelOpenBtn->sprite.Get(), shop->HeaderSprites[0].Get());
  shop->OnBackBtnClick();
  EXPECT_FALSE(panelObject->ActiveSelf());
}

// The main menu's shop: no ability manager, and no draw when it opens.
TEST_F(Upgrades, TheMenusShopDrawsNoCardsWhenItOpens) {
  Build(0);
  Open();
  EXPECT_TRUE(shop->randomizedTypes.empty());
  // An empty list alone could also mean a draw that found nothing; no "cards" event means none was
  // made.
  EXPECT_TRUE(Logged("cards").empty());
  shop->RandomizeCardType();  // asked for, the menu's draw is a random one
  EXPECT_EQ(shop->randomizedTypes.size(), 3u);
}

// The gameplay scene with the blood machine's manager, whose cards panel is the shop.
class Cards : public ShopFixture {
 protected:
  Cards() : ShopFixture("Gameplay") {}

  // Hides the fixture's Build rather than overriding it, so tests of this class get the panel and
  // the manager from one call. The manager is activated only once it has the panel and both slots.
  void Build(int coins) {
    ShopFixture::Build(coins);
    auto* o = world.CreateObject("Abilities");
    o->SetActive(false);
    abilities = o->AddComponent<game::AbilityManager>();
    abilities->AbilitiesPanel = panelObject;
    for (int i = 0; i < 2; ++i) {
      abilities->AbilityBtns.push_back(world.CreateObject("Slot")->AddComponent<engine::Button>());
    }
    o->SetActive(true);
    world.RunFrame(0.02);
  }
  // The machine shows the cards; returns the types offered.
  std::vector<PowerupType> Offer() {
    // The draw happens when the panel goes from inactive to active. Between two offers the panel
    // must therefore be closed, by the test or by a click on a card.
    panelObject->SetActive(true);
    world.RunFrame(0.02);
    return shop->randomizedTypes;
  }

  game::AbilityManager* abilities = nullptr;
};

TEST_F(Cards, TheOfferIsThreeOfThePowerupsNotYetChosen) {
  Build(0);
  // Set directly on the manager instead of through clicks. Two of the six powerups are taken,
  // which leaves four to draw from.
  abilities->selectedPowerups = {PowerupType::Shield, PowerupType::HealPotion};
  std::set<PowerupType> seen;
  // If the draws are even, one offer of three out of four leaves a given type out one time in
  // four. Missing it 40 times in a row is practically impossible, so `seen` should reach all four.
  for (int draw = 0; draw < 40; ++draw) {
    std::vector<PowerupType> offer = Offer();
    ASSERT_EQ(offer.size(), 3u);
    // A set drops repeats, so a size of three means three different cards.
    EXPECT_EQ(std::set<PowerupType>(offer.begin(), offer.end()).size(), 3u) << "no card twice";
    for (PowerupType type : offer) {
      EXPECT_NE(type, PowerupType::Shield);
      EXPECT_NE(type, PowerupType::HealPotion);
      seen.insert(type);
    }
    panelObject->SetActive(false);
  }
  EXPECT_EQ(seen.size(), 4u) << "each of the other four is offered some time";
}

TEST_F(Cards, WhileATutorialRunsTheCardsAreItsFixedOnesInOrder) {
  Build(0);
  gameManager->IsTutorialRunning = true;
  // Six powerups give 120 ordered offers of three, so a random draw could match once by luck but
  // hardly three times running.
  for (int draw = 0; draw < 3; ++draw) {
    EXPECT_EQ(Offer(), shop->TutorialPowerups);
    panelObject->SetActive(false);
  }
}

TEST_F(Cards, EachCardShowsItsPowerupsCardAndLevel) {
  SetLevel(PowerupType::SpeedBooster, 2);
  Build(0);
  gameManager->IsTutorialRunning = true;  // SpeedBooster, Shield, InvisiblityPuff
  Offer();
  EXPECT_TRUE(shop->AbilitiesPanel->ActiveSelf()) << "the gameplay shop opens on its cards";
  EXPECT_FALSE(shop->UpgradesPanel->ActiveSelf());
  const auto& card = shop->abilityProperties[0];
  // The ability card copies its content from the upgrade card of the same type, and the speed
  // booster is number 3 there.
  const auto& source = shop->upgradeProperties[3];
  EXPECT_EQ(card.type, PowerupType::SpeedBooster);
  EXPECT_EQ(card.NameText->text, "Speed Booster");
  EXPECT_EQ(card.InfoText->text, source.Info);
  EXPECT_EQ(card.iconImage->sprite.Get(), source.icon.Get());
  EXPECT_EQ(ShownStars(card.Stars), 2);
  // Card 1 is the shield, with no level saved. Its empty stars show that each card reads its own
  // powerup's level.
  EXPECT_EQ(ShownStars(shop->abilityProperties[1].Stars), 0);
}

TEST_F(Cards, ACardClickedFillsTheNextSlotClosesThePanelAndTellsTheTutorial) {
  Build(0);
  // Nothing hands the hub to the panel; being in the world is enough for the click to reach it.
  auto* hub = world.CreateObject("TutorialHub")->AddComponent<game::TutorialEventHandler>();
  int heard = 0;
  hub->EOnAbilityCardBtnClick.Add([&heard] { ++heard; });
  gameManager->IsTutorialRunning = true;
  Offer();
  shop->AbilityCardButtons[1]->onClick.Invoke();  // Shield
  EXPECT_EQ(abilities->selectedPowerups, std::vector<PowerupType>{PowerupType::Shield});
  PowerupType inSlot{};
  ASSERT_TRUE(abilities->SlotPowerup(0, inSlot));
  EXPECT_EQ(inSlot, PowerupType::Shield);
  EXPECT_FALSE(panelObject->ActiveSelf());
  EXPECT_EQ(heard, 1);

  Offer();                                        // redrawn handlers replace the old ones
  shop->AbilityCardButtons[0]->onClick.Invoke();  // SpeedBooster, into slot 1
  // The tutorial deals the same cards again, so a handler left over from the first draw would have
  // chosen the speed booster twice here.
  EXPECT_EQ(abilities->selectedPowerups,
            (std::vector<PowerupType>{PowerupType::Shield, PowerupType::SpeedBooster}));
  ASSERT_TRUE(abilities->SlotPowerup(1, inSlot));
  EXPECT_EQ(inSlot, PowerupType::SpeedBooster);
}

TEST_F(Cards, CardsWithNothingLeftToOfferAreHidden) {
  Build(0);
  gameManager->IsTutorialRunning = true;
  // One type for three cards: the first card gets it and the other two have nothing to show.
  shop->TutorialPowerups = {PowerupType::Teleportation};
  Offer();
  EXPECT_TRUE(shop->AbilityCardButtons[0]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(shop->AbilityCardButtons[1]->GetGameObject().ActiveSelf());
  EXPECT_FALSE(shop->AbilityCardButtons[2]->GetGameObject().ActiveSelf());
  EXPECT_EQ(shop->abilityProperties[0].NameText->text, "Teleportation");
}

}  // namespace
