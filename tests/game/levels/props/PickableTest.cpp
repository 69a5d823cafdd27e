/*
 * Covers carrying objects and delivering them. The first fixture has a mosquito whose pickup
 * handler takes an object in reach into its holder and, on the next press, lets it go; tests
 * follow the object's parent, size, collider and physics through that. The second puts a fill zone
 * in a task level, where time spent inside while carrying adds up until a task is ticked off.
 * Trigger calls are made by hand, so reach and visits do not depend on physics contacts.
 */
#include "PropsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/LevelFixture.h"
#include "game/levels/props/GenericPickable.h"
#include "game/levels/props/PickableDropZone.h"
#include "game/levels/props/PickableFillZone.h"
#include "game/mosquito/MosquitoPickupHandler.h"
#include "support/VectorExpect.h"

namespace {

using engine::Vec3;

// The mosquito with its pickup handler and holder, and a pickable lying in front of it.
class Pickables : public propstest::PropsFixture {
 protected:
  Pickables() {
    mosquito = world.CreateObject("Mosquito");
    mosquito->GetTransform().SetPosition({0, 1, 0});
    mosquito->AddComponent<engine::SphereCollider>()->radius = 0.05f;
    handler = mosquito->AddComponent<game::MosquitoPickupHandler>();
    holder = &world.CreateObject("Holder", &mosquito->GetTransform())->GetTransform();
    holder->SetLocalPosition({0, -0.05f, 0});
    handler->pickableHolder = holder;
    item = MakePickable("Bug", true);
  }

  // The object is inactive until its references and listeners are set, because an object with
  // PickAtStart is picked up at the moment it is switched on. The handler and holder have to exist
  // by then.
  game::GenericPickable* MakePickable(const char* name, bool rigidbody, bool pickAtStart = false) {
    auto* object = world.CreateObject(name);
    object->SetActive(false);
    object->GetTransform().SetPosition({0.5f, 0.2f, 0});
    auto* collider = object->AddComponent<engine::BoxCollider>();
    collider->size = Vec3{0.1f};
    auto* body = object->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the object lies still in the air until a drop changes that.
    body->isKinematic = true;
    body->useGravity = false;
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    auto* pickable = object->AddComponent<game::GenericPickable>();
    pickable->CollidableCollider = collider;
    pickable->RB = body;
    pickable->meshRenderer = renderer;
    pickable->UseRigidbody = rigidbody;
    pickable->PickAtStart = pickAtStart;
    // Both counters belong to the fixture and add up over all the pickables a test makes.
    pickable->OnPickedEvent.AddListener([this] { ++picked; });
    pickable->OnDroppedEvent.AddListener([this] { ++dropped; });
    object->SetActive(true);
    return pickable;
  }

  // The pickable comes in reach and the button is pressed.
  void PickUp(game::GenericPickable* p) {
    handler->OnTriggerEnter(*p->CollidableCollider);
    handler->PickUpPickable();
  }

