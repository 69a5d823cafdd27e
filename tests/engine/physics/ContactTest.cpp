/*
 * Checks trigger and collision events directly on a PhysicsScene, with no components in between.
 * The trigger cases mostly place colliders by hand, step once and compare that step's events as
 * short strings. Overlaps are remembered from step to step, so the order of moves and steps within
 * a test is part of what it checks. The collision cases add rigid bodies, let the simulation run,
 * and compare poses, velocities and contact data. An event list describes the latest step, so the
 * loops gather events after each one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace engine {
namespace {

using testing::BoxDesc;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::PhysicsTest;
using testing::SphereDesc;

// Fifty steps make one simulated second.
constexpr float kDt = 0.02f;

// Records each step's trigger events as "Enter 10 20" (kind, trigger's and other's userData).
class TriggerTest : public PhysicsTest {
 protected:
  // Runs exactly one step and keeps the scene's own event order, which the tests compare as well.
  // Calling it without using the result still advances the scene.
  std::vector<std::string> StepAndRecord() {
    scene.Step(kDt);
    std::vector<std::string> lines;
    for (const TriggerEvent& e : scene.TriggerEvents()) {
      const char* kind = e.kind == TriggerEventKind::Enter  ? "Enter"
                         : e.kind == TriggerEventKind::Stay ? "Stay"
                                                            : "Exit";
      lines.push_back(std::string(kind) + " " + std::to_string(e.triggerUserData) + " " +
                      std::to_string(e.otherUserData));
      // A removed collider's handle is no longer valid and yields user data 0, so the event has to
      // carry its own copy of the number.
      EXPECT_EQ(scene.GetUserData(e.trigger), scene.IsValid(e.trigger) ? e.triggerUserData : 0);
    }
    return lines;
  }

  // A static trigger volume: a 2 m box around the origin.
  ColliderId AddVolume(uint64_t userData = 10) {
    // Half extents of 1 make the volume span -1 to 1 in x and z, and 0 to 2 in y.
    ColliderDesc desc = BoxDesc({0, 1, 0}, {1, 1, 1}, userData);
    desc.isTrigger = true;
    return AddStatic(desc);
  }

  // A collider moved by code, like the mosquito.
  ColliderId AddFlyer(Vec3 at, uint64_t userData) { return Add(SphereDesc(at, 0.1f, userData)); }

  // A fatal assertion needs a void function and leaves just this helper; the calling test is
  // marked as failed but runs on.
  void MoveTo(ColliderId id, Vec3 at) { ASSERT_TRUE(scene.SetPose(id, at, Quat(1, 0, 0, 0))); }
};

TEST_F(TriggerTest, EnterStayExitAsAColliderFliesThrough) {
  AddVolume();
  ColliderId flyer = AddFlyer({-3, 1, 0}, 20);
  EXPECT_THAT(StepAndRecord(), IsEmpty());
  MoveTo(flyer, {-0.5f, 1, 0});
  EXPECT_THAT(StepAndRecord(), ElementsAre("Enter 10 20"));
  MoveTo(flyer, {0.5f, 1, 0});
  EXPECT_THAT(StepAndRecord(), ElementsAre("Stay 10 20"));
  // Nothing moved before this step: Stay repeats for as long as the overlap lasts, not just on
  // movement.
  EXPECT_THAT(StepAndRecord(), ElementsAre("Stay 10 20"));
  // Just outside the face: bounding boxes still overlap, shapes do not.
  MoveTo(flyer, {1.15f, 1, 0});
  // The sphere's left edge is at 1.15 - 0.1 = 1.05, just past the face at x = 1.
  EXPECT_THAT(StepAndRecord(), ElementsAre("Exit 10 20"));
  EXPECT_THAT(StepAndRecord(), IsEmpty());
  MoveTo(flyer, {0, 1, 0});
  EXPECT_THAT(StepAndRecord(), ElementsAre("Enter 10 20"));
}

TEST_F(TriggerTest, AKinematicBodySlidingThroughExitsAsSoonAsItsShapeLeaves) {
  AddVolume();
  ColliderId slider = AddFlyer({-2.05f, 1, 0}, 20);
  ASSERT_TRUE(scene.AddRigidBody(slider, {.isKinematic = true}));
  std::vector<std::string> seen;
  for (int i = 0; i <= 40; ++i) {
    // Positions end in .05, so no step has the sphere exactly touching a face, where rounding
    // could decide. At i = 9 it ends at x = -1.05, still outside; at i = 10 it reaches -0.95.
    float x = -2.05f + 0.1f * float(i);
    MoveTo(slider, {x, 1, 0});
    for (const std::string& line : StepAndRecord()) {
      // Stay lines are dropped, which leaves the transitions, each tagged with the step at which
      // it came.
      if (line != "Stay 10 20") seen.push_back(line + " at " + std::to_string(i));
    }
  }
  // The sphere (radius 0.1) first overlaps at x = -1.05 and is clear of it at x = 1.15.
  EXPECT_THAT(seen, ElementsAre("Enter 10 20 at 10", "Exit 10 20 at 32"));
}

// With nothing to pair with, a moved collider's broadphase bounds wait; the queries and the
// trigger that comes later must still find it where it is now.
TEST_F(TriggerTest, AColliderMovedWhileNothingCouldPairIsFoundWhereItIsNow) {
  ColliderId flyer = AddFlyer({-30, 1, 0}, 20);
  ColliderId crate = Add(BoxDesc({-30, 3, 0}, {0.2f, 0.2f, 0.2f}, 30));
  for (int i = 0; i < 10; ++i) {
    // Ten moves of 3 m take both colliders from x = -30 to x = 0.
    MoveTo(flyer, {-30 + 3.0f * float(i + 1), 1, 0});
    MoveTo(crate, {-30 + 3.0f * float(i + 1), 3, 0});
    EXPECT_THAT(StepAndRecord(), IsEmpty());
  }
  std::array<ColliderId, 2> found{};
  EXPECT_EQ(scene.OverlapSphere({0, 1, 0}, 0.5f, kAllLayers, found), 1);
  EXPECT_EQ(found[0], flyer);
  // The probe reaches up to y = 2.9 and the crate starts at 2.8, while the flyer at y = 1 is far
  // below.
  EXPECT_EQ(scene.OverlapSphere({0, 2.7f, 0}, 0.2f, kAllLayers, found), 1);
  EXPECT_EQ(found[0], crate);
  MoveTo(flyer, {20, 1, 0});
  // No step lies between the move and this ray, so the query itself must see the new pose.
  auto hit = scene.Raycast({20, 5, 0}, {0, -1, 0}, 10, kAllLayers);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, flyer);
  // Moved again after the query, then a trigger appears around it.
  MoveTo(flyer, {0.3f, 1, 0});
  AddVolume();
  // The crate's underside at y = 2.8 is above the volume's top at 2, so the flyer alone enters.
  EXPECT_THAT(StepAndRecord(), ElementsAre("Enter 10 20"));
  MoveTo(flyer, {5, 1, 0});
  EXPECT_THAT(StepAndRecord(), ElementsAre("Exit 10 20"));
}

TEST_F(TriggerTest, RemovedOrDisabledInsideGivesOneExitAndThenNothing) {
  AddVolume();
  ColliderId removed = AddFlyer({0, 1, 0}, 20);
  ColliderId disabled = AddFlyer({0, 1.2f, 0}, 30);
  AddFlyer({0, 0.8f, 0}, 40);
  EXPECT_THAT(StepAndRecord(), ElementsAre("Enter 10 20", "Enter 10 30", "Enter 10 40"));

  // Neither call delivers an event by itself; both exits appear in the next step's list.
  scene.RemoveCollider(removed);
  ASSERT_TRUE(scene.SetEnabled(disabled, false));
  std::vector<std::string> afterLeaving = StepAndRecord();
  // Exits and stays come mixed, here in the order in which the flyers were created and not grouped
  // by kind.
  EXPECT_THAT(afterLeaving, ElementsAre("Exit 10 20", "Exit 10 30", "Stay 10 40"));
  // The event outlives its collider: the handle is dead, but the stored user data 20 still tells
  // who left.
  EXPECT_FALSE(scene.IsValid(scene.TriggerEvents()[0].other));
  EXPECT_THAT(StepAndRecord(), ElementsAre("Stay 10 40"));
  EXPECT_THAT(StepAndRecord(), ElementsAre("Stay 10 40"));

  ASSERT_TRUE(scene.SetEnabled(disabled, true));
  // Enabling again starts a new overlap, so it gives Enter and not Stay.
  EXPECT_THAT(StepAndRecord(), ElementsAre("Enter 10 30", "Stay 10 40"));
}

TEST_F(TriggerTest, RemovingTheVolumeItselfExitsEveryoneInside) {
  ColliderId volume = AddVolume();
  AddFlyer({0, 1, 0}, 20);
  AddFlyer({0, 1.5f, 0}, 30);
  // This step puts both overlaps on record. Without it there would be nothing to exit from when
  // the volume goes.
  StepAndRecord();
  scene.RemoveCollider(volume);
  EXPECT_THAT(StepAndRecord(), ElementsAre("Exit 10 20", "Exit 10 30"));
  EXPECT_THAT(StepAndRecord(), IsEmpty());
}

TEST_F(TriggerTest, PairsNeedCollidingLayersAndOneSideThatIsNotStatic) {
  constexpr int kHidden = 6;
  AddVolume();
  AddStatic(BoxDesc({0, 1, 0}, {0.2f, 0.2f, 0.2f}, 20));  // static inside static: nothing
  ColliderDesc hidden = SphereDesc({0, 1, 0}, 0.1f, 30);
  hidden.layer = kHidden;
  Add(hidden);
  ColliderId flyer = AddFlyer({0, 1, 0}, 40);
  scene.SetLayersCollide(0, kHidden, false);
  // Of the three colliders inside, 20 is static like the volume and 30 is on a layer switched off
  // against it, which leaves 40.
  EXPECT_THAT(StepAndRecord(), ElementsAre("Enter 10 40"));

  // The matrix and layer changes take effect while the colliders stay put.
  scene.SetLayersCollide(kHidden, 0, true);
  // The pair was switched off as (0, kHidden) and on as (kHidden, 0), so the layer matrix treats
  // both orders alike.
  EXPECT_THAT(StepAndRecord(), ElementsAre("Enter 10 30", "Stay 10 40"));
  scene.SetLayersCollide(0, kHidden, false);
  EXPECT_THAT(StepAndRecord(), ElementsAre("Exit 10 30", "Stay 10 40"));
  ASSERT_TRUE(scene.SetLayer(flyer, kHidden));
  // The flyer now shares the hidden layer, which does not collide with the volume's layer 0, so
  // its overlap ends without a move.
  EXPECT_THAT(StepAndRecord(), ElementsAre("Exit 10 40"));
  EXPECT_THAT(StepAndRecord(), IsEmpty());
}

TEST_F(TriggerTest, TwoTriggersGiveOneEventPerStep) {
  AddVolume(10);
  ColliderDesc moving = SphereDesc({0, 1, 0}, 0.3f, 20);
  moving.isTrigger = true;
  Add(moving);
  // One pair gives one event although both sides are triggers; the volume, created first, is
  // listed as the trigger.
  EXPECT_THAT(StepAndRecord(), ElementsAre("Enter 10 20"));
  EXPECT_THAT(StepAndRecord(), ElementsAre("Stay 10 20"));
}

TEST_F(TriggerTest, AFallingTriggerBodyPassesThroughTheFloorReportingIt) {
  AddFloor(1);
  ColliderDesc pickup = SphereDesc({0, 0.5f, 0}, 0.2f, 20);
  pickup.isTrigger = true;
  ColliderId id = Add(pickup);
  ASSERT_TRUE(scene.AddRigidBody(id, {}));
  std::vector<std::string> all;
  for (int i = 0; i < 50; ++i) {
    for (const std::string& line : StepAndRecord()) all.push_back(line);
  }
  // Far below the floor's underside at y = -1, so the floor did not hold the body up.
  EXPECT_LT(scene.GetPose(id)->position.y, -2.0f);
  // At least one Enter, one Stay and one Exit.
  ASSERT_GE(all.size(), 3u);
  // The falling body is the trigger here, so its 20 comes before the floor's 1.
  EXPECT_EQ(all.front(), "Enter 20 1");
  EXPECT_EQ(all.back(), "Exit 20 1");
  EXPECT_TRUE(scene.CollisionEnterEvents().empty());
}

// ---- Collisions

TEST_F(PhysicsTest, AFallingBoxReportsOneCollisionEnterWithTheFloor) {
  ColliderId floor = AddFloor(1);
  ColliderId box = Add(BoxDesc({0.3f, 2, -0.2f}, {0.25f, 0.25f, 0.25f}, 2));
  ASSERT_TRUE(scene.AddRigidBody(box, {.mass = 0.3f}));

  std::vector<CollisionEvent> enters;
  std::vector<ContactPoint> points;
  // Three simulated seconds: the fall takes about 0.6 s and the rest lets the box settle.
  for (int i = 0; i < 150; ++i) {
    scene.Step(kDt);
    for (const CollisionEvent& e : scene.CollisionEnterEvents()) {
      // Event and points are copied out here because the checks run after the last step, when the
      // scene's list has moved on.
      enters.push_back(e);
      points.assign(e.points.begin(), e.points.end());
    }
  }
  // Resting on the floor must not give further enters. It is fatal because enters[0] is read next.
  ASSERT_EQ(enters.size(), 1u);
  const CollisionEvent& hit = enters[0];
  EXPECT_EQ(hit.a, floor);
  EXPECT_EQ(hit.b, box);
  EXPECT_EQ(hit.userDataA, 1u);
  EXPECT_EQ(hit.userDataB, 2u);
  // It fell about 1.75 m: some 5.9 m/s downwards, relative to the floor.
  EXPECT_NEAR(hit.relativeVelocity.y, 5.8f, 0.5f);

  ASSERT_GE(points.size(), 1u);
  ASSERT_LE(points.size(), 4u);
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].position.y, 0, 0.05f);
    // The box's half extent of 0.25 plus 0.01 of slack: contacts must lie under the box.
    EXPECT_NEAR(points[i].position.x, 0.3f, 0.26f);
    EXPECT_NEAR(points[i].position.z, -0.2f, 0.26f);
    // From the box (b) towards the floor (a).
    EXPECT_NEAR(points[i].normal.y, -1, 1e-3f);
    // Compares each point with the ones before it, so the same contact cannot be listed twice.
    for (size_t j = 0; j < i; ++j) {
      EXPECT_GT(glm::distance(points[i].position, points[j].position), 1e-3f);
    }
  }

  Pose rest = *scene.GetPose(box);
  EXPECT_NEAR(rest.position.y, 0.25f, 0.02f);
  EXPECT_NEAR(rest.position.x, 0.3f, 0.01f);
  EXPECT_NEAR(glm::length(scene.GetVelocity(box)), 0, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodiesMoveByCodeAndPushDynamicOnes) {
  AddFloor(1);
  ColliderId pusher = Add(BoxDesc({-2, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 2));
  ASSERT_TRUE(scene.AddRigidBody(pusher, {.mass = 1, .isKinematic = true}));
  ColliderId crate = Add(BoxDesc({0, 0.25f, 0}, {0.25f, 0.25f, 0.25f}, 3));
  ASSERT_TRUE(scene.AddRigidBody(crate, {.mass = 1}));
  ColliderId floating = Add(SphereDesc({5, 3, 5}, 0.2f, 4));
  ASSERT_TRUE(scene.AddRigidBody(floating, {.useGravity = false}));

  int pusherHits = 0;
  for (int i = 1; i <= 100; ++i) {
    // A move of 0.03 m per 0.02 s step is 1.5 m/s, and 100 of them lead from x = -2 to x = 1. The
    // velocity checked below follows from these poses, since SetVelocity is not called.
    ASSERT_TRUE(scene.SetPose(pusher, {-2 + 0.03f * float(i), 0.5f, 0}, Quat(1, 0, 0, 0)));
    scene.Step(kDt);
    for (const CollisionEvent& e : scene.CollisionEnterEvents()) {
      if (e.a == pusher && e.b == crate) ++pusherHits;
    }
  }
  // The pusher went where it was told, untouched by gravity or the crate.
  EXPECT_NEAR(scene.GetPose(pusher)->position.x, 1.0f, 1e-5f);
  EXPECT_NEAR(scene.GetPose(pusher)->position.y, 0.5f, 1e-5f);
  EXPECT_NEAR(scene.GetVelocity(pusher).x, 1.5f, 1e-3f);
  // The crate was shoved ahead of it.
  EXPECT_GT(scene.GetPose(crate)->position.x, 1.5f);
  // Contact lasts while the crate is being pushed, so it counts as one enter, not one per step.
  EXPECT_EQ(pusherHits, 1);
  EXPECT_NEAR(scene.GetPose(floating)->position.y, 3, 1e-5f);

  // Made dynamic, the pusher falls onto the floor; made kinematic, the crate stays put.
  ASSERT_TRUE(scene.SetKinematic(pusher, false));
  // The three bodies are now well apart, so each result below comes from its own changed setting.
  ASSERT_TRUE(scene.SetPose(pusher, {-5, 2, 0}, Quat(1, 0, 0, 0)));
  ASSERT_TRUE(scene.SetKinematic(crate, true));
  ASSERT_TRUE(scene.SetPose(crate, {5, 2, 0}, Quat(1, 0, 0, 0)));
  ASSERT_TRUE(scene.SetUseGravity(floating, true));
  for (int i = 0; i < 100; ++i) scene.Step(kDt);
  // Resting height equals the half extent of 0.5; the sphere below likewise rests at its radius of
  // 0.2.
  EXPECT_NEAR(scene.GetPose(pusher)->position.y, 0.5f, 0.02f);
  EXPECT_NEAR(scene.GetPose(crate)->position.y, 2, 1e-5f);
  EXPECT_NEAR(scene.GetPose(floating)->position.y, 0.2f, 0.02f);
}

TEST_F(PhysicsTest, VelocityAndCentreOffsetReachTheBody) {
  ColliderDesc desc = SphereDesc({0, 5, 0}, 0.5f, 1);
  desc.center = {0, 0, 1};
  desc.scale = {2, 2, 2};
  ColliderId ball = Add(desc);
  // Without gravity or damping the speed stays at 1 m/s, so 50 steps of 0.02 s move the ball
  // exactly 1 m.
  ASSERT_TRUE(scene.AddRigidBody(ball, {.useGravity = false, .linearDamping = 0}));
  ASSERT_TRUE(scene.SetVelocity(ball, {1, 0, 0}));
  for (int i = 0; i < 50; ++i) scene.Step(kDt);
  EXPECT_NEAR(scene.GetPose(ball)->position.x, 1, 1e-4f);
  // The pose is that of the collider's origin, not of the offset shape, so z stays 0.
  EXPECT_NEAR(scene.GetPose(ball)->position.z, 0, 1e-4f);
  // The shape sits 2 m along z (offset 1 at scale 2), with radius 1.
  auto hit = scene.Raycast({1, 5, -5}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit.has_value());
  // The near side is at 2 - 1 = 1. This is a world position; the distance from the ray's start at
  // z = -5 would be 6.
  EXPECT_NEAR(hit->point.z, 1, 1e-3f);
}

}  // namespace
}  // namespace engine
