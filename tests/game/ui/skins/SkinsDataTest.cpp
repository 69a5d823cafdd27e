// The skins as the game ships them: the panel's cards and the skins of the player's and the
// dummy's models, and the player's mosquito wearing a saved skin in the mosquito's level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneManager.h"
#include "engine/model/Model.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "game/core/PreferenceManager.h"
#include "game/mosquito/Invisibility.h"
#include "game/ui/skins/MosquitoSkinData.h"
#include "game/ui/skins/SkinsHandler.h"
#include "game/ui/skins/SkinsPanel.h"
#include "support/LogCapture.h"
#include "support/ShippedGameWorld.h"

namespace {

// Places shipped templates in the world and reads skin names and body materials back from them.
class SkinsData : public testing_support::ShippedGameWorld {
 protected:
  SkinsData() : ShippedGameWorld("nav-skins") {}
  // Gives null when the template can't be loaded, so a test can place several and assert on them
  // together.
  engine::GameObject* Place(const std::string& file) {
    auto t = world.GetSystem<engine::AssetDatabase>().Load<engine::Template>(file);
    return t ? engine::Instantiate(*t) : nullptr;
  }
  // Keeps the list's order, so comparing two results checks the order of the skins as well as
  // their names.
  static std::vector<std::string> Names(const game::SkinsHandler& h) {
    std::vector<std::string> out;
    for (const auto& s : h.skins) out.push_back(s.Name);
    return out;
  }
  // What the slot of the model's body material draws with, on the renderer below `model`.
  static const engine::Material* Body(const engine::GameObject& model) {
    // The slot is recognised by its shared material, whose asset path names the body. What is
    // returned is the material the slot draws with, which may be a copy painted by a skin or faded
    // by invisibility. Slots without a shared material are skipped, the first match wins, and a
    // model without such a slot gives null.
    for (auto* r : model.GetComponentsInChildren<engine::Renderer>(true)) {
      for (size_t i = 0; i < r->MaterialCount(); ++i) {
        if (r->SharedMaterial(i) && r->SharedMaterial(i)->AssetPath().ends_with("#material/Body"))
          return r->MaterialAt(i);
      }
    }
    return nullptr;
  }
};

TEST_F(SkinsData, ThePanelsCardsAndBothModelsListTheSameSkinsInTheSameOrder) {
  engine::GameObject* panelObject = Place("templates/ui/SkinsPanel.json");
  engine::GameObject* player = Place("templates/Player.json");
  engine::GameObject* dummy = Place("templates/DummyMosquito.json");
  // On a failure the error log is printed, which can tell why a template didn't load.
  ASSERT_TRUE(panelObject && player && dummy) << log.Text(engine::LogLevel::Error);
  EXPECT_EQ(panelObject->Name(), "SkinsPanel");
  EXPECT_FALSE(panelObject->ActiveSelf()) << "the menu opens it";
  auto* panel = panelObject->GetComponent<game::SkinsPanel>();
  auto* onPlayer = player->GetComponentInChildren<game::SkinsHandler>(true);
  auto* onDummy = dummy->GetComponentInChildren<game::SkinsHandler>(true);
  ASSERT_TRUE(panel && onPlayer && onDummy);

  // The panel's order is the reference: a skin is saved as a number, so number 3 must mean the
  // same skin on the cards, the player and the dummy.
  std::vector<std::string> cards;
  for (const auto& card : panel->skinProperties) {
    cards.push_back(card.Name);
    SCOPED_TRACE(card.Name);
    EXPECT_TRUE(card.Icon && card.IconImage && card.CoinsText && card.LockImage &&
                card.CoinsImage && card.dummyCoinImage);
    ASSERT_TRUE(card.OwnedImage && card.EquippedImage) << "a card says owned or worn";
    // Both marks must be hidden in the template, before any saved state has been applied to the
    // cards.
    EXPECT_FALSE(card.OwnedImage->ActiveSelf() || card.EquippedImage->ActiveSelf());
    EXPECT_GT(card.Price, 0);
  }
  EXPECT_EQ(cards.size(), 6u);
  // One button for each card, so a button's index is also a card's index.
  EXPECT_EQ(panel->SkinButtons.size(), cards.size());
  EXPECT_EQ(panel->UpdateStateButtons.size(), 3u);
  EXPECT_EQ(panel->SkinButtonSprites.size(), 2u);
  EXPECT_EQ(Names(*onPlayer), cards);
  EXPECT_EQ(Names(*onDummy), cards);
  for (const game::SkinsHandler* h : {onPlayer, onDummy}) {
    EXPECT_TRUE(h->BodyMaterial && h->DefaultTexture);
    for (const auto& skin : h->skins) {
      SCOPED_TRACE(skin.Name);
      EXPECT_TRUE(skin.Bodytexture && skin.Icon);
      // A skin's objects must start switched off; otherwise a model would show the parts of skins
      // it isn't wearing.
      for (const auto& o : skin.skinObjects) EXPECT_TRUE(o && !o->ActiveSelf());
    }
  }
  // The designers' catalogue keeps the cards' prices.
  auto catalogue = world.GetSystem<engine::AssetDatabase>().Load<game::MosquitoSkinData>(
      "data/skins/MosquitoSkinData.json");
  ASSERT_NE(catalogue, nullptr);
  // Has to hold before the loop below, which reads both lists by the same index.
  ASSERT_EQ(catalogue->skinProperties.size(), cards.size());
  for (size_t i = 0; i < cards.size(); ++i) {
    // Matched by position, not by name, so the catalogue must keep the cards' order.
    EXPECT_EQ(catalogue->skinProperties[i].Price, panel->skinProperties[i].Price);
    EXPECT_EQ(catalogue->skinProperties[i].BodyTextures.size(), 1u);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

TEST_F(SkinsData, TheSavedSkinDressesThePlayersMosquitoAndNoOtherInTheLevel) {
  // Saved before the level is loaded, so the mosquito has to pick the skin up as the level starts.
  game::PreferenceManager::SetCurrentSkinNo(3);  // Cowboy: a hat and a tan body
  world.GetSystem<engine::SceneManager>().LoadScene("MosquitoLevel");
  // Gives the level time to load and dress the mosquito before anything is looked up.
  Run(2.5);
  auto* mosquito = world.Find("Player/Mosquito");
  ASSERT_NE(mosquito, nullptr);
  auto* handler = mosquito->GetComponentInChildren<game::SkinsHandler>(true);
  ASSERT_NE(handler, nullptr);
  // Ties the saved number to its skin. If the list were reordered, the test would stop here and
  // not go on to check the wrong hat.
  ASSERT_EQ(handler->skins[3].Name, "Cowboy");
  engine::GameObject* hat = handler->skins[3].skinObjects.at(0).Get();
  ASSERT_NE(hat, nullptr);
  EXPECT_TRUE(hat->ActiveInHierarchy());
  engine::Transform* head = mosquito->GetTransform().Find("Mosquito/Mosquito/Thorax/Head");
  ASSERT_NE(head, nullptr);
  // The hat is two steps below the head, with one object in between, hence the parent's parent.
  EXPECT_EQ(hat->GetTransform().Parent()->Parent(), head) << "the hat rides on the head";
  // Only the worn skin's objects may be on; skin 5 stands for the ones not chosen.
  EXPECT_FALSE(handler->skins[5].skinObjects.at(0)->ActiveSelf()) << "the crown stays off";
  // The hat's parts are on the mosquito's layer, which the camera hides while it sits.
  auto* brim = hat->GetComponentInChildren<engine::Renderer>();
  ASSERT_NE(brim, nullptr);
  EXPECT_EQ(brim->GetGameObject().Layer(), mosquito->Layer());
  ASSERT_TRUE(handler->model);
  EXPECT_EQ(handler->model->Name(), "Mosquito");
  // Searched from the handler's own model, the one the skin was applied to.
  const engine::Material* body = Body(*handler->model);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mainTexture, "ui/body_Cowboy@2x.png");
  // Turning invisible fades the skinned body too (the copy the skin painted).
  auto* invisible = mosquito->GetComponent<game::Invisibility>();
  ASSERT_NE(invisible, nullptr);
  invisible->SetEnabled(true);
  // Looked up again instead of reusing `body`, because the fade may put another material in the
  // slot. The texture must still be the skin's, so the fade has to start from the painted body and
  // not from the plain one.
  EXPECT_EQ(Body(*handler->model)->shader, engine::ShaderKind::Transparent);
  EXPECT_EQ(Body(*handler->model)->mainTexture, "ui/body_Cowboy@2x.png");
  // And the hat with it: no opaque hat floats over a see-through mosquito.
  for (auto* part : hat->GetComponentsInChildren<engine::Renderer>(true)) {
    // Goes through each slot of each part, since a single one left opaque would still be seen.
    for (size_t i = 0; i < part->MaterialCount(); ++i) {
      EXPECT_EQ(part->MaterialAt(i)->shader, engine::ShaderKind::Transparent);
      // The transparent shader isn't enough on its own: at an alpha of 1 the part would still look
      // solid.
      EXPECT_LT(part->MaterialAt(i)->color.a, 1);
    }
  }
  invisible->SetEnabled(false);
  // Switching the invisibility off must bring back the look from before. The part's shared
  // material serves as the reference for both shader and alpha.
  EXPECT_EQ(brim->MaterialAt(0)->shader, brim->SharedMaterial(0)->shader);
  EXPECT_EQ(brim->MaterialAt(0)->color.a, brim->SharedMaterial(0)->color.a);

  // Another mosquito drawn with the same model keeps the plain body.
  engine::GameObject* other = Place("models/Mosquito.glb");
  // Placed straight from the model file and after the skin was applied, so it shows whether the
  // skin reached anything shared between models.
  ASSERT_NE(other, nullptr);
  ASSERT_NE(Body(*other), nullptr);
  // Had the skin been painted on the shared material instead of a copy, the cowboy's texture would
  // turn up here too.
  EXPECT_EQ(Body(*other)->mainTexture, "");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

}  // namespace