  engine::GameObject* mosquito = nullptr;
  game::MosquitoPickupHandler* handler = nullptr;
  engine::Transform* holder = nullptr;
  game::GenericPickable* item = nullptr;
  int picked = 0, dropped = 0;
};

TEST_F(Pickables, ACarriedObjectRidesInTheHolderAtHalfSizeWithItsColliderOff) {
  PickUp(item);
  EXPECT_TRUE(item->IsPicked());
  EXPECT_EQ(item->GetTransform().Parent(), holder);
  // A local position of zero puts the object exactly at the holder, so it follows the mosquito as
  // the holder's child.
  testing_support::ExpectNear(item->GetTransform().LocalPosition(), Vec3{0});
  testing_support::ExpectNear(item->GetTransform().LocalScale(), Vec3{0.5f});
  EXPECT_FALSE(item->CollidableCollider->Enabled());
  EXPECT_EQ(picked, 1);
  EXPECT_EQ(Count("pickable", "picked"), 1);

  // The collider going off is not the pickable leaving reach.
  handler->OnTriggerExit(item->CollidableCollider);
  // Switching the collider off can look like leaving the trigger. If the handler forgot the object
  // here, the next press would have nothing to drop.
  EXPECT_EQ(handler->Current(), item);
}

TEST_F(Pickables, DroppingLetsItFallOrMakesItDisappearWithoutARigidBody) {
  for (bool rigidbody : {true, false}) {
    SCOPED_TRACE(rigidbody ? "with a rigid body" : "without");
    auto* p = MakePickable(rigidbody ? "Falls" : "Vanishes", rigidbody);
    PickUp(p);
    // The mosquito moves while carrying, so the object's world position differs from where it was
    // picked up and from its local one. Letting go must keep that world position.
    mosquito->GetTransform().SetPosition({2, 1.5f, 1});
    Vec3 carriedAt = p->GetTransform().Position();
    handler->PickUpPickable();
    EXPECT_FALSE(p->IsPicked());
    EXPECT_EQ(p->GetTransform().Parent(), nullptr);
    testing_support::ExpectNear(p->GetTransform().Position(), carriedAt);
    EXPECT_TRUE(p->CollidableCollider->Enabled());
    EXPECT_EQ(handler->CurrentPickable.Get(), nullptr);
    // One flag decides all of this: with a rigid body the object stays visible and gravity takes
    // over, without one it is switched off and stays kinematic.
    EXPECT_EQ(p->GetGameObject().ActiveSelf(), rigidbody);
    EXPECT_EQ(p->meshRenderer->Enabled(), rigidbody);
    EXPECT_EQ(p->RB->useGravity, rigidbody);
    EXPECT_EQ(p->RB->isKinematic, !rigidbody);
    if (rigidbody) {
      Run(0.3);
      EXPECT_LT(p->GetTransform().Position().y, carriedAt.y - 0.1f) << "it falls";
    }
  }
  // Both rounds fire the drop listener, but the recorded events tell them apart: one dropped, one
  // delivered.
  EXPECT_EQ(dropped, 2);
  EXPECT_EQ(Count("pickable", "dropped"), 1);
  EXPECT_EQ(Count("pickable", "delivered"), 1);
}

// A fill zone hands the delivered object over through Drop, bound in data: the mosquito's
// hold is free for the next one; an object lying in the room is left where it is.
TEST_F(Pickables, DropLetsGoOnlyOfACarriedObject) {
  auto* delivered = MakePickable("Earring", false);
  // The object lies in the room and was not picked up, so Drop must neither hide it nor fire its
  // event.
  delivered->Drop();
  EXPECT_TRUE(delivered->GetGameObject().ActiveSelf());
  EXPECT_EQ(dropped, 0);

  PickUp(delivered);
  std::string error;
  engine::CallList zoneFilled;
  // The method is bound by its name, as level data does it, so Drop has to be reachable that way;
  // a failed lookup leaves its reason in error.
  ASSERT_TRUE(zoneFilled.AddPersistent(delivered, "Drop", {}, &error)) << error;
  zoneFilled.Invoke();
  EXPECT_FALSE(delivered->IsPicked());
  EXPECT_FALSE(delivered->GetGameObject().ActiveSelf());
  EXPECT_EQ(handler->CurrentPickable.Get(), nullptr);
  EXPECT_EQ(dropped, 1);

  // If the handler still held the delivered object, this press would drop that one instead of
  // taking the next.
  PickUp(item);
  EXPECT_TRUE(item->IsPicked()) << "the next object can be picked up";
}

TEST_F(Pickables, OneThatStartsInTheHoldIsPickedUpWhenSwitchedOn) {
  auto* p = MakePickable("Carried", true, true);
  // No frame has run and no button was pressed: switching the object on was enough.
  EXPECT_TRUE(p->IsPicked());
  EXPECT_EQ(handler->Current(), p);
  EXPECT_EQ(p->GetTransform().Parent(), holder);
}

TEST_F(Pickables, TheButtonDoesNothingWithNothingInReach) {
  handler->PickUpPickable();
  EXPECT_FALSE(item->IsPicked());
  handler->OnTriggerEnter(*item->CollidableCollider);
  // Leaving reach has to clear what entering noted, or the next press would pick the object up
  // from afar.
  handler->OnTriggerExit(item->CollidableCollider);
  handler->PickUpPickable();
  EXPECT_FALSE(item->IsPicked()) << "out of reach again";
}

// ---- The fill zone, in a task level whose tasks it completes

class FillZone : public leveltest::LevelFixture {
 protected:
  // Builds the carrying side, the progress bar and the zone, but starts no level; each test calls
  // Start itself. The zone is activated last, with its bar, container and listener already set.
  FillZone() {
    mosquito = &area->GetGameObject();
    mosquitoCollider = mosquito->AddComponent<engine::SphereCollider>();
    handler = mosquito->AddComponent<game::MosquitoPickupHandler>();
    handler->pickableHolder = &mosquito->GetTransform();
    auto* carriedObject = world.CreateObject("Bug");
    carried = carriedObject->AddComponent<game::GenericPickable>();

    auto* frame = world.CreateObject("BarFrame");
    frame->AddComponent<engine::RectTransform>();
    container = frame->AddComponent<engine::Image>();
    // The bar is a child of the frame, so it shows only while the frame is active.
    auto* barObject = world.CreateObject("Bar", &frame->GetTransform());
    barObject->AddComponent<engine::RectTransform>();
    bar = barObject->AddComponent<engine::Image>();
    frame->SetActive(false);  // hidden until a zone is in the level

    auto* zoneObject = world.CreateObject("Harmonica");
    zoneObject->SetActive(false);
    zoneObject->AddComponent<engine::BoxCollider>()->isTrigger = true;
    zone = zoneObject->AddComponent<game::PickableFillZone>();
    zone->timeToFillProgress = 3;
    zone->_progressBarImage = bar;
    zone->TaskProgressBarContainer = container;
    zone->OnFillCompleted.AddListener([this] { ++filled; });
    zoneObject->SetActive(true);
  }

