#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/mosquito/Invisibility.h"
#include "kit/outline/Outline.h"
#include "support/TestWorld.h"

namespace {

using engine::ShaderKind;

// The mosquito with two materials, its outline and its puff, and the component switched off
// as the scene has it.
struct Invisible : testing_support::TestWorld, ::testing::Test {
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
  drawn->materials = {&body};
  auto* other = world.CreateObject("OtherMosquito")->AddComponent<engine::MeshRenderer>();
  other->materials = {&body};
  look->SetEnabled(true);
  EXPECT_EQ(drawn->MaterialAt(0)->shader, ShaderKind::Transparent);
  EXPECT_FLOAT_EQ(drawn->MaterialAt(0)->color.a, look->InvisibleAlpha);
  EXPECT_EQ(body.shader, ShaderKind::Lit) << "the shared material stays as it is";
  EXPECT_EQ(other->MaterialAt(0), &body);
  EXPECT_EQ(wings.shader, ShaderKind::Transparent) << "drawn by nothing below: changed itself";
  look->SetEnabled(false);
  EXPECT_EQ(drawn->MaterialAt(0)->shader, ShaderKind::Lit);
  EXPECT_EQ(drawn->MaterialAt(0)->color.a, 1);
}

}  // namespace
