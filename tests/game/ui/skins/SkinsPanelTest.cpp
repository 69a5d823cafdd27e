/*
 * Drives SkinsPanel through opening, selecting, buying and equipping, and checks the cards, the
 * state buttons, the wallet, the saved values and the recorded events. MakePanel() builds an
 * inactive panel and lets the wallet read its balance; a test then writes saved values, and Open()
 * or Reopen() activates the panel so that the cards are filled from them. After that the tests
 * call the panel's click methods directly. Sounds, skin entries and design events are collected in
 * vectors as they happen, while Face() and StateButtonShown() turn the visible objects into
 * strings that are easy to compare.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PreferenceManager.h"
#include "game/services/EventManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/ResourceManager.h"
#include "game/ui/skins/SkinsPanel.h"
#include "kit/toast/Toast.h"
#include "support/TestWorld.h"

namespace {

using game::PreferenceManager;
using game::SkinPurchseState;
using game::SkinsPanel;

// A skins panel built in code with three cards (Red 100, Zebra 250, Gold 400 coins), its
// three state buttons and card buttons, a wallet, and a sound set whose clicks are recorded.
class SkinsPanelTest : public testing_support::TestWorld, public ::testing::Test {
 protected:
  SkinsPanelTest() {
    PreferenceManager::UseStore(&store);
    // This hook is static and captures the fixture, so the destructor must clear it, or a later
    // event would call into a destroyed object.
    game::EventManager::OnDesignEvent = [this](const std::string& e) { designEvents.push_back(e); };
    // Sorts recorded events by kind. A sound adds its clip name to clips, and a skins event adds
    // its name and skin to entries, as in "bought Zebra". A missing argument becomes an empty
    // string.
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          if (e.kind == "sound") clips.push_back(e.args.value("clip", ""));
          if (e.kind == "skins") entries.push_back(e.name + " " + e.args.value("skin", ""));
        });
    // The order matters: selecting a card is expected to play the first clip, and buying or
    // equipping the second.
    sounds->SFX_Click = {clickIn.get(), clickOut.get()};
    auto* sound = world.CreateObject("Sound")->AddComponent<game::SoundManager>();
    sound->Sounds = sounds.get();
    spendEffect = world.CreateObject("SpendEffect");
    spendEffect->SetActive(false);
  }
  ~SkinsPanelTest() override {
    game::EventManager::OnDesignEvent = nullptr;
    PreferenceManager::UseStore(nullptr);
  }

  // The same objects that are handed to the panel, kept so that tests can look at them by index.
  // cards[i], skinProperties[i] and SkinButtons[i] all belong to one skin.
  struct Card {
    engine::Image* icon;
    engine::Text* price;
    engine::GameObject *lock, *coins, *dummyCoin;
    engine::Button* button;
    engine::GameObject *owned, *equipped;
  };

  engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    return world.CreateObject(name, &parent->GetTransform());
  }

  // The panel starts inactive, as in the menu; Open() activates it.
  SkinsPanel* MakePanel(int coins) {
    // Saved before the wallet exists, because the wallet takes its balance from the store in the
    // frame at the end of this method.
    PreferenceManager::SetCurrentCoins(coins);
    auto* walletObject = world.CreateObject("Wallet");
    wallet = walletObject->AddComponent<game::ResourceManager>();
    // Buying a skin must switch on the effect in slot 1. Slot 0 stays null.
    wallet->CoinEffects = {nullptr, spendEffect};
    panelObject = world.CreateObject("SkinsPanel");
    // Switched off before the component is added, so its fields can be filled before the panel
    // first becomes active.
    panelObject->SetActive(false);
    panel = panelObject->AddComponent<SkinsPanel>();
    // The first sprite is the face of an unselected card, the second that of the selected one.
    panel->SkinButtonSprites = {plain.get(), selected.get()};
    // The order is fixed: tests read the Buy button as UpdateStateButtons[0]. The names are what
    // StateButtonShown() returns.
    for (const char* name : {"Buy", "Equip", "Equipped"}) {
      auto* b = Child(panelObject, name)->AddComponent<engine::Button>();
      panel->UpdateStateButtons.push_back(b);
    }
    panel->UpgradeCoinText = Child(panelObject, "Price")->AddComponent<engine::Text>();
    panel->UpgradeIcon = Child(panelObject, "Preview")->AddComponent<engine::Image>();
    const std::vector<std::pair<std::string, int>> skins = {
        {"Red", 100}, {"Zebra", 250}, {"Gold", 400}};
    for (size_t i = 0; i < skins.size(); ++i) {
      auto* o = Child(panelObject, skins[i].first);
      o->AddComponent<engine::Image>();  // the card's face, which shows the selection
      // The values must follow the order of Card's fields. Five of them are plain object pointers,
      // so swapping two would still compile and make the tests look at the wrong picture.
      Card card{Child(o, "Icon")->AddComponent<engine::Image>(),
                Child(o, "Price")->AddComponent<engine::Text>(),
                Child(o, "Lock"),
                Child(o, "Coins"),
                Child(o, "DummyCoin"),
                o->AddComponent<engine::Button>(),
                Child(o, "Owned"),
                Child(o, "Equipped")};
      // Each card gets its own sprite, so comparing pointers tells which skin's icon is shown. The
      // vector keeps the sprites alive while the panel's properties are given raw pointers.
      icons.push_back(std::make_shared<engine::Sprite>());
      game::SkinProperties p;
      p.Name = skins[i].first;
      p.Price = skins[i].second;
      p.Icon = icons.back().get();
      p.IconImage = card.icon;
      p.CoinsText = card.price;
      p.LockImage = card.lock;
      p.CoinsImage = card.coins;
      p.dummyCoinImage = card.dummyCoin;
      p.OwnedImage = card.owned;
      p.EquippedImage = card.equipped;
      panel->skinProperties.push_back(p);
      panel->SkinButtons.push_back(card.button);
      cards.push_back(card);
    }
    world.RunFrame(0.02);  // the wallet reads the saved balance
    return panel;
  }
  void Open() {
    panelObject->SetActive(true);
    world.RunFrame(0.02);
  }
  // Switching the panel off and on makes it read the saved values again. The toast is hidden in
  // between, so a message seen afterwards comes from this opening and not from an earlier case.
  void Reopen() {
    panelObject->SetActive(false);
    toast().Hide();
    Open();
  }
  kit::Toast& toast() { return world.GetSystem<kit::Toast>(); }
  bool ShowsNoEnoughCoins() {
    return toast().IsShowing() && toast().Message() == "No Enough Coins!";
  }
  // Which state button is up: "Buy", "Equip", "Equipped" or "" for none (or several).
  std::string StateButtonShown() const {
    // Names are joined when more than one button is up, for example "Buy+Equip", so a match with a
    // single name also proves that the others are hidden.
    std::string shown;
    for (const auto& b : panel->UpdateStateButtons) {
      if (b->GetGameObject().ActiveSelf()) shown += shown.empty() ? b->Name() : "+" + b->Name();
    }
    return shown;
  }
  // Not the opposite of Unlocked(): this one needs all three pictures up, that one all three down.
  // A card with only some of them up fails both.
  bool Locked(int i) const {
    return cards[i].lock->ActiveSelf() && cards[i].coins->ActiveSelf() &&
           cards[i].dummyCoin->ActiveSelf();
  }
  bool Unlocked(int i) const {
    return !cards[i].lock->ActiveSelf() && !cards[i].coins->ActiveSelf() &&
           !cards[i].dummyCoin->ActiveSelf();
  }
  // What card `i` shows of its state: its pictures that are up, joined by "+".
  std::string Face(int i) const {
    const Card& c = cards[i];
    std::string face;
    // The order of these pairs fixes the order of words in the result, and kLocked relies on it. A
    // locked card that also showed its owned picture would read "lock+coins+badge+owned" and fail
    // the comparison.
    for (auto [o, what] : {std::pair{c.lock, "lock"},
                           {c.coins, "coins"},
                           {c.dummyCoin, "badge"},
                           {c.owned, "owned"},
                           {c.equipped, "equipped"}}) {
      if (o->ActiveSelf()) face += face.empty() ? what : std::string("+") + what;
    }
    return face;
  }
  static constexpr const char* kLocked = "lock+coins+badge";
  // Writes the saved purchase directly, without going through the panel or the wallet.
  void Own(const std::string& name) { PreferenceManager::SetIsSkinPurchased(name); }

  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
  std::shared_ptr<game::SoundsSO> sounds = std::make_shared<game::SoundsSO>();
  std::shared_ptr<engine::AudioClip> clickIn = engine::AudioClip::Tone("click-in", 900, 1);
  std::shared_ptr<engine::AudioClip> clickOut = engine::AudioClip::Tone("click-out", 700, 1);
  std::shared_ptr<engine::Sprite> plain = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> selected = std::make_shared<engine::Sprite>();
  std::vector<std::shared_ptr<engine::Sprite>> icons;
  std::vector<std::string> designEvents, clips, entries;
  engine::GameObject* spendEffect = nullptr;
  engine::GameObject* panelObject = nullptr;
  game::ResourceManager* wallet = nullptr;
  SkinsPanel* panel = nullptr;
  std::vector<Card> cards;
};

TEST_F(SkinsPanelTest, OpeningFillsTheCardsAndSelectsTheFirstWithAClick) {
  // 300 coins cover Red at 100, the card selected on opening, so Buy is enabled and no toast
  // appears.
  MakePanel(300);
  Own("Zebra");
  Open();
  for (size_t i = 0; i < cards.size(); ++i) {
    EXPECT_EQ(cards[i].icon->sprite.Get(), icons[i].get());
    EXPECT_EQ(cards[i].price->text, std::to_string(panel->skinProperties[i].Price));
  }
  EXPECT_TRUE(Locked(0));
  EXPECT_TRUE(Unlocked(1)) << "a bought skin hides its lock and coin pictures";
  EXPECT_TRUE(Locked(2));
  EXPECT_EQ(panel->currentSkinSelected, 0);
  EXPECT_EQ(panel->UpgradeCoinText->text, "100");
  EXPECT_EQ(panel->UpgradeIcon->sprite.Get(), icons[0].get());
  EXPECT_EQ(cards[0].button->GetGameObject().GetComponent<engine::Image>()->sprite.Get(),
            selected.get());
  EXPECT_EQ(cards[1].button->GetGameObject().GetComponent<engine::Image>()->sprite.Get(),
            plain.get());
  EXPECT_EQ(StateButtonShown(), "Buy");
  EXPECT_TRUE(panel->UpdateStateButtons[0]->interactable);
  // The whole list is compared, so opening must make one click in total and not one for each card.
  EXPECT_EQ(clips, std::vector<std::string>{"click-in"});
  EXPECT_FALSE(toast().IsShowing());

  panel->OnSkinBtnClick(1);
  EXPECT_EQ(cards[0].button->GetGameObject().GetComponent<engine::Image>()->sprite.Get(),
            plain.get());
  EXPECT_EQ(cards[1].button->GetGameObject().GetComponent<engine::Image>()->sprite.Get(),
            selected.get());
  EXPECT_EQ(panel->CurrentPurchseState, SkinPurchseState::Purchased);
  EXPECT_EQ(StateButtonShown(), "Equip");
}

// The "No Enough Coins!" rules: only an unbought skin dearer than the balance shows it, the
// moment its card is selected (opening the panel selects the first card).
TEST_F(SkinsPanelTest, NoEnoughCoinsShowsOnlyForAnUnboughtSkinAboveTheBalance) {
  // buyEnabled is compared only for unbought skins. In the bought rows the Buy button is hidden
  // and the value plays no part.
  struct Case {
    int coins;
    int card;
    bool bought;
    bool message;
    bool buyEnabled;
  } cases[] = {
      {99, 0, false, true, false},   // one coin short
      {100, 0, false, false, true},  // exactly the price
      {0, 0, true, false, true},     // bought: never, whatever the coins
      {300, 2, false, true, false},  // the dearer card
      {0, 2, true, false, true},
  };
  MakePanel(0);
  for (const Case& c : cases) {
    SCOPED_TRACE("coins " + std::to_string(c.coins) + ", card " + std::to_string(c.card) +
                 (c.bought ? ", bought" : ""));
    store.DeleteAll();
    // The wallet already read the saved balance in MakePanel(), so each case sets the running one
    // directly.
    wallet->totalCoins = c.coins;
    if (c.bought) Own(panel->skinProperties[c.card].Name);
    Reopen();
    // Opening selects Red first, which may show the message by itself: in the last row Red is
    // unbought and there are 0 coins. Hiding the toast leaves only what selecting this card brings
    // up.
    if (c.card != 0) {
      toast().Hide();
      panel->OnSkinBtnClick(c.card);
    }
    EXPECT_EQ(ShowsNoEnoughCoins(), c.message);
    if (c.message) {
      // The message lasts 1.5 seconds. At most one frame of 0.02 has passed, leaving about 1.48,
      // which the tolerance of 0.021 still accepts.
      EXPECT_NEAR(toast().RemainingSeconds(), 1.5f, 0.021f);  // one frame has run
    }
    EXPECT_EQ(StateButtonShown(), c.bought ? "Equip" : "Buy");
    if (!c.bought) {
      EXPECT_EQ(panel->UpdateStateButtons[0]->interactable, c.buyEnabled);
    }
  }
}

TEST_F(SkinsPanelTest, BuyingTakesThePriceUnlocksTheCardAndOffersToEquip) {
  MakePanel(300);
  Open();
  clips.clear();
  panel->OnSkinBtnClick(1);  // Zebra, 250
  panel->BuyBtnClick();
  // 300 - 250 = 50, and the running balance and the saved one must agree.
  EXPECT_EQ(wallet->totalCoins, 50);
  EXPECT_EQ(PreferenceManager::CurrentCoins(), 50);
  EXPECT_TRUE(PreferenceManager::GetIsSkinPurchased("Zebra"));
  // Pins the stored key itself. Under a different key, purchases that players have already saved
  // would no longer be found.
  EXPECT_EQ(store.GetInt("IsSkin_Zebra_Purchased", 0), 1);
  EXPECT_FALSE(PreferenceManager::GetIsSkinEquipped("Zebra")) << "buying does not equip";
  EXPECT_TRUE(Unlocked(1));
  EXPECT_TRUE(Locked(0));
  EXPECT_EQ(panel->CurrentPurchseState, SkinPurchseState::Purchased);
  EXPECT_EQ(StateButtonShown(), "Equip");
  EXPECT_TRUE(spendEffect->ActiveSelf()) << "the skins' coin effect";
  EXPECT_EQ(clips.back(), "click-out");
  EXPECT_EQ(entries.back(), "bought Zebra");
}

// A key or a script can press a hidden or disabled button: it must not hand out a skin below
// its price, nor charge twice, nor equip a skin nobody bought.
TEST_F(SkinsPanelTest, PressesTheButtonsRefuseChangeNothing) {
  // 120 coins are too few for Zebra at 250 but enough to pay for Red at 100 again, so a second
  // charge would show up as a balance of 20.
  MakePanel(120);
  Own("Red");
  Open();
  panel->OnSkinBtnClick(1);  // Zebra, 250: too dear
  // Selecting Zebra has already shown the message. It is hidden so that the next check proves the
  // Buy press shows it as well.
  toast().Hide();
  panel->BuyBtnClick();
  EXPECT_TRUE(ShowsNoEnoughCoins());
  EXPECT_EQ(wallet->totalCoins, 120);
  EXPECT_FALSE(PreferenceManager::GetIsSkinPurchased("Zebra"));
  panel->EquipBtnClick();
  EXPECT_FALSE(PreferenceManager::GetIsSkinEquipped("Zebra"));
  EXPECT_EQ(PreferenceManager::CurrentSkinNo(), -1);
  panel->OnSkinBtnClick(0);  // Red, already bought
  panel->BuyBtnClick();
  EXPECT_EQ(wallet->totalCoins, 120) << "no second charge";
  // Refusals are recorded too: three for Zebra before the selection returns to Red, then one for
  // pressing Buy on Red, which is already owned.
  EXPECT_EQ(entries, (std::vector<std::string>{"selected Red", "selected Zebra", "refused Zebra",
                                               "refused Zebra", "refused Zebra", "selected Red",
                                               "refused Red"}));
  EXPECT_TRUE(designEvents.empty());
  // The cards have indices 0 to 2. An index past them must leave the selection as it was and log
  // one error.
  panel->OnSkinBtnClick(7);
  EXPECT_EQ(panel->currentSkinSelected, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Text(engine::LogLevel::Error);
}

TEST_F(SkinsPanelTest, EquippingClearsEveryOtherCardAndSavesTheCardIndex) {
  MakePanel(0);
  for (const char* name : {"Red", "Zebra", "Gold"}) Own(name);
  PreferenceManager::SetIsSkinEquipped("Red", true);
  PreferenceManager::SetIsSkinEquipped("Zebra", true);  // a stale second flag
  PreferenceManager::SetCurrentSkinNo(0);
  Open();
  // Opening selects card 0, which is also the saved skin number, so its button reads "Equipped".
  EXPECT_EQ(StateButtonShown(), "Equipped");
  EXPECT_EQ(panel->StateOf(1), SkinPurchseState::Purchased) << "worn is the saved skin number";
  panel->OnSkinBtnClick(2);
  // Drops the clicks made by opening and selecting, so the list checked below holds only the sound
  // of equipping.
  clips.clear();
  panel->EquipBtnClick();
  EXPECT_FALSE(PreferenceManager::GetIsSkinEquipped("Red"));
  EXPECT_FALSE(PreferenceManager::GetIsSkinEquipped("Zebra"));
  EXPECT_TRUE(PreferenceManager::GetIsSkinEquipped("Gold"));
  // This key has no underscore before "Equipped", unlike the purchase key, and saved games depend
  // on that exact spelling.
  EXPECT_EQ(store.GetInt("IsSkin_GoldEquipped", 0), 1);
  // The default is 1, so a missing key would fail here: the 0 must really have been written.
  EXPECT_EQ(store.GetInt("IsSkin_RedEquipped", 1), 0);
  // The saved number is the card's index, and SkinsHandler uses the same number as an index into
  // its own skins. The two lists must therefore keep the same order.
  EXPECT_EQ(PreferenceManager::CurrentSkinNo(), 2);
  EXPECT_EQ(panel->CurrentPurchseState, SkinPurchseState::Equipped);
  EXPECT_EQ(StateButtonShown(), "Equipped");
  EXPECT_EQ(designEvents, std::vector<std::string>{"MainMenu:Skins:Gold:Equipped"});
  EXPECT_EQ(clips, std::vector<std::string>{"click-out"});
  EXPECT_EQ(entries.back(), "equipped Gold");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(panel->StateOf(i), SkinPurchseState::Purchased);
}

// What each card shows from the saved values when the panel opens: the lock and the price
// until bought, then "owned", and "equipped" on the one the mosquito wears (the saved skin
// number, whatever stale flags say).
TEST_F(SkinsPanelTest, EachCardShowsLockedOwnedOrEquippedAtAGlance) {
  // bought and flagged name the skins whose saved flags are set, skinNo is the saved number (-1
  // for none), and faces lists the expected Face() of each card in order.
  struct Case {
    const char* what;
    std::vector<const char*> bought, flagged;
    int skinNo;
    std::vector<std::string> faces;
  } cases[] = {
      {"fresh", {}, {}, -1, {kLocked, kLocked, kLocked}},
      {"one bought", {"Zebra"}, {}, -1, {kLocked, "owned", kLocked}},
      {"one worn", {"Red", "Zebra"}, {"Zebra"}, 1, {"owned", "equipped", kLocked}},
      {"stale flag", {"Red", "Zebra"}, {"Red", "Zebra"}, 0, {"equipped", "owned", kLocked}},
      {"flag, none worn", {"Gold"}, {"Gold"}, -1, {kLocked, kLocked, "owned"}},
  };
  MakePanel(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One panel serves all rows, so the flags of the previous row must go before the new ones are
    // written.
    store.DeleteAll();
    for (const char* name : c.bought) Own(name);
    for (const char* name : c.flagged) PreferenceManager::SetIsSkinEquipped(name, true);
    PreferenceManager::SetCurrentSkinNo(c.skinNo);
    Reopen();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Face(i), c.faces[i]) << "card " << i;
  }
}

TEST_F(SkinsPanelTest, BuyingAndEquippingChangeTheCardsAtOnce) {
  // 700 coins pay for Zebra and Gold, 250 + 400, with 50 left. No frame runs after Open(), so each
  // change must be made by the click itself.
  MakePanel(700);
  Open();
  panel->OnSkinBtnClick(1);
  panel->BuyBtnClick();
  EXPECT_EQ(Face(1), "owned");
  panel->EquipBtnClick();
  EXPECT_EQ(Face(1), "equipped");
  panel->OnSkinBtnClick(2);
  panel->BuyBtnClick();
  panel->EquipBtnClick();
  EXPECT_EQ(Face(1), "owned") << "the badge leaves the card taken off";
  EXPECT_EQ(Face(2), "equipped");
  EXPECT_EQ(Face(0), kLocked);
}

}  // namespace
