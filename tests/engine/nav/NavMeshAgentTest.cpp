/*
 * Exercises the NavMeshAgent component inside a running scene, where it has to keep its transform,
 * its fields and its place in the crowd in step. The surface bakes in its Start, so most tests run
 * one frame before they add an agent; the one that doesn't checks that a destination waits for the
 * mesh. After that a test sets a destination, runs frames and reads the transform, the crowd's
 * agent count or the error log. Later tests disable, move, destroy or rebuild parts of the scene
 * in mid-walk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "NavSceneFixture.h"
#include "NavTestSupport.h"
#include "engine/nav/NavCrowd.h"

namespace engine {
namespace {

using testing::Arrived;
using testing::FlatDistance;
using ::testing::HasSubstr;
using testing::NavScene;

// 0 is facing +z and 90 is facing +x. The result lies between -180 and 180, so larger angles come
// back wrapped.
float YawDegrees(const Transform& t) {
  Vec3 f = t.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

class NavAgentArrivalTest : public ::testing::TestWithParam<float> {};

TEST_P(NavAgentArrivalTest, WalksAroundTheBoxAndStopsWithinStoppingDistance) {
  const float stopping = GetParam();
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({-3, 0, 0.5f});
  agent->stoppingDistance = stopping;
  agent->baseOffset = 0.5f;
  const Vec3 goal(3, 0, -0.5f);
  ASSERT_TRUE(agent->SetDestination(goal)) << scene.Errors();
  EXPECT_TRUE(agent->HasPath());
  EXPECT_EQ(agent->PathStatus(), NavPathStatus::Complete);
  // The straight line is about 6.08 m, so this shows the path goes around the box.
  EXPECT_GT(agent->RemainingDistance(), 6.5f);

  const Transform& transform = agent->GetTransform();
  // The checks inside use EXPECT because the lambda returns a bool, and gtest's fatal ASSERT
  // macros only work in functions returning void.
  bool done = scene.RunUntil([&] {
    Vec3 p = transform.Position();
    EXPECT_GT(testing::FootprintDistance(p, {0, 0, 0}, NavScene::kBoxSize), 0.2f)
        << "walked into the box at " << p.x << ", " << p.z;
    EXPECT_NEAR(p.y, 0.5f, 0.06f) << "keeps its base offset above the floor";
    return Arrived(*agent);
  });
  ASSERT_TRUE(done);
  float left = FlatDistance(transform.Position(), goal);
  // For a stopping distance of 0 the arrival tolerance takes over as the limit; for 1.5 the agent
  // must also stay at least 1.35 m away.
  EXPECT_LE(left, std::max(stopping, NavCrowd::kArrivalTolerance) + 0.05f);
  EXPECT_GE(left, stopping - 0.15f);
  EXPECT_EQ(agent->Velocity(), Vec3(0.0f));
  EXPECT_LT(FlatDistance(agent->Destination(), goal), 0.05f);

  Vec3 rest = transform.Position();
  scene.Run(0.5f);
  EXPECT_LT(glm::distance(transform.Position(), rest), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(StoppingDistances, NavAgentArrivalTest, ::testing::Values(0.0f, 1.5f));

TEST(NavMeshAgentTest, TurnsTowardsItsMotionAtItsAngularSpeed) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({-4, 0, -3.5f});  // facing +z, walking to +x
  agent->angularSpeed = 90.0f;
  ASSERT_TRUE(agent->SetDestination({4, 0, -3.5f}));
  const Transform& transform = agent->GetTransform();
  float previous = YawDegrees(transform), largestStep = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    scene.Frame();
    // Tracks the largest turn within one frame, so a sudden snap to the new heading fails even if
    // the final angle is right.
    largestStep = std::max(largestStep, std::abs(YawDegrees(transform) - previous));
    previous = YawDegrees(transform);
  }
  EXPECT_LE(largestStep, 90.0f * NavScene::kDt + 1e-3f);
  EXPECT_GT(YawDegrees(transform), 30.0f) << "half a second at 90 deg/s";
  EXPECT_LT(YawDegrees(transform), 45.0f + 1e-3f);
  // 1.5 s in all is enough for 135 degrees, so the 90 degree turn is finished and the agent must
  // hold its heading.
  scene.Run(1.0f);
  EXPECT_NEAR(YawDegrees(transform), 90.0f, 2.0f) << "faces where it walks";
}

TEST(NavMeshAgentTest, WithoutUpdateRotationTheGameKeepsTheTurning) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({-4, 0, -3.5f});
  agent->updateRotation = false;
  agent->GetTransform().SetEulerAngles({0, 200, 0});
  ASSERT_TRUE(agent->SetDestination({4, 0, -3.5f}));
  scene.Run(1.0f);
  EXPECT_GT(agent->GetTransform().Position().x, -2.5f) << "it walked";
  // YawDegrees reports a yaw of 200 as -160. Subtracting 200 gives -360, which the remainder folds
  // to 0, so the wrap isn't mistaken for a turn.
  EXPECT_NEAR(std::remainder(YawDegrees(agent->GetTransform()) - 200.0f, 360.0f), 0.0f, 1e-3f);
}

struct UnreachableCase {
  const char* name;
  Vec3 destination;
  NavPathStatus status;
};

// The second point is 3 m further out than BesideTheRoom in kOffMesh, which is still moved onto
// the floor. NotANumber checks that a NaN coordinate is refused like a point out of reach.
const UnreachableCase kUnreachable[] = {
    {"HighAbove", {-3, 40, -3}, NavPathStatus::Invalid},
    {"BeyondTheSnapRadius", {-3, 0, 9}, NavPathStatus::Invalid},
    {"NotANumber", {NAN, 0, 0}, NavPathStatus::Invalid},
};

class NavAgentUnreachableTest : public ::testing::TestWithParam<UnreachableCase> {};

TEST_P(NavAgentUnreachableTest, LeavesTheAgentWhereItIs) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({-3, 0, -3});
  scene.Frame();
  // A good destination comes first, so the refused one has a path to drop and a moving agent to
  // halt. 0.3 s is just over the 0.25 s needed to reach full speed.
  ASSERT_TRUE(agent->SetDestination({3, 0, -3}));
  scene.Run(0.3f);
  Vec3 start = agent->GetTransform().Position();

  // The failed call also discards the earlier path: the agent brakes instead of walking on to the
  // old goal.
  EXPECT_FALSE(agent->SetDestination(GetParam().destination));
  EXPECT_EQ(agent->PathStatus(), GetParam().status);
  EXPECT_FALSE(agent->HasPath());
  EXPECT_FALSE(agent->HasArrived());  // a failure never reads as arrival
  // Infinity keeps a test such as "remaining below some distance" from reading a failed path as
  // arrival, where the value is 0.
  EXPECT_EQ(agent->RemainingDistance(), std::numeric_limits<float>::infinity());
  scene.Run(1.0f);
  // Brakes from 2 m/s at 8 m/s^2: a quarter metre.
  EXPECT_LT(FlatDistance(agent->GetTransform().Position(), start), 0.27f) << "only braked";
  // Braking takes only 0.25 s, so by now the agent must stand still, not just move slowly.
  Vec3 halted = agent->GetTransform().Position();
  scene.Run(0.5f);
  EXPECT_LT(glm::distance(agent->GetTransform().Position(), halted), 1e-4f);
}

// The generator puts the case name into the test's name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Destinations, NavAgentUnreachableTest, ::testing::ValuesIn(kUnreachable),
                         [](const auto& info) { return std::string(info.param.name); });

struct OffMeshCase {
  const char* name;
  Vec3 destination;
  NavPathStatus status;
  // Compared in the xz plane, within 0.5 m.
  Vec3 expectedEnd;  // roughly, on the floor
};

// Unlike kUnreachable, these are accepted and the agent walks to a nearby point. Only the island
// gives a partial path; the other two are moved onto reachable mesh and count as complete.
const OffMeshCase kOffMesh[] = {
    // Inside the box's footprint, 1.4 m from the mesh: moved to the box's side.
    {"OverAnObstacle", {-0.2f, 0, 0}, NavPathStatus::Complete, {-1.4f, 0, 0}},
    // Beside the room's edge, 1.5 m off the floor: moved onto the floor's edge.
    {"BesideTheRoom", {-3, 0, 6}, NavPathStatus::Complete, {-3, 0, 4.6f}},
    // On the island nobody can walk to: as close as the room lets it.
    {"OnTheIsland", {20, 0, 0}, NavPathStatus::Partial, {4.6f, 0, 0}},
};

class NavAgentOffMeshTest : public ::testing::TestWithParam<OffMeshCase> {};

TEST_P(NavAgentOffMeshTest, WalksToTheNearestPointItCanReachAndArrives) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({-3, 0, -3});
  scene.Frame();
  ASSERT_TRUE(agent->SetDestination(GetParam().destination)) << scene.Errors();
  EXPECT_EQ(agent->PathStatus(), GetParam().status);
  EXPECT_TRUE(agent->HasPath());
  EXPECT_FALSE(agent->HasArrived());
  ASSERT_TRUE(scene.RunUntil([&] { return agent->HasArrived(); }));
  EXPECT_LT(FlatDistance(agent->GetTransform().Position(), GetParam().expectedEnd), 0.5f);
  // Measured to the point the agent could reach, not the one asked for: on the island case it
  // reads 0 although the request lies about 15 m further on.
  EXPECT_EQ(agent->RemainingDistance(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Destinations, NavAgentOffMeshTest, ::testing::ValuesIn(kOffMesh),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavMeshAgentTest, DestinationSetBeforeTheBakeIsWalkedOnceBuilt) {
  NavScene scene;
  // Added before any frame has run, so there is no mesh yet and the agent can't join a crowd.
  NavMeshAgent* agent = scene.AddAgent({-3, 0.3f, -3});
  agent->SetStopped(true);
  // Accepted without a mesh: the destination is kept and stays pending until one exists.
  ASSERT_TRUE(agent->SetDestination({3, 0, 3}));
  EXPECT_TRUE(agent->PathPending());
  EXPECT_FALSE(agent->IsOnNavMesh());
  // With no path to measure, the distance is the straight line from the transform, about 8.49 m
  // here.
  EXPECT_NEAR(agent->RemainingDistance(), glm::distance(Vec3(-3, 0.3f, -3), Vec3(3, 0, 3)), 1e-4f);

  scene.Frame();  // the surface bakes in its Start
  ASSERT_TRUE(agent->IsOnNavMesh()) << scene.Errors();
  EXPECT_FALSE(agent->PathPending());
  EXPECT_TRUE(agent->HasPath());
  EXPECT_NEAR(agent->GetTransform().Position().y, 0.0f, 0.06f) << "snapped onto the mesh";
  // The path exists by now, so only the earlier stop keeps the agent in place.
  scene.Run(0.5f);
  EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {-3, 0, -3}), 1e-3f)
      << "the stop set before the bake holds";

  agent->SetStopped(false);
  ASSERT_TRUE(scene.RunUntil([&] { return Arrived(*agent); }));
  EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {3, 0, 3}), 0.1f);
}

TEST(NavMeshAgentTest, DisablingLeavesTheCrowdAndEnablingRejoinsWhereTheTransformIs) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({-4, 0, -3.5f});
  ASSERT_TRUE(agent->SetDestination({4, 0, -3.5f}));
  scene.Run(0.5f);
  ASSERT_EQ(scene.nav.Crowd()->AgentCount(), 1);

  // The agent leaves the crowd at once, with no frame in between.
  agent->SetEnabled(false);
  EXPECT_EQ(scene.nav.Crowd()->AgentCount(), 0);
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({4, 0, 4}));
  EXPECT_THAT(scene.Errors(), HasSubstr("SetDestination while disabled"));
  Vec3 left = agent->GetTransform().Position();
  scene.Run(0.5f);
  EXPECT_EQ(agent->GetTransform().Position(), left) << "not moved while disabled";

  // Moved while out of the crowd, and 1 m above the floor: enabling must start from this position,
  // not the one it left, and snap it down to the mesh.
  agent->GetTransform().SetPosition({-4, 1, 4});
  agent->SetEnabled(true);
  EXPECT_EQ(scene.nav.Crowd()->AgentCount(), 1);
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_FALSE(agent->HasPath()) << "disabling dropped the path";
  Vec3 joined = agent->GetTransform().Position();
  EXPECT_LT(FlatDistance(joined, {-4, 0, 4}), 0.05f);
  EXPECT_NEAR(joined.y, 0.0f, 0.06f);

  agent->GetGameObject().SetActive(false);
  EXPECT_EQ(scene.nav.Crowd()->AgentCount(), 0) << "an inactive object leaves too";
}

TEST(NavMeshAgentTest, FieldsSetInCodeReachTheCrowd) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({-4, 0, -3.5f});
  ASSERT_TRUE(agent->SetDestination({4, 0, -3.5f}));
  // Changed after the destination was set, so the new speed has to reach an agent already walking.
  // The peak over 90 frames must be near 1, not the former 2, and the count of 1 shows no second
  // agent was added.
  agent->speed = 1.0f;
  float fastest = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {
    scene.Frame();
    fastest = std::max(fastest, glm::length(agent->Velocity()));
  }
  EXPECT_NEAR(fastest, 1.0f, 0.02f);
  EXPECT_EQ(scene.nav.Crowd()->AgentCount(), 1);

  agent->baseOffset = 0.25f;
  scene.Frame();
  EXPECT_NEAR(agent->GetTransform().Position().y, 0.25f, 0.06f);

  agent->speed = NAN;
  // The bad value is still there in the frames that follow, yet the error count must stay at 2
  // instead of growing with them.
  scene.Run(0.2f);
  EXPECT_EQ(scene.log.Count(LogLevel::Error), 2) << "one refusal, said once:\n" << scene.Errors();
  EXPECT_THAT(scene.Errors(), HasSubstr("NavMeshAgent on 'Walker': keeps its previous settings"));
}

TEST(NavMeshAgentTest, ZeroVelocityHaltsAndStopHolds) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({-4, 0, -3.5f});
  ASSERT_TRUE(agent->SetDestination({4, 0, -3.5f}));
  scene.Run(1.0f);
  ASSERT_GT(glm::length(agent->Velocity()), 1.5f);
  // Both calls are needed for an instant halt that lasts: stopping alone brakes over about 0.25 m,
  // and zero velocity alone lets the path speed the agent up again.
  agent->SetStopped(true);
  agent->SetVelocity(Vec3(0.0f));
  EXPECT_EQ(agent->Velocity(), Vec3(0.0f));
  Vec3 held = agent->GetTransform().Position();
  scene.Run(1.0f);
  EXPECT_LT(glm::distance(agent->GetTransform().Position(), held), 1e-4f);
  EXPECT_TRUE(agent->IsStopped());
  EXPECT_TRUE(agent->HasPath());
}

TEST(NavMeshAgentTest, MovingTheTransformInCodeMovesTheAgent) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({-4, 0, -3.5f});
  ASSERT_TRUE(agent->SetDestination({4, 0, 3.5f}));
  scene.Run(0.5f);
  // Written straight to the transform while the agent is in the crowd. The next frame must take
  // this as the new position rather than overwrite it with the crowd's.
  agent->GetTransform().SetPosition({3, 0, 3});
  scene.Frame();
  EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {3, 0, 3}), 0.1f) << "not pulled back";
  EXPECT_TRUE(agent->HasPath()) << "walks on from there";
  // Only about 1.1 m is left from here. From its old position the agent would have over 9 m to go,
  // too far for 3 s at 2 m/s, so arriving in time shows that it really moved.
  ASSERT_TRUE(scene.RunUntil([&] { return Arrived(*agent); }, 3.0f));
  EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {4, 0, 3.5f}), 0.1f);
}

TEST(NavMeshAgentTest, RebuildingTheMeshKeepsAgentsWalking) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({-3, 0, 0.5f});
  ASSERT_TRUE(agent->SetDestination({3, 0, -0.5f}));
  scene.Run(0.5f);
  // Rebuilt in mid-walk. The checks below run without a frame in between, so the agent must
  // already be on the new mesh with a path.
  ASSERT_TRUE(scene.surface->BuildNavMesh());
  EXPECT_TRUE(agent->IsOnNavMesh());
  EXPECT_TRUE(agent->HasPath());
  ASSERT_TRUE(scene.RunUntil([&] { return Arrived(*agent); }));
  EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {3, 0, -0.5f}), 0.1f);
}

TEST(NavMeshAgentTest, AgentOffTheMeshSaysSoOnceAndJoinsWhenMovedOrWarped) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({50, 0, 50}, "Lost");
  EXPECT_FALSE(agent->IsOnNavMesh());
  // Refused because a mesh exists and the agent isn't on it; before the bake the same call is
  // accepted and waits.
  EXPECT_FALSE(agent->SetDestination({3, 0, 3}));
  scene.Run(0.2f);
  // Neither the refused destination nor the frames after it add to the one error.
  EXPECT_EQ(scene.log.Count(LogLevel::Error), 1) << scene.Errors();
  EXPECT_THAT(scene.Errors(), HasSubstr("NavMeshAgent on 'Lost' cannot be placed"));

  // A move is enough to join: the next frame tries again from the new position.
  agent->GetTransform().SetPosition({-3, 0, -3});
  scene.Frame();
  EXPECT_TRUE(agent->IsOnNavMesh());

  // Warp acts within the call and drops the agent to the floor from 0.5 m above it. The later warp
  // off the mesh returns false and changes nothing.
  EXPECT_TRUE(agent->Warp({3, 0.5f, 3}));
  EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {3, 0, 3}), 1e-3f);
  EXPECT_NEAR(agent->GetTransform().Position().y, 0.0f, 0.06f);
  EXPECT_FALSE(agent->Warp({50, 0, 50}));
  EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {3, 0, 3}), 1e-3f) << "stays put";
}

TEST(NavMeshAgentTest, DestroyedAgentLeavesTheCrowd) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* doomed = scene.AddAgent({-4, 0, -3.5f}, "Doomed");
  NavMeshAgent* other = scene.AddAgent({4, 0, -3.5f}, "Other");
  ASSERT_TRUE(doomed->SetDestination({4, 0, -3.5f}));
  ASSERT_TRUE(other->SetDestination({-4, 0, -3.5f}));
  scene.Run(0.5f);
  scene.world.Destroy(&doomed->GetGameObject());
  scene.Frame();
  // The navigation system and the crowd keep separate counts, and both must forget the destroyed
  // agent.
  EXPECT_EQ(scene.nav.AgentCount(), 1u);
  EXPECT_EQ(scene.nav.Crowd()->AgentCount(), 1);
  ASSERT_TRUE(scene.RunUntil([&] { return Arrived(*other); }));

  scene.world.Destroy(other);  // the component alone
  scene.Frame();
  EXPECT_EQ(scene.nav.Crowd()->AgentCount(), 0);
  // A further frame with no agents left checks that nothing still refers to the destroyed ones.
  scene.Frame();
}

TEST(NavMeshAgentTest, LosingTheMeshLeavesAgentsStandingUntilTheNextOne) {
  NavScene scene;
  scene.Frame();
  NavMeshAgent* agent = scene.AddAgent({-4, 0, -3.5f});
  ASSERT_TRUE(agent->SetDestination({4, 0, -3.5f}));
  scene.Run(0.3f);
  // Removing the mesh is unlike disabling the agent: the destination is kept as pending, so no new
  // SetDestination is needed once a mesh is back.
  scene.surface->SetEnabled(false);
  EXPECT_FALSE(agent->IsOnNavMesh());
  EXPECT_TRUE(agent->PathPending()) << "waits for the next mesh";
  Vec3 stood = agent->GetTransform().Position();
  scene.Run(0.3f);
  // Compared exactly: without a mesh the agent must not even finish braking.
  EXPECT_EQ(agent->GetTransform().Position(), stood);
  scene.surface->SetEnabled(true);
  ASSERT_TRUE(scene.RunUntil([&] { return Arrived(*agent); }));
  EXPECT_LT(FlatDistance(agent->GetTransform().Position(), {4, 0, -3.5f}), 0.1f);
}

}  // namespace
}  // namespace engine