  // Writes the handler's field directly and skips a real pickup, since these tests need only the
  // fact that something is carried.
  void Carry(bool carrying) { handler->CurrentPickable = carrying ? carried : nullptr; }
  void Enter() { zone->OnTriggerEnter(*mosquitoCollider); }
  void Leave() { zone->OnTriggerExit(mosquitoCollider); }

  engine::GameObject* mosquito = nullptr;
  engine::SphereCollider* mosquitoCollider = nullptr;
  game::MosquitoPickupHandler* handler = nullptr;
  game::GenericPickable* carried = nullptr;
  engine::Image* container = nullptr;
  engine::Image* bar = nullptr;
  game::PickableFillZone* zone = nullptr;
  int filled = 0;
};

TEST_F(FillZone, ProgressAddsUpOverVisitsAndOnlyWhileCarrying) {
  Start({"TaskBox.json"}, 0);
  Run(0.02);
  EXPECT_TRUE(container->GetGameObject().ActiveSelf()) << "the zone shows the task bar";

  Carry(true);
  Enter();
  // One of the three seconds needed, so the bar stands at a third.
  Run(1.0);
  EXPECT_NEAR(zone->_fillProgress, 1.0f, 0.03f);
  EXPECT_NEAR(bar->FillAmount(), 1.0f / 3, 0.02f);
  Run(0.1);
  EXPECT_NE(container->GetTransform().LocalScale().x, 1.0f) << "the frame pulses";
  Leave();
  // Leaving ends the pulse at a fixed scale of 1.3, not at whatever size it had reached.
  EXPECT_FLOAT_EQ(container->GetTransform().LocalScale().x, 1.3f);
  // The extra 0.1 s from the pulse check counted too, so progress rests at 1.1 from here until the
  // next visit with an object.
  Run(1.0);
  EXPECT_NEAR(zone->_fillProgress, 1.1f, 0.03f) << "nothing counts outside";

  Carry(false);
  Enter();
  Run(1.0);
  EXPECT_NEAR(zone->_fillProgress, 1.1f, 0.03f) << "an empty-handed visit does not count";
  Leave();

  Carry(true);
  Enter();
  // 1.1 and 1.8 make 2.9, just short of 3; the next 0.2 s pass the mark.
  Run(1.8);
  EXPECT_EQ(filled, 0);
  Run(0.2);
  EXPECT_EQ(filled, 1);
  EXPECT_EQ(panels->ticked, (std::vector<int>{0}));
  // Completion ends the visit by itself, before the mosquito leaves, so staying inside does not
  // complete it again.
  EXPECT_FALSE(zone->_inZone);
  Run(1.0);
  EXPECT_EQ(filled, 1) << "a completed visit stops counting";
}

TEST_F(FillZone, AFullZoneCompletesAgainOnTheFirstFrameOfALaterVisit) {
  Start({"TaskBox.json"}, 0);
  Carry(true);
  Enter();
  Run(3.1);
  ASSERT_EQ(filled, 1);
  // Progress stays full after completion, but the ended visit no longer counts. A new entry starts
  // the check again, and a single frame is then enough.
  Leave();
  Enter();
  world.RunFrame(0.02);
  EXPECT_EQ(filled, 2);
  // The second completion ticks the next task, not the first one again.
  EXPECT_EQ(panels->ticked, (std::vector<int>{0, 1}));
}

}  // namespace
