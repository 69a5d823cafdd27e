/*
 * Exercises three guidance aids in small scenes: an arrow that travels with the mosquito and turns
 * to its target, a switch that shows child objects by distance, and a line drawn along a
 * navigation mesh path. Each test sets transforms directly, advances the world in short frames and
 * then reads back poses, active flags or line points. The arrow tests run on a level fixture, the
 * distance switch builds its own world, and the path tests share a baked floor with a wall.
 * Components that need references are added to inactive objects and switched on once their fields
 * are set.
 */
#include <gtest/gtest.h>

#include "engine/data/AssetDatabase.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/levels/LevelFixture.h"
#include "game/levels/guidance/NavmeshPathDraw.h"
#include "game/levels/guidance/ToggleBasedOnDistance.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

namespace {

using engine::Vec3;
using leveltest::LevelFixture;

// ---- The destination arrow

TEST_F(LevelFixture, ArrowRidesWithTheMosquitoAndPointsAtItsTarget) {
  auto* mosquito = &area->GetTransform();
  mosquito->SetPosition({1, 1, 1});
  auto* arrowObject = world.CreateObject("OwnArrow");
  // The arrow stays inactive until playerTransform is set, so it wakes with its reference in
  // place. Arrow and mosquito differ by (0, 0.5, 0) at that moment, and no frame runs before the
  // mosquito moves, so this offset has to be known from activation, not from the first frame.
  arrowObject->SetActive(false);
  arrowObject->GetTransform().SetPosition({1, 1.5f, 1});
  auto* own = arrowObject->AddComponent<game::DestinationArrow>();
  own->playerTransform = mosquito;
  arrowObject->SetActive(true);
  auto* target = world.CreateObject("Target");
  target->GetTransform().SetPosition({10, 1.5f, -5});
  own->_destinationTransform = &target->GetTransform();

  // With the offset of 0.5 upwards, a mosquito at (4, 2, 0) puts the arrow at (4, 2.5, 0).
  mosquito->SetPosition({4, 2, 0});
  world.RunFrame(0.02);
  testing_support::ExpectNear(arrowObject->GetTransform().Position(), Vec3(4, 2.5f, 0));
  // The heading is measured from the arrow's new place, which gives (6, -1, -5) before
  // normalising. A dot product above 0.999 allows an error of about 2.5 degrees.
  Vec3 towards = glm::normalize(Vec3{10, 1.5f, -5} - Vec3{4, 2.5f, 0});
  EXPECT_GT(glm::dot(arrowObject->GetTransform().Forward(), towards), 0.999f);

  // Sitting on its target, the arrow keeps its last heading.
  target->GetTransform().SetPosition({4, 2.5f, 0});
  // The vector to the target now has length zero and gives no direction, so the expected heading
  // is still the one computed before.
  world.RunFrame(0.02);
  EXPECT_GT(glm::dot(arrowObject->GetTransform().Forward(), towards), 0.999f);
}

TEST_F(LevelFixture, ArrowShowsOnlyOnTaskLevels) {
  Start({"SequenceBox.json"}, 0);
  EXPECT_FALSE(pointer->ActiveSelf());
  arrow->ToggleArrow(true);
  EXPECT_FALSE(pointer->ActiveSelf()) << "a sequence level has no arrow to show";

  // The first level's manager is removed before a second level starts in the same world, so the
  // task level is judged on its own.
  world.Destroy(world.Find("LevelManager"));
  world.RunFrame(0.02);
  Start({"TaskBox.json"}, 0);
  // Nothing has called ShowArrow yet: a task level shows the arrow by itself.
  ASSERT_TRUE(pointer->ActiveSelf());
  arrow->HideArrow();
  EXPECT_FALSE(pointer->ActiveSelf());
  auto* elsewhere = world.CreateObject("Elsewhere");
  // ShowArrow does two things, which are checked separately: it brings the hidden pointer back and
  // it replaces the destination.
  arrow->ShowArrow(&elsewhere->GetTransform());
  EXPECT_TRUE(pointer->ActiveSelf());
  EXPECT_EQ(arrow->_destinationTransform.Get(), &elsewhere->GetTransform());
}

// ---- The distance switch

TEST(DistanceToggle, TheChildShowsOnlyWhileTheMosquitoIsFarAway) {
  testing_support::TestWorld t;
  auto* mosquito = t.world.CreateObject("Mosquito");
  mosquito->AddComponent<kit::CreatureController>();
  // The sign stays at the origin, so this is a distance of 12 against a limit of 10. Only the
  // delayed search for the mosquito keeps the child hidden at first.
  mosquito->GetTransform().SetPosition({0, 0, 12});
  auto* sign = t.world.CreateObject("Sign");
  auto* child = t.world.CreateObject("Glow", &sign->GetTransform());
  child->SetActive(false);
  sign->AddComponent<game::ToggleBasedOnDistance>()->distanceToToggle = 10;

  t.Run(1.9);
  EXPECT_FALSE(child->ActiveSelf()) << "the mosquito is looked for after 2 s";
  // 1.9 s and 0.2 s add up to 2.1 s, just past the search delay.
  t.Run(0.2);
  EXPECT_TRUE(child->ActiveSelf());
  mosquito->GetTransform().SetPosition({0, 0, 10});
  t.Run(0.04);
  EXPECT_FALSE(child->ActiveSelf()) << "exactly at the distance counts as near";
  // A negative z shows that the length of the way counts, not a signed coordinate: 10.5 is beyond
  // 10 again.
  mosquito->GetTransform().SetPosition({0, 0, -10.5f});
  t.Run(0.04);
  EXPECT_TRUE(child->ActiveSelf());
}

// ---- The path line

// A 20 x 10 m floor on the "Ground" layer with a wall across its middle that leaves a gap
// at z > 3, so the way from one end to the other bends.
class PathLine : public ::testing::Test {
 protected:
  PathLine() {
    world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
    auto* level = world.CreateObject("Level");
    level->AddComponent<engine::NavMeshSurface>();
    // Centred at -0.5 and 1 m thick, the floor has its top at height 0, which the expected line
    // heights build on. It covers x from -10 to 10 and z from -5 to 5.
    auto* floor = AddBox(*level, "Floor", {0, -0.5f, 0}, {20, 1, 10});
    // AddBox marks what it makes as not walkable, so the floor has to be changed before the
    // surface bakes.
    floor->GetComponent<engine::NavMeshSource>()->kind = engine::NavSourceKind::Walkable;
    floor->SetLayer(engine::Physics::NameToLayer(world, "Ground"));
    // Centred at z = -1 and 8 m long, the wall covers z from -5 to 3 and leaves the last 2 m of
    // the floor open.
    AddBox(*level, "Wall", {0, 1, -1}, {1, 2, 8});
    mosquito = world.CreateObject("Mosquito");
    mosquito->GetTransform().SetPosition({-8, 2, -3});
    target = world.CreateObject("Target");
    target->GetTransform().SetPosition({8, 1, -3});
    auto* lineObject = world.CreateObject("PathLine");
    // The object is inactive while its references are filled in, so drawing starts with the line,
    // both ends and the offset known.
    lineObject->SetActive(false);
    line = lineObject->AddComponent<engine::LineRenderer>();
    draw = lineObject->AddComponent<game::NavmeshPathDraw>();
    draw->lr = line;
    draw->startPoint = &mosquito->GetTransform();
    draw->destination = &target->GetTransform();
    draw->PositionOffset = 0.25f;
    lineObject->SetActive(true);
    testing_support::RunFrames(world, 3);  // the surface bakes; physics steps draw
  }

