/*
 * Lets the shipped cup stand on a table and then fall to the floor, to check that only contact
 * with the ground layer breaks it, and only once. Physics produces the first contact and a direct
 * call makes a second one. The outcome is read from hub events, from whether the cup can still be
 * thrown and from the crack effect's particle system.
 */
#include "PropsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameAssets.h"
#include "game/levels/props/Cup.h"

namespace {

using engine::Vec3;

// The shipped cup on a table 0.5 m above a floor on the "Ground" layer, with the shared crack
// effect.
class Cups : public propstest::PropsFixture {
 protected:
  Cups() {
    auto& assets = world.GetSystem<engine::AssetDatabase>();
    // The crack effect is taken from this shared object, so it is filled in before the cup is
    // created.
    auto* shared = world.CreateObject("GameAssets")->AddComponent<game::GameAssets>();
    shared->CrackExplosionVFX =
        assets.Load<engine::Template>("templates/props/CrackExplosion.json");
    // The floor's top is at height 0 and the table's at 0.5, where the cup is placed. The layers
    // differ because the cup tells ground from furniture by them.
    auto* floor = AddBox("Floor", {0, -0.5f, 0}, {6, 1, 6});
    floor->SetLayer(engine::Physics::NameToLayer(world, "Ground"));
    AddBox("Table", {0, 0.25f, 0}, {1, 0.5f, 1})
        ->SetLayer(engine::Physics::NameToLayer(world, "Furniture"));
    auto cupTemplate = assets.Load<engine::Template>("templates/props/Cup.json");
    cupObject = engine::Instantiate(*cupTemplate, Vec3{0, 0.5f, 0}, engine::Quat{1, 0, 0, 0});
    cup = cupObject->GetComponent<game::Cup>();
  }
  engine::GameObject* AddBox(const char* name, Vec3 at, Vec3 size) {
    auto* box = world.CreateObject(name);
    box->GetTransform().SetPosition(at);
    box->AddComponent<engine::BoxCollider>()->size = size;
    return box;
  }
  // Counts particle systems in the whole world, which works because the crack is the only effect
  // in this scene.
  int Cracks() const {
    return static_cast<int>(world.FindObjectsOfType<engine::ParticleSystem>().size());
  }

  engine::GameObject* cupObject = nullptr;
  game::Cup* cup = nullptr;
};

TEST_F(Cups, StandingOnTheTableItStaysWholeAndKnockedOffItBreaksOnce) {
  ASSERT_NE(cup, nullptr);
  Run(1);
  EXPECT_TRUE(cup->CanThrow()) << "the table is not the floor";
  EXPECT_EQ(Count("hub", "EOnThrowableCollided"), 0);

  // The table ends at x = 0.5 and the floor at x = 3, so the cup drops half a metre onto the
  // floor. The 1.5 s leave time for bounces after the first hit.
  cupObject->GetTransform().SetPosition({0.8f, 0.5f, 0});  // pushed over the edge
  Run(1.5);
  EXPECT_FALSE(cup->CanThrow());
  auto heard = Events("hub", "EOnThrowableCollided");
  ASSERT_EQ(heard.size(), 1u) << "bounces on the floor are not heard again";
  EXPECT_EQ(Count("cup", "fell"), 1);
  EXPECT_EQ(Cracks(), 1);
  auto crack = world.FindObjectsOfType<engine::ParticleSystem>().front();
  Vec3 at = crack->GetTransform().Position();
  // The floor contact is at height 0. The wider tolerance for x allows for the cup drifting as it
  // falls.
  EXPECT_NEAR(at.y, 1.5f, 0.05f) << "the crack shows 1.5 m above the contact";
  EXPECT_NEAR(at.x, 0.8f, 0.2f);

  // The contact is reported at another place by hand, so a second break would show as one more
  // event and one more crack.
  cup->CollidedWithGround({2, 0, 2});  // a second contact
  world.RunFrame(0.02);
  EXPECT_EQ(Count("hub", "EOnThrowableCollided"), 1);
  EXPECT_EQ(Cracks(), 1);
  Run(2.1);
  EXPECT_EQ(Cracks(), 0) << "the crack clears itself away";
}

}  // namespace
