/*
 * Follows collisions and triggers from the physics step up to the messages that components
 * receive. A test places colliders and bodies, puts listeners on objects with Listen, runs fixed
 * steps of 0.02 s with Steps, and reads the recorded lines with Take. Take also empties the
 * record, so an expectation covers what happened since the previous one. The first half checks
 * motion and collisions; the second checks which side of a trigger pair hears Enter, Stay and
 * Exit, and in what order, also when one side disappears.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PhysicsWorldTestSupport.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::PhysicsWorldTest;

// ---- Collisions

TEST_F(PhysicsWorldTest, AFallingBoxComesToRestAndBothSidesHearOneCollision) {
  BoxCollider* floor = Floor();
  BoxCollider* crate = Box("Crate", {0.3f, 2, -0.2f}, Vec3(0.5f));
  auto* body = crate->GetGameObject().AddComponent<Rigidbody>();
  body->mass = 0.3f;
  auto* floorEar = Listen(floor->GetGameObject());
  auto* crateEar = Listen(crate->GetGameObject());

  // 150 steps are 3 s, far more than the fall takes, so the crate is at rest by then. Lying on the
  // floor must not add lines to the one collision per side.
  Steps(150);
  Vec3 rest = crate->GetTransform().Position();
  EXPECT_NEAR(rest.y, 0.25f, 0.02f);
  EXPECT_NEAR(rest.x, 0.3f, 0.01f);
  EXPECT_NEAR(glm::length(body->Velocity()), 0, 0.05f);
  EXPECT_THAT(Take(), ElementsAre("Floor: Collision Crate", "Crate: Collision Floor"));

  ASSERT_EQ(crateEar->collisions.size(), 1u);
  // Seen from the crate: collider is the other one, thisCollider its own, and rigidbody is empty
  // because the floor has none.
  const Collision& crateSide = crateEar->collisions[0];
  EXPECT_EQ(crateSide.collider, floor);
  EXPECT_EQ(crateSide.thisCollider, crate);
  EXPECT_FALSE(crateSide.rigidbody);
  EXPECT_EQ(crateSide.GetGameObject(), &floor->GetGameObject());
  EXPECT_EQ(crateSide.GetTransform(), &floor->GetTransform());
  // It fell about 1.75 m: some 5.9 m/s downwards.
  EXPECT_NEAR(crateSide.relativeVelocity.y, -5.8f, 0.5f);
  ASSERT_FALSE(crateSide.contacts.empty());
  for (const ContactPoint& p : crateSide.contacts) {
    EXPECT_NEAR(p.position.y, 0, 0.05f);
    EXPECT_NEAR(p.position.x, 0.3f, 0.26f);
    EXPECT_NEAR(p.normal.y, 1, 1e-3f) << "the floor pushes the crate up";
  }

  ASSERT_EQ(floorEar->collisions.size(), 1u);
  const Collision& floorSide = floorEar->collisions[0];
  EXPECT_EQ(floorSide.collider, crate);
  EXPECT_EQ(floorSide.rigidbody, body);
  // Velocity and normal are given from the receiver's side, so the floor gets the crate's values
  // with the sign turned.
  EXPECT_NEAR(floorSide.relativeVelocity.y, 5.8f, 0.5f);
  ASSERT_EQ(floorSide.contacts.size(), crateSide.contacts.size());
  EXPECT_NEAR(floorSide.contacts[0].normal.y, -1, 1e-3f);
}

TEST_F(PhysicsWorldTest, IgnoredLayerPairsPassThroughEachOther) {
  int ground = physics.Layers().Add("Ground");
  int ghosts = physics.Layers().Add("Ghost");
  BoxCollider* floor = Floor();
  floor->GetGameObject().SetLayer(ground);
  BoxCollider* ghost = Box("Ghost", {0, 1, 0}, Vec3(0.5f));
  ghost->GetGameObject().SetLayer(ghosts);
  ghost->GetGameObject().AddComponent<Rigidbody>();
  Listen(ghost->GetGameObject());

  Physics::IgnoreLayerCollision(world, ground, ghosts);
  // Set as ground and ghost, asked as ghost and ground: the order of a pair makes no difference.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(world, ghosts, ground));
  Steps(60);
  // 60 steps are 1.2 s, in which a free fall covers about 7 m, so a box that passed the floor is
  // well below -2.
  EXPECT_LT(ghost->GetTransform().Position().y, -2.0f);
  EXPECT_THAT(Take(), IsEmpty());
}

// A cup carried by code and dropped: kinematic while held, falling once let go.
TEST_F(PhysicsWorldTest, AHeldBodyFollowsItsHolderAndFallsWhenDropped) {
  Floor();
  GameObject* holder = Object("Holder", {0, 3, 0});
  BoxCollider* cup = Box("Cup", {2, 0.5f, 0}, Vec3(0.2f));
  auto* body = cup->GetGameObject().AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  Listen(cup->GetGameObject());
  Steps(10);
  EXPECT_EQ(cup->GetTransform().Position(), Vec3(2, 0.5f, 0)) << "kinematic: stays put";

  // Picked: collider off, carried as a child.
  cup->SetEnabled(false);
  // The cup is put at the holder's origin, so its old x of 2 no longer counts; ten moves of 0.1
  // bring both to x = 1.
  cup->GetTransform().SetParent(&holder->GetTransform(), false);
  cup->GetTransform().SetLocalPosition(Vec3(0.0f));
  for (int i = 0; i < 10; ++i) {
    holder->GetTransform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(cup->GetTransform().Position().x, 1.0f, 1e-5f);

  // Dropped.
  cup->GetTransform().SetParent(nullptr, true);
  // Detaching with true kept the world position, so the fall starts at x = 1, y = 3. Collider and
  // body are both switched over before the next step runs.
  cup->SetEnabled(true);
  body->isKinematic = false;
  body->useGravity = true;
  Steps(120);
  Vec3 rest = cup->GetTransform().Position();
  EXPECT_NEAR(rest.y, 0.1f, 0.02f);
  EXPECT_NEAR(rest.x, 1.0f, 0.02f) << "fell straight down, with no velocity left from before";
  EXPECT_THAT(Take(), ElementsAre("Cup: Collision Floor"));
}

TEST_F(PhysicsWorldTest, MovingADynamicBodysTransformTeleportsIt) {
  Floor();
  BoxCollider* crate = Box("Crate", {0, 0.25f, 0}, Vec3(0.5f));
  crate->GetGameObject().AddComponent<Rigidbody>();
  Steps(20);
  crate->GetTransform().SetPosition({4, 3, 1});
  Steps(1);
  Vec3 after = crate->GetTransform().Position();
  EXPECT_NEAR(after.x, 4, 1e-4f);
  EXPECT_NEAR(after.z, 1, 1e-4f);
  // One step of gravity lowers it by about 9.8 * 0.02 * 0.02 = 0.004 m, so a height between 2.9
  // and 3 tells falling from the new place apart from hanging there or returning to the floor.
  EXPECT_LT(after.y, 3.0f) << "and it falls from there";
  EXPECT_GT(after.y, 2.9f);
}

// The body is carried by its solid child, not by the trigger on its own object; its other
// parts ride along and never touch each other.
TEST_F(PhysicsWorldTest, ABodyOfSeveralCollidersFallsOnItsSolidOneAsOnePiece) {
  Floor();
  SphereCollider* aura = Sphere("Body", {0, 2, 0}, 1.0f);
  aura->isTrigger = true;
  auto* body = aura->GetGameObject().AddComponent<Rigidbody>();
  BoxCollider* shell = Box("Shell", {0, 1.5f, 0}, Vec3(0.4f), &aura->GetTransform());
  // The lid spans y 1.55 to 1.85 and the shell 1.3 to 1.7, so they overlap from the start and
  // would push each other apart if parts of one body collided.
  BoxCollider* lid = Box("Lid", {0.1f, 1.7f, 0}, Vec3(0.3f), &aura->GetTransform());
  Listen(aura->GetGameObject());
  Steps(1);
  EXPECT_EQ(body->SimulatedCollider(), shell);
  EXPECT_EQ(aura->AttachedRigidbody(), body);
  EXPECT_EQ(lid->AttachedRigidbody(), body);

  Steps(120);
  EXPECT_NEAR(shell->GetTransform().Position().y, 0.2f, 0.02f);
  Vec3 root = aura->GetTransform().Position();
  // The shell was created 0.5 below the root and keeps that offset: 0.2 + 0.5 = 0.7.
  EXPECT_NEAR(root.y, 0.7f, 0.02f) << "the root moved with it";
  EXPECT_NEAR(root.x, 0, 1e-3f) << "its own parts did not push it";
  EXPECT_NEAR(glm::length(body->Velocity()), 0, 0.05f);
  for (const std::string& line : Take()) {
    EXPECT_THAT(line, ::testing::EndsWith("Floor")) << "only the floor is ever touched";
  }
}

TEST_F(PhysicsWorldTest, MovePositionSweepsAKinematicBodyIntoWhatIsInTheWay) {
  BoxCollider* paddle = Box("Paddle", {-1, 1, 0}, {0.2f, 1, 1});
  auto* paddleBody = paddle->GetGameObject().AddComponent<Rigidbody>();
  paddleBody->isKinematic = true;
  // The paddle's face is at x = -0.9 and the ball's near side at -0.85, so the first move of 0.05
  // just closes the gap and the following ones push.
  SphereCollider* ball = Sphere("Ball", {-0.65f, 1, 0}, 0.2f);
  auto* ballBody = ball->GetGameObject().AddComponent<Rigidbody>();
  ballBody->useGravity = false;
  Steps(1);

  paddleBody->MovePosition({-0.95f, 1, 0});
  EXPECT_EQ(paddle->GetTransform().Position(), Vec3(-1, 1, 0)) << "moves with the next step";
  Steps(1);
  EXPECT_EQ(paddle->GetTransform().Position(), Vec3(-0.95f, 1, 0));
  for (int i = 2; i <= 10; ++i) {
    paddleBody->MovePosition({-1 + 0.05f * float(i), 1, 0});
    Steps(1);
  }
  // The paddle moves at 2.5 m/s; the ball it reached flies off at least as fast.
  EXPECT_GT(ballBody->Velocity().x, 2.0f);
  // The paddle's face ends at -0.4, so a ball pushed ahead of it has its centre near -0.2 or
  // further; one the paddle passed through would have stayed at -0.65.
  EXPECT_GT(ball->GetTransform().Position().x, -0.3f);
}

TEST_F(PhysicsWorldTest, VelocityForcesAndDragReachTheBody) {
  SphereCollider* ball = Sphere("Ball", {0, 5, 0}, 0.2f);
  auto* body = ball->GetGameObject().AddComponent<Rigidbody>();
  body->useGravity = false;
  body->SetVelocity({1, 0, 0});  // before the body is simulated: kept and handed on
  Steps(50);
  EXPECT_NEAR(ball->GetTransform().Position().x, 1.0f, 0.02f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 5.0f, 1e-4f);

  body->AddForce({0, 2, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(body->Velocity().y, 2.0f, 1e-3f);
  // A plain force changes the speed by force / mass * time, so the mass cancels out: -2 / 0.02 *
  // 0.02 = -2.
  body->AddForce({0, -2 * body->mass / 0.02f, 0});  // one step's force cancels it
  Steps(1);
  EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-3f);

  body->drag = 1.0f;
  Steps(50);
  // Drag 1 over 50 * 0.02 = 1 s leaves e^-1, about 0.37, of the initial 1 m/s.
  EXPECT_NEAR(body->Velocity().x, std::exp(-1.0f), 0.01f);
}

// ---- Triggers

class TriggerWorldTest : public PhysicsWorldTest {
 protected:
  // A static trigger volume: a 2 m box around (0, 1, 0).
  BoxCollider* Volume(const std::string& name = "Volume") {
    BoxCollider* volume = Box(name, {0, 1, 0}, Vec3(2));
    volume->isTrigger = true;
    return volume;
  }

  // The mosquito: a small kinematic sphere tagged "Animal", moved by its transform.
  SphereCollider* Mosquito(Vec3 at, const std::string& name = "Mosquito") {
    SphereCollider* flyer = Sphere(name, at, 0.1f);
    flyer->GetGameObject().SetTag("Animal");
    flyer->GetGameObject().AddComponent<Rigidbody>()->isKinematic = true;
    return flyer;
  }
};

TEST_F(TriggerWorldTest, ASphereFlownThroughEntersStaysAndExitsOnBothSides) {
  BoxCollider* volume = Volume();
  SphereCollider* flyer = Mosquito({-3.05f, 1, 0});
  Listen(volume->GetGameObject());
  Listen(flyer->GetGameObject());

  std::vector<std::string> changes;
  std::map<int, int> staysByFrame;
  for (int i = 0; i <= 60; ++i) {
    // The extra 0.05 keeps the samples off the touching points at x = -1.1 and 1.1: step 19 is at
    // -1.15, step 20 at -1.05, step 41 at 1.05 and step 42 at 1.15, so rounding cannot shift an
    // event to another step.
    flyer->GetTransform().SetPosition({-3.05f + 0.1f * float(i), 1, 0});
    Steps(1);
    for (const std::string& line : Take()) {
      if (line.find(": Stay ") != std::string::npos) {
        ++staysByFrame[i];
      } else {
        changes.push_back(std::to_string(i) + " " + line);
      }
    }
  }
  // The sphere (radius 0.1) first overlaps at x = -1.05 and is clear of it at x = 1.15.
  EXPECT_THAT(changes, ElementsAre("20 Volume: Enter Mosquito", "20 Mosquito: Enter Volume",
                                   "42 Volume: Exit Mosquito", "42 Mosquito: Exit Volume"));
  std::map<int, int> expectedStays;
  // The Enter and Exit steps carry no Stay, which leaves 21 to 41, with one line from each of the
  // two listeners. Comparing whole maps also catches stays in other steps.
  for (int i = 21; i <= 41; ++i) expectedStays[i] = 2;
  EXPECT_EQ(staysByFrame, expectedStays) << "one stay per side in each fixed step inside";
}

TEST_F(TriggerWorldTest, NoFixedStepsWhilePausedMeansNoContacts) {
  BoxCollider* volume = Volume();
  Listen(volume->GetGameObject());
  // At time scale 0 frames pass without a fixed step, so the overlap goes unnoticed until the
  // first step after the pause, which reports it as an Enter.
  world.GetTime().SetTimeScale(0);
  Mosquito({0, 1, 0});
  Steps(5);
  EXPECT_THAT(Take(), IsEmpty());
  world.GetTime().SetTimeScale(1);
  Steps(1);
  EXPECT_THAT(Take(), ElementsAre("Volume: Enter Mosquito"));
}

// Components get contact messages even when disabled (as in the usual engine); a collider
// that belongs to a body on a parent object reports to the parent's components too.
TEST_F(TriggerWorldTest, MessagesReachDisabledComponentsAndTheBodysObject) {
  GameObject* human = Object("Human", {0, 1, 0});
  auto* humanBody = human->AddComponent<Rigidbody>();
  humanBody->isKinematic = true;
  SphereCollider* point = Sphere("Point", {0, 1.5f, 0}, 0.3f, &human->GetTransform());
  point->isTrigger = true;
  Listen(*human)->SetEnabled(false);
  Listen(point->GetGameObject());
  SphereCollider* flyer = Mosquito({0, 1.5f, 0});
  Listen(flyer->GetGameObject());

  Steps(1);
  EXPECT_EQ(point->AttachedRigidbody(), humanBody);
  // The trigger's own object is told before the object holding its body, and the mosquito hears of
  // the collider it met, Point, not of Human.
  EXPECT_THAT(Take(), ElementsAre("Point: Enter Mosquito", "Human: Enter Mosquito",
                                  "Mosquito: Enter Point"));
}

struct LeaveCase {
  const char* name;
  // Takes the visitor out of the volume, or the volume away from the visitor.
  std::function<void(World&, Collider& volume, Collider& visitor)> leave;
  std::vector<std::string> expected;
  // GoogleTest finds this overload through the argument's type, so a failure shows the name of the
  // case instead of the raw bytes of the struct.
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class LeavingInsideTest : public TriggerWorldTest,
                          public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingInsideTest, GivesExactlyOneExit) {
  BoxCollider* volume = Volume();
  SphereCollider* visitor = Mosquito({0, 1, 0});
  Listen(volume->GetGameObject());
  Listen(visitor->GetGameObject());
  // The first step gives Enter and the second Stay, so the pair is settled and the record empty
  // before leave runs.
  Steps(2);
  ASSERT_THAT(Take(), ElementsAre("Volume: Enter Mosquito", "Mosquito: Enter Volume",
                                  "Volume: Stay Mosquito", "Mosquito: Stay Volume"));

  GetParam().leave(world, *volume, *visitor);
  world.RunFrame(0.0);  // no fixed step; a destroyed object is gone after this frame
  // The first of these steps reports the Exit; the other two would show a second one.
  Steps(3);
  EXPECT_EQ(Take(), GetParam().expected);
}

// Who hears an Exit depends on what is left. A destroyed or deactivated object is not told, while
// the other side is, with (gone) if the collider no longer exists. Destroying just the visitor's
// collider silences its side too, though its object lives on; disabling it lets both sides hear.
// Off and on again within a frame counts as leaving and coming back: Exit and Enter in the first
// step, Stay in the next two.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingInsideTest,
    ::testing::Values(
        LeaveCase{"VisitorDestroyed",
                  [](World& w, Collider&, Collider& v) { w.Destroy(&v.GetGameObject()); },
                  {"Volume: Exit (gone)"}},
        LeaveCase{"VisitorDeactivated",
                  [](World&, Collider&, Collider& v) { v.GetGameObject().SetActive(false); },
                  {"Volume: Exit Mosquito"}},
        LeaveCase{"VisitorColliderDisabled",
                  [](World&, Collider&, Collider& v) { v.SetEnabled(false); },
                  {"Volume: Exit Mosquito", "Mosquito: Exit Volume"}},
        LeaveCase{"VisitorColliderDestroyed",
                  [](World& w, Collider&, Collider& v) { w.Destroy(&v); },
                  {"Volume: Exit (gone)"}},
        LeaveCase{"VolumeDestroyed",
                  [](World& w, Collider& volume, Collider&) { w.Destroy(&volume.GetGameObject()); },
                  {"Mosquito: Exit (gone)"}},
        LeaveCase{"VolumeDeactivatedAndBackInTheSameFrame",
                  [](World&, Collider& volume, Collider&) {
                    volume.GetGameObject().SetActive(false);
                    volume.GetGameObject().SetActive(true);
                  },
                  {"Volume: Exit Mosquito", "Mosquito: Exit Volume", "Volume: Enter Mosquito",
                   "Mosquito: Enter Volume", "Volume: Stay Mosquito", "Mosquito: Stay Volume",
                   "Volume: Stay Mosquito", "Mosquito: Stay Volume"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerWorldTest, HandlersMayDeactivateAndDestroyDuringDelivery) {
  BoxCollider* volume = Volume();
  SphereCollider* first = Mosquito({0, 1, 0}, "First");
  SphereCollider* second = Mosquito({0, 1.2f, 0}, "Second");
  Listen(first->GetGameObject());
  Listen(second->GetGameObject());
  Listen(volume->GetGameObject())->onMessage = [&](const std::string& what) {
    // Acting on Enter alone matters in the later steps: when the Exit messages arrive, second has
    // been destroyed and must not be used through this pointer.
    if (what != "Enter") return;
    first->GetGameObject().SetActive(false);
    world.Destroy(&second->GetGameObject());
  };

  Steps(1);
  // First is switched off before its own side is told; Second lives until the frame ends.
  EXPECT_THAT(Take(),
              ElementsAre("Volume: Enter First", "Volume: Enter Second", "Second: Enter Volume"));
  // First is inactive but still exists, so its Exit carries its name, while Second is gone by now.
  // Neither visitor hears an Exit of its own.
  Steps(2);
  EXPECT_THAT(Take(), ElementsAre("Volume: Exit First", "Volume: Exit (gone)"));
}

}  // namespace
}  // namespace engine
