/*
 * Tests how the mosquito picks up, carries and drops things. Trigger calls tell the handler what
 * is in reach or that a drop zone was entered, and the same PickUpPickable call then either picks
 * up or drops, depending on whether something is held. The parcel records the calls it receives,
 * while the HUD button shows when the handler offers an action.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/levels/props/IPickables.h"
#include "game/levels/props/PickableDropZone.h"
#include "game/mosquito/MosquitoPickupHandler.h"
#include "game/ui/hud/MosquitoUIController.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

namespace {

using engine::Vec3;

// A pickable that only remembers what the handler asked of it.
class Parcel : public engine::Component, public game::IPickables {
  SKEETER_TYPE(Parcel, engine::Component)

 public:
  bool IsPicked() const override { return picked; }
  void OnPicked(engine::Transform& holder) override {
    picked = true;
    heldBy = &holder;
  }
  void OnDropped(Vec3 position) override {
    picked = false;
    droppedAt = position;
  }

  bool picked = false;
  engine::Transform* heldBy = nullptr;
  // Empty until the first drop, so a drop at the origin can be told from no drop at all.
  std::optional<Vec3> droppedAt;
};
SKEETER_REGISTER(Parcel) {
  (void)t;
}

// The mosquito with its handler, holder and HUD pick-up button; a parcel and a drop zone.
struct Pickup : testing_support::TestWorld, ::testing::Test {
  // These initialisers run in declaration order: the handler and the holder both need the
  // mosquito, so it must stay first.
  engine::GameObject* mosquito = world.CreateObject("Mosquito");
  game::MosquitoPickupHandler* handler = mosquito->AddComponent<game::MosquitoPickupHandler>();
  engine::Transform* holder =
      &world.CreateObject("Holder", &mosquito->GetTransform())->GetTransform();
  engine::GameObject* button = world.CreateObject("PickupButton");
  Parcel* parcel = nullptr;
  engine::BoxCollider* parcelReach = nullptr;
  engine::BoxCollider* zone = nullptr;

  void SetUp() override {
    auto* ui = world.CreateObject("HUD")->AddComponent<game::MosquitoUIController>();
    ui->PickupButton = button;
    // Hidden at the start, so a visible button can only come from the handler.
    button->SetActive(false);
    handler->UI = ui;
    handler->pickableHolder = holder;
    auto* p = world.CreateObject("Parcel");
    parcel = p->AddComponent<Parcel>();
    // The collider sits on a child, so the handler has to look up the hierarchy from it to find
    // the parcel.
    parcelReach =
        world.CreateObject("Reach", &p->GetTransform())->AddComponent<engine::BoxCollider>();
    auto* z = world.CreateObject("Zone");
    z->AddComponent<game::PickableDropZone>();
    zone = z->AddComponent<engine::BoxCollider>();
    world.RunFrame(0.02);
  }
};

TEST_F(Pickup, PicksUpInReachAndDropsOneUnitBelowTheMosquito) {
  handler->OnTriggerEnter(*parcelReach);
  EXPECT_EQ(handler->Current(), parcel) << "a trigger on a child of the pickable counts";
  EXPECT_TRUE(button->ActiveSelf());
  handler->PickUpPickable();
  EXPECT_TRUE(parcel->picked);
  EXPECT_EQ(parcel->heldBy, holder);
  EXPECT_FALSE(button->ActiveSelf());

  // Moving after the pick-up shows that the drop point comes from the mosquito's position at the
  // drop: 1.5 - 1 = 0.5 in height.
  mosquito->GetTransform().SetPosition({2, 1.5f, -3});
  handler->OnTriggerEnter(*zone);
  EXPECT_TRUE(button->ActiveSelf()) << "the button now drops";
  handler->PickUpPickable();
  ASSERT_TRUE(parcel->droppedAt);
  testing_support::ExpectNear(*parcel->droppedAt, Vec3{2, 0.5f, -3});
  EXPECT_EQ(handler->Current(), parcel) << "still in reach until its collider leaves";
  // Dropping does not clear the current pickable; this exit does.
  handler->OnTriggerExit(parcelReach);
  EXPECT_EQ(handler->Current(), nullptr);
}

// The zone alone offers nothing: the button needs a held pickable as well.
TEST_F(Pickup, ADropZoneWithNothingHeldShowsNoButton) {
  handler->OnTriggerEnter(*zone);
  EXPECT_FALSE(button->ActiveSelf());
  handler->PickUpPickable();  // nothing in reach: nothing happens
  EXPECT_FALSE(parcel->picked);
}

// No trigger came first, so the call itself must set the current pickable. The next press drops
// it, even though no drop zone was entered.
TEST_F(Pickup, AnAutomaticPickupHoldsThePickableAtOnce) {
  handler->AutomaticPickup(*parcel);
  EXPECT_EQ(handler->Current(), parcel);
  EXPECT_EQ(parcel->heldBy, holder);
  handler->PickUpPickable();
  ASSERT_TRUE(parcel->droppedAt);
}

}  // namespace