  // The collider keeps its default size and the scale gives the box its dimensions. The box is a
  // child of the level object, which carries the surface to bake.
  engine::GameObject* AddBox(engine::GameObject& level, const char* name, Vec3 at, Vec3 size) {
    auto* box = world.CreateObject(name, &level.GetTransform());
    box->GetTransform().SetPosition(at);
    box->GetTransform().SetLocalScale(size);
    box->AddComponent<engine::BoxCollider>();
    box->AddComponent<engine::NavMeshSource>()->kind = engine::NavSourceKind::NotWalkable;
    return box;
  }

  engine::World world = testing_support::QuietWorld();
  engine::GameObject* mosquito = nullptr;
  engine::GameObject* target = nullptr;
  engine::LineRenderer* line = nullptr;
  game::NavmeshPathDraw* draw = nullptr;
};

TEST_F(PathLine, RunsFromTheTargetAroundTheWallToBelowTheMosquitoAtFlightHeight) {
  // A straight way has two points, so a third proves that the path bends. The list starts at the
  // target (x = 8) and ends at the mosquito (x = -8).
  ASSERT_GE(line->PositionCount(), 3) << "the wall makes the way bend";
  Vec3 first = line->GetPosition(0);
  Vec3 last = line->GetPosition(line->PositionCount() - 1);
  EXPECT_NEAR(first.x, 8, 0.5f);
  EXPECT_NEAR(last.x, -8, 0.5f);
  bool throughTheGap = false;
  for (int i = 0; i < line->PositionCount(); ++i) {
    Vec3 p = line->GetPosition(i);
    // A corner on the floor (0) raised by the offset, the floor under the mosquito (0) and
    // the mosquito's height (2).
    EXPECT_NEAR(p.y, 2.25f, 0.1f) << "corner " << i;
    // Both ends lie at z = -3, so a point beyond 2.5 can only come from the detour round the
    // wall's end at z = 3.
    throughTheGap |= p.z > 2.5f;
  }
  EXPECT_TRUE(throughTheGap);
  // The queue is changed on the renderer's own material. The shared asset is compared as well,
  // because a change there would reach other users of it.
  EXPECT_EQ(line->SharedMaterial()->AssetPath(), "resources/material/path_mat.json");
  EXPECT_EQ(line->MaterialAt()->RenderQueue(), 5000);
  EXPECT_NE(line->SharedMaterial()->RenderQueue(), 5000) << "the shared material is untouched";
}

TEST_F(PathLine, StopClearsTheLineUntilTheNextStepAndNoGroundKeepsTheLastOne) {
  draw->Stop();
  EXPECT_TRUE(draw->stopped);
  EXPECT_EQ(line->PositionCount(), 0);
  world.RunFrame(0.02);
  EXPECT_FALSE(draw->stopped);
  int drawn = line->PositionCount();
  ASSERT_GE(drawn, 2);

  // The floor ends at x = 10. The last point is the mosquito's end of the line and would be the
  // one to move if the path were redrawn.
  mosquito->GetTransform().SetPosition({50, 2, 0});  // off the floor: nothing below
  Vec3 before = line->GetPosition(drawn - 1);
  testing_support::RunFrames(world, 2);
  ASSERT_EQ(line->PositionCount(), drawn);
  testing_support::ExpectNear(line->GetPosition(drawn - 1), before);

  draw->destination = nullptr;
  // Stop empties the line first, so a count of zero after the frame means that nothing was drawn
  // again.
  draw->Stop();
  world.RunFrame(0.02);
  EXPECT_EQ(line->PositionCount(), 0) << "without a destination nothing is drawn";
}

}  // namespace
