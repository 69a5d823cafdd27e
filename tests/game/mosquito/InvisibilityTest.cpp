/*
 * Checks that switching the invisibility component on makes the mosquito see-through and that
 * switching it off restores each look. Some tests hand it bare materials, which it changes in
 * place; others put renderers below the mosquito, whose materials are changed as copies so that
 * objects sharing them keep their looks. The component starts switched off, and a test enables it,
 * reads the looks, disables it and reads them again.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/mosquito/Invisibility.h"
#include "game/mosquito/MosquitoSkinsChanger.h"
#include "kit/outline/Outline.h"
#include "support/TestWorld.h"

namespace {

using engine::ShaderKind;

// The mosquito with two materials, its outline and its puff, and the component switched off
// as the scene has it.
struct Invisible : testing_support::TestWorld, ::testing::Test {
  // Two alphas, 1 and 0.6, are given in SetUp, so restoring one material's value to both would
  // show.
  engine::Material body, wings;
  engine::GameObject* mosquito = nullptr;
  game::Invisibility* look = nullptr;
  kit::Outline* outline = nullptr;
  engine::ParticleSystem* puff = nullptr;

  void SetUp() override {
    world.Layers().SetName(8, "Animal");
    int animal = world.Layers().NameToLayer("Animal");
    body.color.a = 1;
    wings.color.a = 0.6f;
    mosquito = world.CreateObject("Mosquito");
    mosquito->SetLayer(animal);
    outline = mosquito->AddComponent<kit::Outline>();
    // The outline, the puff and the component are all switched off before the first frame, so a
    // change seen later comes from the test's own switch.
    outline->SetEnabled(false);
    auto* effect = world.CreateObject("Puff", &mosquito->GetTransform());
    puff = effect->AddComponent<engine::ParticleSystem>();
    effect->SetActive(false);
    look = mosquito->AddComponent<game::Invisibility>();
    look->SetEnabled(false);
    look->OrgMats = {&body, &wings};
    look->outline = outline;
    look->Effect = puff;
    world.RunFrame(0.02);
  }
};

TEST_F(Invisible, EnablingSwapsShadersLayerAndOutlineAndDisablingBringsThemBack) {
  EXPECT_EQ(body.shader, ShaderKind::Lit) << "switched off in the scene: nothing changed";
  look->SetEnabled(true);
  for (engine::Material* m : {&body, &wings}) EXPECT_EQ(m->shader, ShaderKind::Transparent);
  EXPECT_EQ(mosquito->Layer(), world.Layers().NameToLayer("Water"));
  EXPECT_TRUE(outline->Enabled());
  EXPECT_TRUE(puff->GetGameObject().ActiveSelf());
  EXPECT_TRUE(puff->IsPlaying());

  // Stopped by hand, so that finding it playing after the switch off proves that it was started a
  // second time.
  puff->Stop();
  look->SetEnabled(false);
  for (engine::Material* m : {&body, &wings}) EXPECT_EQ(m->shader, ShaderKind::Lit);
  EXPECT_EQ(body.color.a, 1);
  EXPECT_FLOAT_EQ(wings.color.a, 0.6f) << "each material gets its own alpha back";
  EXPECT_EQ(mosquito->Layer(), world.Layers().NameToLayer("Animal"));
  EXPECT_FALSE(outline->Enabled());
  EXPECT_TRUE(puff->IsPlaying()) << "the puff plays on both switches";
}

TEST_F(Invisible, AMissingMaterialOrEffectIsSkipped) {
  // An empty entry behind the two real materials, together with no effect at all: both switches
  // must still handle the materials that are there.
  look->OrgMats.push_back(nullptr);
  look->Effect = nullptr;
  look->SetEnabled(true);
  EXPECT_EQ(wings.shader, ShaderKind::Transparent);
  look->SetEnabled(false);
  EXPECT_EQ(wings.shader, ShaderKind::Lit);
}

TEST_F(Invisible, TheMosquitosRenderersChangeTheirOwnCopiesAndOthersKeepTheirLooks) {
  auto* drawn =
      world.CreateObject("Body", &mosquito->GetTransform())->AddComponent<engine::MeshRenderer>();
  // The same material is drawn once below the mosquito and once outside it, so a change made to
  // the shared material would show on the other object as well.
  drawn->materials = {&body};
  auto* other = world.CreateObject("OtherMosquito")->AddComponent<engine::MeshRenderer>();
  other->materials = {&body};
  look->SetEnabled(true);
  EXPECT_EQ(drawn->MaterialAt(0)->shader, ShaderKind::Transparent);
  EXPECT_FLOAT_EQ(drawn->MaterialAt(0)->color.a, look->InvisibleAlpha);
  EXPECT_EQ(body.shader, ShaderKind::Lit) << "the shared material stays as it is";
  EXPECT_EQ(other->MaterialAt(0), &body);
  // No renderer uses the wings, so there is no copy to change and the listed material itself takes
  // the new shader.
  EXPECT_EQ(wings.shader, ShaderKind::Transparent) << "drawn by nothing below: changed itself";
  look->SetEnabled(false);
  EXPECT_EQ(drawn->MaterialAt(0)->shader, ShaderKind::Lit);
  EXPECT_EQ(drawn->MaterialAt(0)->color.a, 1);
}

// The skin pieces the mosquito wears, held by its skins changer: a hat (opaque), glasses with a
// see-through lens (not worn) and stripes drawn with the body's own material.
TEST_F(Invisible, WornSkinPiecesFadeWithTheBodyAndComeBackAsTheyWere) {
  engine::Material hat, lens;
  // Already transparent at half alpha, so the way back must restore this piece's own values and
  // not simply an opaque look.
  lens.shader = ShaderKind::Transparent;
  lens.color.a = 0.5f;
  auto* skins = world.CreateObject("Skins", &mosquito->GetTransform());
  auto piece = [&](const char* name, engine::Material* mat) {
    auto* o = world.CreateObject(name, &skins->GetTransform());
    o->AddComponent<engine::MeshRenderer>()->materials = {mat};
    return o;
  };
  auto* hatObject = piece("Hat", &hat);
  auto* glasses = piece("Glasses", &lens);
  // An inactive piece must be faded and restored like the others, which the checks on the glasses
  // below cover.
  glasses->SetActive(false);
  // Shares the body's material, which is also listed in OrgMats. It can thus be reached by two
  // ways, and fading it by both would multiply its alpha by InvisibleAlpha twice.
  auto* stripes = piece("Stripes", &body);
  skins->AddComponent<game::MosquitoSkinsChanger>()->Skins = {hatObject, glasses, stripes};
  // Asks the renderer each time instead of keeping a pointer, because switching can put a copy in
  // place of the material.
  auto lookOf = [](engine::GameObject* o) {
    return o->GetComponent<engine::MeshRenderer>()->MaterialAt(0);
  };

  // The second round would fail if the first had left faded values behind as the originals: the
  // lens must start from 0.5 again, not from an alpha already lowered.
  for (int round = 0; round < 2; ++round) {
    look->SetEnabled(true);
    EXPECT_EQ(lookOf(hatObject)->shader, ShaderKind::Transparent);
    EXPECT_FLOAT_EQ(lookOf(hatObject)->color.a, look->InvisibleAlpha);
    EXPECT_EQ(lookOf(glasses)->shader, ShaderKind::Transparent);
    EXPECT_FLOAT_EQ(lookOf(glasses)->color.a, 0.5f * look->InvisibleAlpha)
        << "a see-through piece stays as much clearer than the body as it was";
    EXPECT_FLOAT_EQ(lookOf(stripes)->color.a, look->InvisibleAlpha) << "faded once, not twice";
    EXPECT_EQ(hat.shader, ShaderKind::Lit) << "other mosquitoes' hats keep their looks";

    look->SetEnabled(false);
    EXPECT_EQ(lookOf(hatObject)->shader, ShaderKind::Lit);
    EXPECT_EQ(lookOf(hatObject)->color.a, 1);
    EXPECT_EQ(lookOf(glasses)->shader, ShaderKind::Transparent) << "its own shader back";
    EXPECT_FLOAT_EQ(lookOf(glasses)->color.a, 0.5f);
    EXPECT_EQ(lookOf(stripes)->shader, ShaderKind::Lit);
    EXPECT_EQ(lookOf(stripes)->color.a, 1);
  }
}

}  // namespace
