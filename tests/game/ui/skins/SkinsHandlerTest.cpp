/*
 * Checks how SkinsHandler turns the saved skin number into a dressed mosquito: the texture and
 * tint its body draws with, the skin objects it switches on, and what it must leave alone. A test
 * saves a number or leaves the store fresh, builds the scene through Skinned(), and runs a frame,
 * after which the result can be read. Both models start on one shared material, so a renderer that
 * still points to it has not been dressed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/core/PreferenceManager.h"
#include "game/ui/skins/SkinsHandler.h"
#include "support/TestWorld.h"

namespace {

using game::PreferenceManager;
using game::SkinsHandler;

// The pixel does not matter. Tests compare a material's mainTexture with the path given here, so
// each texture needs a path of its own.
std::shared_ptr<engine::Texture> NamedTexture(const std::string& path) {
  std::shared_ptr<engine::Texture> t = engine::Texture::FromPixels(1, 1, {255, 255, 255, 255});
  t->SetAssetPath(path);
  return t;
}

// Two mosquito models drawn with one shared body material, the first with a skins handler
// holding two skins (the second shows a hat).
class SkinsHandlerTest : public testing_support::TestWorld, public ::testing::Test {
 protected:
  SkinsHandlerTest() {
    // PreferenceManager is used through static calls, so it has to be pointed at this fixture's
    // store here. The destructor detaches it again, before the store member is destroyed.
    PreferenceManager::UseStore(&store);
    body->SetAssetPath("models/Mosquito.glb#material/Body");
    body->color = plainColor;
  }
  ~SkinsHandlerTest() override { PreferenceManager::UseStore(nullptr); }

  engine::MeshRenderer* Model(engine::GameObject* model) {
    auto* renderer =
        world.CreateObject("Body", &model->GetTransform())->AddComponent<engine::MeshRenderer>();
    // Both bodies hold the same material pointer, so a skin written straight into the shared
    // material would show on the other model too.
    renderer->materials = {body.get()};
    return renderer;
  }
  // Builds the scene but runs no frame, so a test can still change or disable the handler before
  // it first acts.
  SkinsHandler* Skinned() {
    engine::GameObject* skinned = world.CreateObject("Skinned");
    skinnedBody = Model(skinned);
    otherBody = Model(world.CreateObject("Other"));
    auto* handler = skinned->AddComponent<SkinsHandler>();
    handler->BodyMaterial = body.get();
    handler->DefaultTexture = plain.get();
    hat = world.CreateObject("Hat");
    // The hat starts switched off, so finding it active later shows that a skin turned it on.
    hat->SetActive(false);
    game::MSkins crimson;
    crimson.Name = "Crimson";
    crimson.Bodytexture = red.get();
    game::MSkins cowboy;
    cowboy.Name = "Cowboy";
    cowboy.Bodytexture = tan.get();
    cowboy.skinObjects = {hat};
    handler->skins = {crimson, cowboy};
    return handler;
  }
  const engine::Material* Drawn(engine::MeshRenderer* r) const { return r->MaterialAt(0); }

  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, world.GetLog()};
  // Nearly black and far from white, so a kept tint and one reset to white cannot be confused.
  engine::Color plainColor{0.04f, 0.03f, 0.02f, 1};
  std::shared_ptr<engine::Material> body = std::make_shared<engine::Material>();
  std::shared_ptr<engine::Texture> plain = NamedTexture("ui/body_Plain.png");
  std::shared_ptr<engine::Texture> red = NamedTexture("ui/body_Crimson.png");
  std::shared_ptr<engine::Texture> tan = NamedTexture("ui/body_Cowboy.png");
  engine::MeshRenderer* skinnedBody = nullptr;
  engine::MeshRenderer* otherBody = nullptr;
  engine::GameObject* hat = nullptr;
};

TEST_F(SkinsHandlerTest, AFreshInstallShowsTheDefaultTexture) {
  Skinned();
  world.RunFrame(0.02);
  EXPECT_EQ(PreferenceManager::CurrentSkinNo(), -1);
  EXPECT_EQ(Drawn(skinnedBody)->mainTexture, "ui/body_Plain.png");
  EXPECT_EQ(Drawn(skinnedBody)->color, plainColor) << "the plain body keeps its tint";
  EXPECT_FALSE(hat->ActiveSelf());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SkinsHandlerTest, TheSavedSkinDressesOnlyThisModel) {
  // The number is a zero-based index into the handler's skins, so 1 is Cowboy, the one with the
  // hat.
  PreferenceManager::SetCurrentSkinNo(1);
  SkinsHandler* handler = Skinned();
  world.RunFrame(0.02);
  EXPECT_EQ(SkinsHandler::instance.Get(), handler);
  EXPECT_TRUE(hat->ActiveSelf());
  EXPECT_EQ(Drawn(skinnedBody)->mainTexture, "ui/body_Cowboy.png");
  EXPECT_EQ(Drawn(skinnedBody)->color, (engine::Color{1, 1, 1, 1}))
      << "the texture shows its own colours";
  // The other mosquito and the shared material itself keep the plain look.
  EXPECT_EQ(Drawn(otherBody), body.get());
  EXPECT_EQ(body->mainTexture, "");
  EXPECT_EQ(body->color, plainColor);

  handler->ApplySkin(0);  // another skin's objects are left as they are
  EXPECT_EQ(Drawn(skinnedBody)->mainTexture, "ui/body_Crimson.png");
  EXPECT_TRUE(hat->ActiveSelf());
  // Skin 1 had set the tint to white, so the original tint must outlive the changes of skin to
  // come back here.
  handler->ApplySkin(-1);
  EXPECT_EQ(Drawn(skinnedBody)->mainTexture, "ui/body_Plain.png");
  EXPECT_EQ(Drawn(skinnedBody)->color, plainColor);
}

TEST_F(SkinsHandlerTest, ASkinNumberPastTheListShowsThePlainBodyAndSaysSo) {
  PreferenceManager::SetCurrentSkinNo(2);  // a save from a build with more skins
  Skinned();
  world.RunFrame(0.02);
  EXPECT_EQ(Drawn(skinnedBody)->mainTexture, "ui/body_Plain.png");
  EXPECT_FALSE(hat->ActiveSelf());
  // With two skins the valid numbers are 0 and 1. Number 2 falls back to the plain body and logs
  // exactly one error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("no skin 2 (the model has 2)")) << log.Text(engine::LogLevel::Error);
}

TEST_F(SkinsHandlerTest, AHandlerBesideTheModelDressesItAndGivesTheSkinObjectsItsLayer) {
  PreferenceManager::SetCurrentSkinNo(1);
  SkinsHandler* onSkinned = Skinned();
  onSkinned->SetEnabled(false);  // only the one beside the other model here
  // The hat is not a child of the dressed model, so layer 9 can reach it and this child only
  // through the handler.
  auto* part = world.CreateObject("Brim", &hat->GetTransform());
  engine::GameObject& dressed = *world.Find("Other");
  dressed.SetLayer(9);
  auto* beside = world.CreateObject("Skins")->AddComponent<SkinsHandler>();
  beside->model = &dressed;
  beside->BodyMaterial = body.get();
  beside->skins = onSkinned->skins;
  world.RunFrame(0.02);
  EXPECT_EQ(Drawn(otherBody)->mainTexture, "ui/body_Cowboy.png");
  EXPECT_EQ(Drawn(skinnedBody), body.get()) << "the model it does not name keeps the plain look";
  EXPECT_EQ(hat->Layer(), 9);
  EXPECT_EQ(part->Layer(), 9) << "down to the parts of the hat's model";
}

}  // namespace
