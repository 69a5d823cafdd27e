/*
 * Checks how a human's eyes pick, time and lose their targets, and the fan mesh that shows the
 * view. Most tests place the mosquito, run frames of 0.02 s and then read the component's fields,
 * the recorded patience raises and the run log. The first frame in view picks a candidate; after
 * it, patience and the watch timer climb by 0.004 a frame, and at 1 the candidate becomes the
 * visible target. Other tests call a scan or the mesh drawing directly, and those that have just
 * added a collider sync the physics transforms first, as no frame has done it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "SightFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using engine::Vec3;
using sighttest::kFrame;
using sighttest::kStep;
using sighttest::SightFixture;

namespace {

// Must match the eye height set in the fixture, because the height band cases are written as
// offsets from it.
constexpr float kEye = 1.6f;

// Zero degrees is straight ahead along +z and positive angles turn toward +x, so AtAngle(43, 3) is
// about (2.05, 1.6, 2.19). The distance is measured on the level, apart from the height.
Vec3 AtAngle(float degrees, float distance, float height = kEye) {
  float a = glm::radians(degrees);
  return {distance * std::sin(a), height, distance * std::cos(a)};
}

// ---- Patience and the visible target

TEST_F(SightFixture, PatienceFillsAtTheDefaultRateAndTheTargetIsConfirmedAfterFiveSeconds) {
  Frames(1);  // the first frame in view only starts the watch
  EXPECT_EQ(sight->candidateTarget, &mosquito->GetTransform());
  EXPECT_EQ(sight->patienceAmount, 0);
  EXPECT_TRUE(raises.empty());
  Frames(50);
  EXPECT_NEAR(sight->patienceAmount, 0.2f, 1e-4);
  EXPECT_NEAR(sight->candidateTimer, 0.2f, 1e-4);
  // Now 245 steps have been taken, which gives 0.98, just short of 1. The ten frames that follow
  // would make 1.02, so they also exercise the cap.
  Frames(195);  // 4.9 s of watching
  EXPECT_FALSE(sight->visibleTarget);
  Frames(10);
  EXPECT_EQ(sight->visibleTarget, &mosquito->GetTransform());
  ASSERT_EQ(sight->visibleTargets.size(), 1u);
  EXPECT_EQ(sight->candidateTimer, 1);  // capped at the time to become the target
  EXPECT_EQ(sight->patienceAmount, 1);
  // Of the 256 frames run, the first raised nothing.
  EXPECT_EQ(raises.size(), 255u);
  EXPECT_TRUE(std::all_of(raises.begin(), raises.end(), [](bool r) { return r; }));
  EXPECT_EQ(Logged("seen"), 1);
  EXPECT_EQ(Logged("target"), 1);
  ASSERT_EQ(Logged("patience"), 1);
  EXPECT_EQ(Last("patience").args.value("level", ""), "full");
  EXPECT_EQ(sightLog.front().args.at("human"), "Husband");
  EXPECT_EQ(sightLog.front().args.at("target"), "Mosquito");
}

// The target goes at once, but the timer falls only one step, to 0.996. That is why a single step
// after becoming a candidate again is enough to confirm the mosquito a second time.
TEST_F(SightFixture, OneFrameOutOfViewClearsTheTargetWhilePatienceDrainsOneStep) {
  Frames(1 + 260);
  ASSERT_TRUE(sight->visibleTarget);
  Place({0, kEye, -3});  // behind the human
  Frames(1);
  EXPECT_FALSE(sight->visibleTarget);
  EXPECT_FALSE(sight->candidateTarget);
  EXPECT_TRUE(sight->visibleTargets.empty());
  EXPECT_NEAR(sight->patienceAmount, 1 - kStep, 1e-6);
  EXPECT_NEAR(sight->candidateTimer, 1 - kStep, 1e-6);
  EXPECT_FALSE(raises.back());
  Place({0, kEye, 3});
  Frames(1);  // a candidate again; nothing moves yet
  EXPECT_EQ(sight->candidateTarget, &mosquito->GetTransform());
  EXPECT_FALSE(sight->visibleTarget);
  EXPECT_NEAR(sight->patienceAmount, 1 - kStep, 1e-6);
  Frames(1);  // the lost step is made up at once
  EXPECT_EQ(sight->visibleTarget, &mosquito->GetTransform());
  EXPECT_EQ(Logged("lost"), 1);
  EXPECT_EQ(Logged("seen"), 2);
  EXPECT_EQ(Logged("target"), 2);
}

TEST_F(SightFixture, NothingInViewRaisesFalseEveryFrameAndDrainsPatienceToEmpty) {
  // Three steps of 0.004 use up 0.01, so the last two frames run with patience already at 0: they
  // still raise false, but must not log "empty" again.
  sight->patienceAmount = 0.01f;
  Place({0, kEye, -3});
  Frames(5);
  EXPECT_EQ(raises, std::vector<bool>(5, false));
  EXPECT_EQ(sight->patienceAmount, 0);
  ASSERT_EQ(Logged("patience"), 1);
  EXPECT_EQ(Last("patience").args.value("level", ""), "empty");
}

// ---- What counts as in view

struct ViewCase {
  const char* what;
  Vec3 at;
  bool seen;
  // Centre of a wall 1 m wide, 3 m high and 0.2 m thick; without a value the view is open.
  std::optional<Vec3> wallAt = std::nullopt;
};

class InView : public SightFixture, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(InView, SeenOnlyInsideTheConeTheRadiusAndTheHeightBandAndNotBehindAWall) {
  const ViewCase& c = GetParam();
  if (c.wallAt) AddWall(*c.wallAt, {1, 3, 0.2f});
  Place(c.at);
  // Starting halfway leaves room to move both ways without meeting the limits at 0 and 1.
  sight->patienceAmount = 0.5f;
  Frames(3);
  if (c.seen) {
    EXPECT_EQ(sight->candidateTarget, &mosquito->GetTransform());
    // Three frames give two rises, since the first one only picks the candidate: 0.508.
    EXPECT_NEAR(sight->patienceAmount, 0.5f + 2 * kStep, 1e-6);
  } else {
    EXPECT_FALSE(sight->candidateTarget);
    // Draining has no such starting frame, so three frames take three steps: 0.488.
    EXPECT_NEAR(sight->patienceAmount, 0.5f - 3 * kStep, 1e-6);
  }
}

// The pairs straddle a limit: 43 and 47 degrees around the half angle of 45, 0.95 and 1.05 m
// around the band of 1 m. The wall beside the view spans x from 1.5 to 2.5, clear of the straight
// line to the mosquito.
INSTANTIATE_TEST_SUITE_P(
    Cases, InView,
    ::testing::Values(ViewCase{"ahead", {0, kEye, 3}, true},
                      ViewCase{"inside the cone's edge", AtAngle(43, 3), true},
                      ViewCase{"outside the cone's edge", AtAngle(47, 3), false},
                      ViewCase{"behind", {0, kEye, -3}, false},
                      ViewCase{"beyond the radius", {0, kEye, 6.2f}, false},
                      ViewCase{"just above the band", {0, kEye + 1.05f, 3}, false},
                      ViewCase{"just below the band", {0, kEye - 1.05f, 3}, false},
                      ViewCase{"high in the band", {0, kEye + 0.95f, 3}, true},
                      ViewCase{"low in the band", {0, kEye - 0.95f, 3}, true},
                      ViewCase{"behind a wall", {0, kEye, 3}, false, Vec3{0, kEye, 1.5f}},
                      ViewCase{"beside a wall", {0, kEye, 3}, true, Vec3{2, kEye, 1.5f}}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in a case name, so "inside the
      // cone's edge" becomes "inside_the_cones_edge".
      std::string name = info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      std::erase(name, '\'');
      return name;
    });

TEST_F(SightFixture, ATargetOutsideTheHeightBandGivesWayToTheNextOne) {
  // Twice the band above the eyes, while the fly is level with them, about 18 degrees off centre
  // and 3.2 m away.
  Place({0, kEye + 2, 3});
  auto* fly = AddTarget("Fly", {1, kEye, 3});
  Frames(2);
  EXPECT_EQ(sight->candidateTarget, &fly->GetTransform());
}

// ---- Sucking, freezing, switching off

TEST_F(SightFixture, ASuckingMosquitoInViewFreezesTheScan) {
  // One frame to start and 50 steps bring patience to 0.2, where a move up or down would show.
  Frames(51);
  float patience = sight->patienceAmount, timer = sight->candidateTimer;
  size_t raised = raises.size();
  sucking->CurrentState = game::MosquitoState::SuckingBlood;
  Frames(50);
  EXPECT_EQ(sight->patienceAmount, patience);
  EXPECT_EQ(sight->candidateTimer, timer);
  EXPECT_EQ(sight->candidateTarget, &mosquito->GetTransform());
  EXPECT_EQ(raises.size(), raised);
  Place({0, kEye, -3});  // out of the cone it counts as nothing seen
  Frames(1);
  EXPECT_FALSE(sight->candidateTarget);
  EXPECT_NEAR(sight->patienceAmount, patience - kStep, 1e-6);
}

TEST_F(SightFixture, TheMosquitoStartingToSuckDropsTheTargetsAndEmptiesTheBarButKeepsPatience) {
  Frames(1 + 260);
  ASSERT_TRUE(sight->visibleTarget);
  bar->SetFillAmount(0.8f);
  // The handler does its work inside this call, so the checks follow without a frame.
  game::GameEventHandler::Instance->MosquitoStartedBloodSucking();
  EXPECT_FALSE(sight->visibleTarget);
  EXPECT_FALSE(sight->candidateTarget);
  EXPECT_TRUE(sight->visibleTargets.empty());
  EXPECT_EQ(bar->FillAmount(), 0);
  EXPECT_EQ(sight->patienceAmount, 1);
  EXPECT_EQ(sightLog.back().name, "lost");
}

// Freezing also keeps the candidate, although the mosquito is now behind the human. Switching the
// eyes' object off resets patience immediately, with no frame in between.
TEST_F(SightFixture, AFrozenHumansPatienceHoldsAndASwitchedOffOneRestartsFromZero) {
  Frames(51);
  sight->isFreez = true;
  Place({0, kEye, -3});
  Frames(20);
  EXPECT_NEAR(sight->patienceAmount, 0.2f, 1e-4);
  EXPECT_TRUE(sight->candidateTarget);
  sight->isFreez = false;
  eyes->SetActive(false);
  EXPECT_EQ(sight->patienceAmount, 0);
  EXPECT_NEAR(sight->candidateTimer, 0.2f, 1e-4);  // the timer stays
  EXPECT_EQ(Last("patience").args.value("level", ""), "empty");
}

// One way of keeping the scan from running: detection switched off, or no patience bar in the
// interface.
struct OffCase {
  const char* what;
  bool detection;
  bool bar;
};

class ScanOff : public SightFixture, public ::testing::WithParamInterface<OffCase> {};

TEST_P(ScanOff, DoesNothingAtAllNotEvenDrain) {
  sight->EnableDetection = GetParam().detection;
  if (!GetParam().bar) game::UiManager::instance->PateinceBar = nullptr;
  sight->patienceAmount = 0.5f;
  Frames(10);
  EXPECT_EQ(sight->patienceAmount, 0.5f);
  EXPECT_FALSE(sight->candidateTarget);
  // This sets a stopped scan apart from an empty view, which raises false each frame.
  EXPECT_TRUE(raises.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanOff,
                         ::testing::Values(OffCase{"DetectionOff", false, true},
                                           OffCase{"NoPatienceBar", true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- The other scans and the order of the visible targets

TEST_F(SightFixture, VisibleTargetsAreKeptNearestFirst) {
  auto* near = AddTarget("Near", {0.5f, kEye, 1});
  // No frame runs before the direct scan, so the new collider's position has to reach the physics
  // system here.
  world.GetSystem<engine::PhysicsSystem>().SyncTransforms();
  sight->FindVisibleTargets();  // every target in view, in the physics query's order
  ASSERT_EQ(sight->visibleTargets.size(), 2u);
  EXPECT_EQ(sight->visibleTargets[0], &mosquito->GetTransform());
  sight->EnableDetection = false;  // the frame only sorts
  Frames(1);
  ASSERT_EQ(sight->visibleTargets.size(), 2u);
  EXPECT_EQ(sight->visibleTargets[0], &near->GetTransform());
}

// Passing true selects the scan that times several candidates side by side. Its targets and timers
// are parallel lists, so dropping the fly has to shorten both.
TEST_F(SightFixture, TheMultiCandidateScanTimesEachTargetAndDropsOnesOutOfView) {
  // Keeps the frame's own scan from touching the same lists between the direct calls.
  sight->EnableDetection = false;
  sight->timeToBecomeTarget = 0.1f;
  auto* fly = AddTarget("Fly", {-1, kEye, 3});
  // Seven rounds cover 0.14 s, enough to pass the threshold of 0.1 for both targets.
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    sight->FindVisibleTargets(true);
  }
  EXPECT_EQ(sight->candidateTargets.size(), 2u);
  EXPECT_EQ(sight->visibleTargets.size(), 2u);
  fly->GetTransform().SetPosition({0, kEye, -3});
  Frames(1);
  sight->FindVisibleTargets(true);
  ASSERT_EQ(sight->candidateTargets.size(), 1u);
  EXPECT_EQ(sight->candidateTargets[0], &mosquito->GetTransform());
  ASSERT_EQ(sight->candidateTimers.size(), 1u);
  ASSERT_EQ(sight->visibleTargets.size(), 1u);
  EXPECT_EQ(sight->visibleTargets[0], &mosquito->GetTransform());
}

// ---- The view mesh

struct FanCase {
  float angle;
  float resolution;
  // The eye plus the rays: 90 degrees at 0.5 rays a degree is 45 steps, so 46 rays and 47
  // vertices.
  size_t vertices;
};

class FanSteps : public SightFixture, public ::testing::WithParamInterface<FanCase> {};

// Neighbouring rays share a triangle with the eye, hence two fewer triangles than vertices. The
// finite check matters for the 0.8 degree case, whose 0.4 steps round to 0, a count that cannot
// serve as a divisor.
TEST_P(FanSteps, HasOneRayPerStepPlusOneFannedFromTheEye) {
  sight->viewAngle = GetParam().angle;
  sight->meshResolution = GetParam().resolution;
  sight->DrawFieldOfView();
  const engine::Mesh* mesh = sight->ViewMesh();
  ASSERT_EQ(mesh->VertexCount(), GetParam().vertices);
  EXPECT_EQ(mesh->TriangleCount(), GetParam().vertices - 2);
  for (Vec3 v : mesh->Vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z));
}

// Steps round halves to even; below half a step there is one ray and no triangle.
INSTANTIATE_TEST_SUITE_P(Cases, FanSteps,
                         ::testing::Values(FanCase{90, 0.5f, 47}, FanCase{5, 0.5f, 4},
                                           FanCase{7, 0.5f, 6}, FanCase{0.8f, 0.5f, 2}));

TEST_F(SightFixture, TheFanLiesOnTheFloorClippedByWalls) {
  // Spans x from -0.05 to 1.15 with its near face at z 1.9, which is where the ray straight ahead
  // must end.
  AddWall({0.55f, kEye, 2}, {1.2f, 3, 0.2f});  // blocks the middle and a little to the right
  world.GetSystem<engine::PhysicsSystem>().SyncTransforms();
  sight->meshDrop = 1.58f;
  sight->viewAngle = 88;  // 44 rays of 2 degrees, one of them straight ahead
  sight->meshResolution = 0.5f;
  sight->DrawFieldOfView();
  const auto& v = sight->ViewMesh()->Vertices();
  for (Vec3 p : v) EXPECT_NEAR(p.y, -1.58f, 1e-4);
  // Vertex 0 is the eye and vertex 1 the ray at -44 degrees, so 22 steps of 2 degrees further on
  // lies 0.
  Vec3 ahead = v[1 + 22];
  EXPECT_NEAR(ahead.x, 0, 1e-4);
  EXPECT_NEAR(ahead.z, 1.9f, 1e-3);
  EXPECT_NEAR(v[1].z, 6 * std::cos(glm::radians(44.0f)), 1e-3);  // the left edge runs free
  // The first of the longest rays sets the far frontier: the left edge, in world space.
  Vec3 left = AtAngle(-44, 6);
  EXPECT_NEAR(sight->furtherFrontier.x, left.x, 1e-3);
  EXPECT_NEAR(sight->furtherFrontier.z, left.z, 1e-3);
}

// The renderer has to follow the component's switch at once, in both directions, as no frame runs
// after the first.
TEST_F(SightFixture, TheFanIsHiddenWhileTheComponentIsSwitchedOff) {
  sight->drawFieldOfView = true;
  Frames(1);
  auto* renderer = eyes->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->Enabled());
  EXPECT_GT(sight->ViewMesh()->TriangleCount(), 0u);
  sight->SetEnabled(false);
  EXPECT_FALSE(renderer->Enabled());
  sight->SetEnabled(true);
  EXPECT_TRUE(renderer->Enabled());
}

TEST_F(SightFixture, AStillHumansFanCatchesUpWithANewWallAndIsLeftAloneOnceItHas) {
  sight->drawFieldOfView = true;
  Frames(1);
  // The near face at z 1.9 is wide enough to cut the whole 90 degree fan, so each ray has
  // something new to find.
  AddWall({0, kEye, 2}, {6, 3, 0.2f});
  Frames(23);  // 46 rays, two recast a frame while the human stands still
  std::vector<Vec3> drawn = sight->ViewMesh()->Vertices();
  uint64_t revision = sight->ViewMesh()->Revision();
  Frames(10);
  EXPECT_EQ(sight->ViewMesh()->Revision(), revision);  // nothing new to show
  // A full recast serves as the reference for the fan that was updated piece by piece.
  sight->DrawFieldOfView();                            // every ray cast now
  const auto& exact = sight->ViewMesh()->Vertices();
  ASSERT_EQ(drawn.size(), exact.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(glm::distance(drawn[i], exact[i]), 0, 1e-4) << "vertex " << i;
  }
}

TEST_F(SightFixture, AWalkingHumansFanCatchesUpWithinEightFrames) {
  sight->drawFieldOfView = true;
  Frames(1);
  AddWall({0, kEye, 2}, {6, 3, 0.2f});
  for (int i = 0; i < 8; ++i) {
    // A millimetre a frame counts as walking, yet the 8 mm in total run along the wall and leave
    // the distance to it unchanged.
    human->GetTransform().SetPosition({0.001f * float(i + 1), 0, 0});
    Frames(1);
  }
  const auto& v = sight->ViewMesh()->Vertices();
  // Starts after the eye vertex. A ray still missing the wall would end at z 4.2 or more, far
  // beyond the face at 1.9.
  for (size_t i = 1; i < v.size(); ++i) EXPECT_LT(v[i].z, 1.95f) << "vertex " << i;
}

// patienceAmount measures patience used up, so 1 is the angry end. Red is full there and the loss
// of green makes the change.
TEST_F(SightFixture, TheFanReddensAsPatienceRunsOut) {
  sight->DrawFieldOfView();
  engine::Color calm = sight->ViewMesh()->Colors().at(1);
  sight->patienceAmount = 1;
  sight->DrawFieldOfView();
  engine::Color angry = sight->ViewMesh()->Colors().at(1);
  EXPECT_GT(calm.g, 0.8f);
  EXPECT_LT(angry.g, 0.5f);
  EXPECT_EQ(angry.r, 1);
  EXPECT_GT(sight->ViewMesh()->Colors().at(0).a, angry.a);  // strongest at the eye
}

}  // namespace
