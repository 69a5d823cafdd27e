/*
 * Drives NavCrowd directly, without a scene, and checks how agents walk, brake, turn, give way and
 * leave. The fixture bakes the test room once for a suite and shares it, while a test gets its own
 * crowd and log, so agents don't carry over. A typical test adds an agent, gives it a destination,
 * steps the crowd at a fixed 1/60 s and then reads position, velocity and path state. The narrow
 * gap test stands apart and bakes its own floor and walls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "NavTestSupport.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshBaker.h"

namespace engine {
namespace {

using testing::CapturedLog;
using ::testing::HasSubstr;
using testing::TestRoom;

constexpr float kDt = 1.0f / 60.0f;

// Measured in the xz plane, so differences in height don't count.
float FlatDistance(Vec3 a, Vec3 b) {
  return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z));
}

class NavCrowdTest : public ::testing::Test {
 protected:
  // The static pointer owns the mesh from here until TearDownTestSuite deletes it.
  // NavCrowdArrivalTest is a suite of its own, so it bakes again into the same pointer.
  static void SetUpTestSuite() { _mesh = TestRoom::Bake().release(); }
  static void TearDownTestSuite() {
    delete _mesh;
    _mesh = nullptr;
  }
  void SetUp() override {
    // A failed bake leaves null here. The fatal assertion ends SetUp before the dereference below,
    // and gtest then skips the test body.
    ASSERT_NE(_mesh, nullptr);
    _crowd = std::make_unique<NavCrowd>(*_mesh, _captured.log);
  }

  // The tests' distances rest on these numbers: from 2 m/s at 8 m/s^2 an agent needs 2 / 8 = 0.25
  // s and 2^2 / (2 * 8) = 0.25 m to stop, and as long to reach full speed.
  static NavAgentParams Walker(float stoppingDistance = 0.0f) {
    NavAgentParams params;
    params.speed = 2.0f;
    params.acceleration = 8.0f;
    params.stoppingDistance = stoppingDistance;
    return params;
  }

  // Steps until the agent arrives or the time runs out; returns the seconds it took.
  float RunUntilArrived(NavAgentId id, float maxSeconds = 20.0f) {
    // An agent that doesn't arrive also ends the loop, with a time of about maxSeconds, so callers
    // check HasArrived afterwards instead of trusting the return.
    float t = 0.0f;
    while (t < maxSeconds && !_crowd->HasArrived(id)) {
      _crowd->Update(kDt);
      t += kDt;
    }
    return t;
  }

  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += kDt) _crowd->Update(kDt);
  }

  static NavMesh* _mesh;
  // Declared before _crowd, so the crowd, which was given this log, is destroyed first.
  CapturedLog _captured;
  std::unique_ptr<NavCrowd> _crowd;
};
NavMesh* NavCrowdTest::_mesh = nullptr;

class NavCrowdArrivalTest : public NavCrowdTest, public ::testing::WithParamInterface<float> {};

TEST_P(NavCrowdArrivalTest, WalksAroundTheBoxAndStopsWithinStoppingDistance) {
  const float stopping = GetParam();
  NavAgentParams params = Walker(stopping);
  NavAgentId id = _crowd->AddAgent({-3, 0, 0.5f}, params);
  ASSERT_TRUE(_crowd->IsValid(id)) << _captured.Text(LogLevel::Error);
  Vec3 goal(3, 0, -0.5f);
  ASSERT_TRUE(_crowd->SetDestination(id, goal));
  EXPECT_EQ(_crowd->PathStatus(id), NavPathStatus::Complete);
  EXPECT_TRUE(_crowd->HasPath(id));
  // The straight line is sqrt(6^2 + 1^2), about 6.08 m, so a path longer than 6.58 m must bend
  // around the box.
  EXPECT_GT(_crowd->RemainingDistance(id), FlatDistance({-3, 0, 0.5f}, goal) + 0.5f);

  float maxSpeed = 0.0f, speedBeforeArrival = 0.0f;
  for (float t = 0.0f; t < 20.0f && !_crowd->HasArrived(id); t += kDt) {
    // Read before the step, so after the loop it holds the speed going into the arriving step.
    // Read afterwards it would be the zero of an agent at rest, and the slowing check below would
    // prove nothing.
    speedBeforeArrival = glm::length(_crowd->Velocity(id));
    _crowd->Update(kDt);
    Vec3 p = _crowd->Position(id);
    maxSpeed = std::max(maxSpeed, glm::length(_crowd->Velocity(id)));
    ASSERT_GT(testing::FootprintDistance(p, TestRoom::kBoxCenter, TestRoom::kBoxSize), 0.2f)
        << "walked into the box at " << p.x << ", " << p.z;
    // The small 0.05 m search radius makes this a test of being on the mesh, not merely near it.
    ASSERT_TRUE(_mesh->FindNearestPoint(p, 0.05f).has_value()) << "left the mesh";
  }
  ASSERT_TRUE(_crowd->HasArrived(id));
  EXPECT_FALSE(_crowd->HasPath(id));
  EXPECT_LE(maxSpeed, params.speed + 1e-3f);
  EXPECT_LT(speedBeforeArrival, 0.5f * params.speed) << "slows down before it stops";
  float left = FlatDistance(_crowd->Position(id), goal);
  // With a stopping distance of 0 the arrival tolerance sets the upper bound, and the lower bound
  // of -0.15 holds by itself. With 1.5 the agent must come to rest at least 1.35 m from the goal.
  EXPECT_LE(left, std::max(stopping, NavCrowd::kArrivalTolerance) + 0.02f);
  EXPECT_GE(left, stopping - 0.15f) << "braked late and walked past its stopping point";
  // Compared exactly: arrival sets the velocity to zero rather than letting it fade.
  EXPECT_EQ(_crowd->Velocity(id), Vec3(0.0f));
  EXPECT_EQ(_crowd->RemainingDistance(id), 0.0f);

  Vec3 rest = _crowd->Position(id);
  Run(1.0f);
  EXPECT_LT(glm::distance(_crowd->Position(id), rest), 1e-3f) << "drifted after arriving";
}

INSTANTIATE_TEST_SUITE_P(StoppingDistances, NavCrowdArrivalTest, ::testing::Values(0.0f, 1.5f));

TEST_F(NavCrowdTest, ACutOffDestinationIsWalkedToTheClosestReachablePoint) {
  NavAgentId id = _crowd->AddAgent({-3, 0, -3}, Walker());
  // A partial path still counts as success, so the call returns true and only PathStatus tells
  // that the goal itself can't be reached.
  ASSERT_TRUE(_crowd->SetDestination(id, TestRoom::kIslandCenter));
  EXPECT_EQ(_crowd->PathStatus(id), NavPathStatus::Partial);
  EXPECT_TRUE(_crowd->HasPath(id));
  // 1200 steps of 1/60 s make 20 s, the same limit as RunUntilArrived.
  for (int i = 0; i < 1200 && !_crowd->HasArrived(id); ++i) _crowd->Update(kDt);
  ASSERT_TRUE(_crowd->HasArrived(id));
  Vec3 end = _crowd->Position(id);
  EXPECT_GT(end.x, 4.0f) << "stopped short of the room's edge nearest the island";
}

TEST_F(NavCrowdTest, UnreachableDestinationLeavesTheAgentWhereItIs) {
  NavAgentId id = _crowd->AddAgent({-3, 0, -3}, Walker());
  ASSERT_TRUE(_crowd->IsValid(id));
  Vec3 start = _crowd->Position(id);

  // One point is 40 m above the room, the other finite but enormously far along z. Both are
  // refused outright, unlike the island, which gets a partial path.
  for (Vec3 nowhere : {Vec3(3, 40, 3), Vec3(3, 0, 1e30f)}) {
    EXPECT_FALSE(_crowd->SetDestination(id, nowhere));
    EXPECT_EQ(_crowd->PathStatus(id), NavPathStatus::Invalid);
  }
  Run(0.5f);
  EXPECT_LT(glm::distance(_crowd->Position(id), start), 1e-4f);
}

TEST_F(NavCrowdTest, ZeroVelocityHaltsAtOnceAndStopHoldsUntilResume) {
  NavAgentId id = _crowd->AddAgent({-4, 0, -4}, Walker());
  ASSERT_TRUE(_crowd->SetDestination(id, {4, 0, -4}));
  Run(1.0f);
  ASSERT_GT(glm::length(_crowd->Velocity(id)), 1.5f);

  _crowd->SetVelocity(id, Vec3(0.0f));
  EXPECT_EQ(_crowd->Velocity(id), Vec3(0.0f));
  Vec3 before = _crowd->Position(id);
  // One step from rest gains at most 8 / 60 = 0.13 m/s and so covers about 0.002 m. An agent that
  // had kept its 2 m/s would cover 0.033 m and fail the check.
  _crowd->Update(kDt);
  // With its path still active it may pick up speed again, but only from standstill.
  EXPECT_LT(glm::distance(_crowd->Position(id), before), 8.0f * kDt * kDt + 1e-4f);

  _crowd->Stop(id);
  // Stop alone would let the agent roll on for its braking distance; zeroing the velocity as well
  // lets the position be held to within 1e-4 m.
  _crowd->SetVelocity(id, Vec3(0.0f));
  EXPECT_TRUE(_crowd->IsStopped(id));
  Vec3 held = _crowd->Position(id);
  Run(1.0f);
  EXPECT_LT(glm::distance(_crowd->Position(id), held), 1e-4f);
  EXPECT_TRUE(_crowd->HasPath(id)) << "Stop keeps the path";

  _crowd->Resume(id);
  EXPECT_FALSE(_crowd->IsStopped(id));
  RunUntilArrived(id);
  EXPECT_TRUE(_crowd->HasArrived(id));
  EXPECT_LT(FlatDistance(_crowd->Position(id), {4, 0, -4}), 0.1f);
}

TEST_F(NavCrowdTest, StopBrakesAtTheAgentsAcceleration) {
  NavAgentId id = _crowd->AddAgent({-4, 0, -4}, Walker());
  ASSERT_TRUE(_crowd->SetDestination(id, {4, 0, -4}));
  Run(1.0f);
  _crowd->Stop(id);
  Vec3 at = _crowd->Position(id);
  // A second is four times the 0.25 s that braking takes, so the distance includes any creeping
  // after the halt.
  Run(1.0f);
  // From 2 m/s at 8 m/s^2: a quarter metre to come to rest, then it holds.
  EXPECT_NEAR(FlatDistance(_crowd->Position(id), at), 0.25f, 0.08f);
  EXPECT_LT(glm::length(_crowd->Velocity(id)), 1e-3f);
}

TEST_F(NavCrowdTest, AgentsSteerAroundEachOther) {
  Vec3 a(-4, 0, -3.5f), b(4, 0, -3.5f);
  NavAgentId first = _crowd->AddAgent(a, Walker());
  NavAgentId second = _crowd->AddAgent(b, Walker());
  ASSERT_TRUE(_crowd->SetDestination(first, b));
  ASSERT_TRUE(_crowd->SetDestination(second, a));
  // Starts far above the 8 m between the two agents, so the first step replaces it. The two swap
  // places along one line and must give way to pass.
  float closest = 100.0f;
  for (float t = 0.0f; t < 15.0f; t += kDt) {
    _crowd->Update(kDt);
    closest = std::min(closest, FlatDistance(_crowd->Position(first), _crowd->Position(second)));
    if (_crowd->HasArrived(first) && _crowd->HasArrived(second)) break;
  }
  EXPECT_TRUE(_crowd->HasArrived(first));
  EXPECT_TRUE(_crowd->HasArrived(second));
  EXPECT_GT(closest, 0.7f) << "two 0.4 m agents overlapped";
}

// Two pairs meeting head-on in a gap only one agent fits through: Detour's avoidance alone
// leaves them pushing at each other for good; someone has to step back.
TEST(NavCrowdGapTest, AgentsMeetingInANarrowGapAllGetThrough) {
  NavBuildInput input;
  input.floorBoxes.push_back({{0, -0.5f, 0}, {10, 1, 6}});
  // The walls span z from -3 to -0.7 and from 0.7 to 3. The floor is 6 m deep, so they reach its
  // edges and the gap is the only way through.
  input.obstacles.push_back({{0, 1, -1.85f}, {0.8f, 2, 2.3f}});  // a thick wall, 1.4 m gap
  input.obstacles.push_back({{0, 1, 1.85f}, {0.8f, 2, 2.3f}});
  CapturedLog captured;
  auto mesh = NavMeshBaker::Bake(input, captured.log);
  ASSERT_NE(mesh, nullptr) << captured.Text(LogLevel::Error);
  // Declared after the mesh it walks on, so it is destroyed before it.
  NavCrowd crowd(*mesh, captured.log);
  NavAgentParams params;
  params.speed = 2.0f;
  struct Trip {
    NavAgentId id;
    Vec3 to;
  };
  std::vector<Trip> trips;
  for (int i = 0; i < 2; ++i) {
    // The first pair starts at x = -3 and 3, the second a metre further out and 0.3 m to either
    // side of the centre line. Goals lie on the centre line across the gap, so both pairs have to
    // cross in opposite directions.
    Vec3 west(-3.0f - i, 0, 0.3f * i), east(3.0f + i, 0, -0.3f * i);
    trips.push_back({crowd.AddAgent(west, params), {3.0f + i, 0, 0}});
    trips.push_back({crowd.AddAgent(east, params), {-3.0f - i, 0, 0}});
  }
  for (const auto& trip : trips) ASSERT_TRUE(crowd.SetDestination(trip.id, trip.to));
  auto allArrived = [&] {
    for (const auto& trip : trips) {
      if (!crowd.HasArrived(trip.id)) return false;
    }
    return true;
  };
  for (float t = 0.0f; t < 30.0f && !allArrived(); t += kDt) crowd.Update(kDt);
  for (const auto& trip : trips) {
    EXPECT_TRUE(crowd.HasArrived(trip.id));
    // Goals on one side are only 1 m apart, so an agent may settle beside a neighbour instead of
    // on its own point; hence the wide margin.
    EXPECT_LT(FlatDistance(crowd.Position(trip.id), trip.to), 1.3f);
  }
}

TEST_F(NavCrowdTest, GoalTakenByAnotherAgentCountsAsArrivedNextToIt) {
  NavAgentId sitter = _crowd->AddAgent({2, 0, -4}, Walker());
  NavAgentId walker = _crowd->AddAgent({-4, 0, -4}, Walker());
  // The sitter has no destination and stands on the goal, so the walker can't get there even with
  // a stopping distance of 0. Without arrival next to it, the walker would push until the time ran
  // out.
  ASSERT_TRUE(_crowd->SetDestination(walker, {2, 0, -4}));
  RunUntilArrived(walker, 15.0f);
  EXPECT_TRUE(_crowd->HasArrived(walker));
  EXPECT_LT(FlatDistance(_crowd->Position(walker), _crowd->Position(sitter)), 1.2f);
}

TEST_F(NavCrowdTest, FacesWhereItWalksTurningAtItsAngularSpeed) {
  NavAgentParams params = Walker();
  params.angularSpeed = 90.0f;
  NavAgentId id = _crowd->AddAgent({-4, 0, -4}, params);
  ASSERT_TRUE(_crowd->SetDestination(id, {4, 0, -4}));  // walks along +x, starts facing +z
  Run(0.5f);
  // The angle between two unit vectors: half a second at 90 degrees per second gives 45.
  float turned = glm::degrees(std::acos(glm::dot(_crowd->Forward(id), kForward)));
  EXPECT_NEAR(turned, 45.0f, 5.0f);
  // After 1.5 s in all the agent could have turned 135 degrees, more than the 90 it needs, so it
  // must have settled on +x.
  Run(1.0f);
  EXPECT_GT(glm::dot(_crowd->Forward(id), kRight), 0.99f);
}

TEST_F(NavCrowdTest, DisabledAgentIsNotSimulated) {
  NavAgentId walker = _crowd->AddAgent({-4, 0, -4}, Walker());
  NavAgentId other = _crowd->AddAgent({-4, 0, 4}, Walker());
  ASSERT_TRUE(_crowd->SetDestination(walker, {4, 0, -4}));
  ASSERT_TRUE(_crowd->SetDestination(other, {4, 0, 4}));
  Run(0.5f);
  // Disabling takes effect without an update: the path is gone, the velocity is zero and new
  // destinations are refused.
  _crowd->SetEnabled(walker, false);
  EXPECT_FALSE(_crowd->IsEnabled(walker));
  EXPECT_FALSE(_crowd->HasPath(walker));
  EXPECT_EQ(_crowd->Velocity(walker), Vec3(0.0f));
  Vec3 frozen = _crowd->Position(walker);
  EXPECT_FALSE(_crowd->SetDestination(walker, {4, 0, -4}));
  Run(1.0f);
  EXPECT_EQ(_crowd->Position(walker), frozen);
  // After 1.5 s at about 2 m/s from x = -4 the other agent is well past -2.
  EXPECT_GT(_crowd->Position(other).x, -2.0f) << "the others keep walking";

  _crowd->SetEnabled(walker, true);
  EXPECT_LT(glm::distance(_crowd->Position(walker), frozen), 1e-4f);
  // The old path isn't restored by enabling, so the agent needs a new destination.
  ASSERT_TRUE(_crowd->SetDestination(walker, {4, 0, -4}));
  RunUntilArrived(walker);
  EXPECT_TRUE(_crowd->HasArrived(walker));
}

TEST_F(NavCrowdTest, RemovedAgentReadsAsInvalidEvenWhenItsSlotIsReused) {
  NavAgentId old = _crowd->AddAgent({-4, 0, -4}, Walker());
  _crowd->RemoveAgent(old);
  EXPECT_FALSE(_crowd->IsValid(old));
  NavAgentId fresh = _crowd->AddAgent({4, 0, 4}, Walker());
  ASSERT_TRUE(_crowd->IsValid(fresh));
  // The new agent gets the same index, so the index alone can't tell the two handles apart; the
  // old one must still read as invalid.
  EXPECT_EQ(fresh.index, old.index);
  EXPECT_FALSE(_crowd->IsValid(old));
  EXPECT_FALSE(_crowd->SetDestination(old, {0, 0, -4}));
  _crowd->RemoveAgent(old);  // a stale handle removes nothing
  EXPECT_TRUE(_crowd->IsValid(fresh));
  EXPECT_EQ(_crowd->AgentCount(), 1);
}

TEST_F(NavCrowdTest, BaseOffsetAndWarp) {
  NavAgentParams params = Walker();
  params.baseOffset = 1.0f;
  // Positions go in and come out with the base offset included, so an agent on the floor at y = 0
  // is placed at y = 1 and reads back as 1.
  NavAgentId id = _crowd->AddAgent({-4, 1.0f, -4}, params);
  ASSERT_TRUE(_crowd->IsValid(id));
  EXPECT_NEAR(_crowd->Position(id).y, 1.0f, 0.1f);
  ASSERT_TRUE(_crowd->SetDestination(id, {4, 0, 4}));

  ASSERT_TRUE(_crowd->Warp(id, {-3, 1.0f, 3}));
  EXPECT_LT(glm::distance(_crowd->Position(id), Vec3(-3, 1.0f, 3)), 0.1f);
  EXPECT_FALSE(_crowd->HasPath(id)) << "a warp drops the path";
  // A refused warp, here 29 m above the agent, leaves it where the last good one put it.
  EXPECT_FALSE(_crowd->Warp(id, {-3, 30, 3}));
  EXPECT_LT(glm::distance(_crowd->Position(id), Vec3(-3, 1.0f, 3)), 0.1f);
}

TEST_F(NavCrowdTest, AddingOffTheMeshOrWithBadSettingsFails) {
  // A failed add returns a handle that reads as invalid and logs the reason; it must not leave a
  // half-made agent in the count checked at the end.
  EXPECT_FALSE(_crowd->IsValid(_crowd->AddAgent({-3, 30, -3}, Walker())));
  EXPECT_THAT(_captured.Text(LogLevel::Error), HasSubstr("no mesh within"));
  NavAgentParams bad = Walker();
  bad.radius = -1.0f;
  EXPECT_FALSE(_crowd->IsValid(_crowd->AddAgent({-3, 0, -3}, bad)));
  EXPECT_THAT(_captured.Text(LogLevel::Error), HasSubstr("radius -1"));
  EXPECT_EQ(_crowd->AgentCount(), 0);
}

}  // namespace
}  // namespace engine
