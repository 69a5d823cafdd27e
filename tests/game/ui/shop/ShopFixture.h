/*
 * Gives the shop tests a world with preferences in memory, a game manager, the shipped powerup
 * table and helpers that assemble a shop panel out of plain objects. The constructor creates
 * neither wallet nor panel: Build makes both, and Open then activates the panel. A fixture that
 * gets its panel elsewhere calls MakeWallet alone and sets `panelObject` and `shop` itself. The
 * remaining helpers read back stars, levels, the toast and the logged events, so a test can
 * compare what is shown with what was saved.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"
#include "game/powerups/AbilityManager.h"
#include "game/ui/ResourceManager.h"
#include "game/ui/shop/ShopPanel.h"
#include "kit/toast/Toast.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace shoptest {

// The shop panel built in code over the shipped powerup table: six upgrade cards with three
// stars each, the big card, the two tabs, three ability cards, the wallet, in a scene of the
// name given ("MainMenu", "Gameplay"). Saved values live in memory; the shop's run log is kept.
class ShopFixture : public ::testing::Test {
 protected:
  explicit ShopFixture(const std::string& scene = "MainMenu") {
    // Comes before any game object is created, so that whatever they read or save goes to this
    // test's own store.
    game::PreferenceManager::UseStore(&store);
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    LoadEmptyScene(scene);
    // Filtering by kind keeps other systems' events out of the counts that tests take from Logged.
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          if (e.kind == "shop") shopLog.push_back(e);
        });
    gameManager = world.CreateObject("GameManager")->AddComponent<game::GameManager>();
    table = world.GetSystem<engine::AssetDatabase>().Load<game::PowerupTable>(
        "data/powerups/Powerups.json");
  }
  // This body runs before the members are destroyed, and `store` goes before `world`. Clearing the
  // pointer here means the preference manager doesn't keep the address of a destroyed store while
  // the world goes down.
  ~ShopFixture() override { game::PreferenceManager::UseStore(nullptr); }

  void LoadEmptyScene(const std::string& name) {
    testing_support::TempDir dir("skeeter-shop");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene manager reads it.
    std::ofstream(dir / (name + ".json")) << R"({"objects": []})";
    world.GetSystem<engine::SceneManager>().LoadSceneFile(dir / (name + ".json"));
    world.RunFrame(0.02);
  }

  engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    auto* o = world.CreateObject(name);
    o->GetTransform().SetParent(&parent->GetTransform());
    return o;
  }
  engine::Text* TextUnder(engine::GameObject* parent, const std::string& name) {
    return Child(parent, name)->AddComponent<engine::Text>();
  }
  engine::Image* ImageUnder(engine::GameObject* parent, const std::string& name) {
    auto* o = Child(parent, name);
    o->AddComponent<engine::RectTransform>();
    return o->AddComponent<engine::Image>();
  }
  // Three stars for three upgrade levels: a powerup at level 2 shows two of them.
  std::vector<engine::Ref<engine::GameObject>> Stars(engine::GameObject* parent) {
    std::vector<engine::Ref<engine::GameObject>> stars;
    for (int i = 0; i < 3; ++i) stars.push_back(Child(parent, "Star" + std::to_string(i)));
    return stars;
  }

  // The wallet with `coins` saved; the panel is built inactive (open it with Open()).
  void Build(int coins) {
    MakeWallet(coins);
    panelObject = world.CreateObject("ShopPanel");
    // Stays inactive until Open, so every reference below is filled in before the panel first
    // becomes active.
    panelObject->SetActive(false);
    shop = panelObject->AddComponent<game::ShopPanel>();
    shop->powerupTable = table;
    auto* upgrades = Child(panelObject, "Upgrades");
    auto* abilitiesTab = Child(panelObject, "Abilities");
    shop->UpgradesPanel = upgrades;
    shop->AbilitiesPanel = abilitiesTab;
    // One card per table row, in table order. Tests count on this when they use 0 for the
    // invisibility, 3 for the speed booster or 4 for the stun sneeze.
    for (size_t i = 0; i < table->powerups.size(); ++i) {
      const game::Powerups& powerup = table->powerups[i];
      auto* card = Child(upgrades, "Card" + std::to_string(i));
      // The card refers to the sprite by address. Each sprite has its own allocation, so the first
      // card's icon stays valid when later pushes make the vector grow.
      sprites.push_back(std::make_unique<engine::Sprite>());
      sprites.back()->rect = {0, 0, 160, 160};
      game::UpgradeProperties p;
      p.Name = powerup.Name;
      p.type = powerup.type;
      // Made-up text that differs for each card, so a test can tell whose info is on display.
      p.Info = "About " + powerup.Name;
      p.icon = sprites.back().get();
      p.iconImage = ImageUnder(card, "Icon");
      p.NameText = TextUnder(card, "Name");
      p.ActiveStateThings = Child(card, "Selected");
      p.Stars = Stars(card);
      shop->upgradeProperties.push_back(p);
    }
    auto* big = Child(upgrades, "BigCard");
    shop->SelectedStars = Stars(big);
    shop->BigUpgradeCardNameText = TextUnder(big, "Name");
    shop->BigUpgradeCardInfoText = TextUnder(big, "Info");
    shop->BigUpgradeCardCoinText = TextUnder(big, "Price");
    shop->BigUpgradeCardIcon = ImageUnder(big, "Icon");
    shop->UpgradeButton = Child(big, "Upgrade")->AddComponent<engine::Button>();
    shop->UpgradePanelOpenBtn = ImageUnder(panelObject, "UpgradesTab");
    shop->AbilityPanelOpenBtn = ImageUnder(panelObject, "AbilitiesTab");
    // The panel gives entry 0 to the open tab's header and entry 1 to the closed one. The sprites
    // are blank, since tests compare them only by address.
    for (int i = 0; i < 2; ++i) {
      headers.push_back(std::make_unique<engine::Sprite>());
      shop->HeaderSprites.push_back(headers.back().get());
    }
    for (int i = 0; i < 3; ++i) {
      // Only the empty widgets are set up here; type, name, info, icon and stars come from the
      // panel's draw. Entry i of `abilityProperties` and entry i of `AbilityCardButtons` belong to
      // the same card, so both must be pushed in the same pass.
      auto* card = Child(abilitiesTab, "AbilityCard" + std::to_string(i));
      game::AbilityCardProperties p;
      p.iconImage = ImageUnder(card, "Icon");
      p.NameText = TextUnder(card, "Name");
      p.InfoText = TextUnder(card, "Info");
      p.Stars = Stars(card);
      shop->abilityProperties.push_back(p);
      shop->AbilityCardButtons.push_back(card->AddComponent<engine::Button>());
    }
    // Deliberately not in table order (places 3, 5 and 0), which lets a test tell the fixed order
    // from a sorted one.
    shop->TutorialPowerups = {game::PowerupType::SpeedBooster, game::PowerupType::Shield,
                              game::PowerupType::InvisiblityPuff};
    world.RunFrame(0.02);  // the wallet reads the saved balance
  }

  // With the shop's spend effect (entry 0), shown at each purchase.
  void MakeWallet(int coins) {
    // Saved before the wallet exists, because the wallet takes its opening balance from the
    // preferences.
    game::PreferenceManager::SetCurrentCoins(coins);
    auto* o = world.CreateObject("Wallet");
    o->SetActive(false);
    wallet = o->AddComponent<game::ResourceManager>();
    spendEffect = Child(o, "ShopSpend");
    // Hidden at the start, so finding it active after a purchase proves that the purchase showed
    // it.
    spendEffect->SetActive(false);
    wallet->CoinEffects.push_back(spendEffect);
    o->SetActive(true);
  }

  // The frame after the activation lets the panel finish opening before a test looks at it.
  void Open() {
    panelObject->SetActive(true);
    world.RunFrame(0.02);
  }

  // Levels are saved under the enum's name, not the name on the card: InvisiblityPuff, not
  // "Invisibility". Saving alone doesn't redraw a panel, so call this before opening it or
  // selecting a card.
  static void SetLevel(game::PowerupType type, int level) {
    game::PreferenceManager::SetPowerupUpgradeLevel(game::EnumName(type), level);
  }
  static int LevelOf(game::PowerupType type) {
    return game::PreferenceManager::GetPowerupUpgradeLevel(game::EnumName(type));
  }
  // Counts each star's own active flag, so the result is right even while the panel around the
  // stars is inactive.
  static int ShownStars(const std::vector<engine::Ref<engine::GameObject>>& stars) {
    int n = 0;
    for (const auto& s : stars) n += s->ActiveSelf();
    return n;
  }
  // No toast reads as an empty string, so a test can expect silence with the same comparison as a
  // message.
  std::string Toast() {
    auto& toast = world.GetSystem<kit::Toast>();
    return toast.IsShowing() ? toast.Message() : "";
  }
  bool Buyable() const { return shop->UpgradeButton->interactable; }
  // Returns the arguments of each matching event as JSON text, oldest first, for tests to search
  // for fragments such as `"coins":250`.
  std::vector<std::string> Logged(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& e : shopLog) {
      if (e.name == name) out.push_back(e.args.dump());
    }
    return out;
  }

  // Before the world: the panel still logs its closing as the world goes down.
  std::vector<engine::RecordedEvent> shopLog;
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  // The store and the log capture both use the world's log, so they are declared after `world` and
  // destroyed before it.
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
  testing_support::LogCapture log{world.GetLog()};
  std::vector<std::unique_ptr<engine::Sprite>> sprites, headers;
  engine::Ref<game::PowerupTable> table;
  game::GameManager* gameManager = nullptr;
  game::ResourceManager* wallet = nullptr;
  engine::GameObject* spendEffect = nullptr;
  // This and `shop` stay null until Build, or a fixture that loads the template, sets them.
  engine::GameObject* panelObject = nullptr;
  game::ShopPanel* shop = nullptr;
};

}  // namespace shoptest
