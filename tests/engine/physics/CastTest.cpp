/*
 * Checks what rays, sweeps and character moves hit and how far they get, at three levels: the box
 * index alone, a PhysicsScene, and the component world behind the Physics calls. The first two
 * tests draw random casts from constant seeds and compare two ways of getting the same answer, so
 * they need no expected values. The rest place a few colliders by hand and compare with distances
 * worked out from faces and radii. BoxDesc takes half extents, while Box of the world fixture
 * takes full sizes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "PhysicsTestSupport.h"
#include "PhysicsWorldTestSupport.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxObstacleIndex.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

using testing::BoxDesc;
using testing::PhysicsTest;
using testing::PhysicsWorldTest;
using testing::SphereDesc;

// Static unturned boxes are answered by the box index; the same boxes moved by code go
// through Bullet. Both must see the same world.
struct TwinRooms {
  Log log;
  PhysicsScene indexed{log};
  PhysicsScene bullet{log};

  TwinRooms() {
    log.SetEchoToStderr(false);
    Random random(11);
    for (int i = 0; i < 25; ++i) {
      Vec3 center{random.Range(-6.0f, 6.0f), random.Range(0.0f, 3.0f), random.Range(-6.0f, 6.0f)};
      Vec3 half{random.Range(0.1f, 1.5f), random.Range(0.1f, 1.5f), random.Range(0.1f, 1.5f)};
      ColliderDesc box = BoxDesc(center, half);
      // One description serves both scenes, and both get the boxes in the same order; the
      // comparison below relies on this when it matches hits by collider index.
      box.isStatic = true;
      indexed.CreateCollider(box);
      box.isStatic = false;
      bullet.CreateCollider(box);
    }
  }
};

// Bullet rounds box edges by a 4 cm margin: casts that graze an edge may differ, nothing more.
TEST(BoxIndexTest, RaysAndSweepsAgreeWithBullet) {
  TwinRooms rooms;
  Random random(5);
  int cases = 0, agreed = 0;
  for (int i = 0; i < 600; ++i) {
    Vec3 from{random.Range(-8.0f, 8.0f), random.Range(-1.0f, 4.0f), random.Range(-8.0f, 8.0f)};
    Vec3 dir{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    // Very short directions are dropped so that no case comes near the zero direction, which casts
    // refuse.
    if (glm::length(dir) < 0.1f) continue;
    float radius = random.Range(0.1f, 0.5f);
    Vec3 core{0, random.Range(0.0f, 0.8f), 0};
    std::optional<RaycastHit> a, b;
    switch (i % 3) {
      case 0:
        a = rooms.indexed.Raycast(from, dir, 10);
        b = rooms.bullet.Raycast(from, dir, 10);
        break;
      case 1:
        a = rooms.indexed.SphereCast(from, radius, dir, 10);
        b = rooms.bullet.SphereCast(from, radius, dir, 10);
        break;
      default:
        a = rooms.indexed.CapsuleCast(from - core, from + core, radius, dir, 10);
        b = rooms.bullet.CapsuleCast(from - core, from + core, radius, dir, 10);
    }
    // Sweeps that start overlapping are the index's own rule (see the notes); skip them.
    if ((a && a->distance == 0) || (b && b->distance < 1e-4f)) continue;
    ++cases;
    // Two misses agree. Two hits agree when they lie within 6 cm, name the same box and have
    // normals less than about 26 degrees apart (dot product above 0.9). The has_value comparison
    // must come first, because b is then read just when both hold a hit.
    bool same =
        a.has_value() == b.has_value() &&
        (!a || (std::abs(a->distance - b->distance) < 0.06f &&
                a->collider.index == b->collider.index && glm::dot(a->normal, b->normal) > 0.9f));
    agreed += same;
  }
  // Guards the ratio: if the skips above left few cases, a high share would prove little. With 500
  // cases, at least 490 would have to agree.
  ASSERT_GT(cases, 400);
  EXPECT_GE(double(agreed) / cases, 0.98) << agreed << " of " << cases;
}

// Short casts, like a character's step, look in a grid of the boxes instead of the tree:
// they must find what testing every box on its own finds.
TEST(BoxIndexTest, ShortCastsFindTheNearestBoxAsBoxByBoxDoes) {
  Random random(3);
  BoxObstacleIndex index;
  // One index per box, so an answer cannot depend on how several boxes share the grid. Box i gets
  // key i in both places, which lets the hits be compared.
  std::vector<BoxObstacleIndex> alone(60);
  for (uint32_t i = 0; i < alone.size(); ++i) {
    Vec3 center{random.Range(-6.0f, 6.0f), random.Range(0.0f, 2.0f), random.Range(-6.0f, 6.0f)};
    Vec3 half{random.Range(0.05f, 1.0f), random.Range(0.1f, 1.0f), random.Range(0.05f, 1.0f)};
    if (i % 10 == 0) half.x = 4;  // long walls cross many cells
    index.Add(i, 0, center - half, center + half);
    alone[i].Add(i, 0, center - half, center + half);
  }
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    Vec3 from{random.Range(-7.0f, 7.0f), random.Range(-0.5f, 2.5f), random.Range(-7.0f, 7.0f)};
    Vec3 dir{random.Range(-1.0f, 1.0f), random.Range(-0.3f, 0.3f), random.Range(-1.0f, 1.0f)};
    if (glm::length(dir) < 0.1f) continue;
    dir = glm::normalize(dir);
    float reach = random.Range(0.02f, 0.8f), radius = random.Range(0.1f, 0.4f);
    float half = random.Range(0.0f, 0.6f);
    bool ray = i % 4 == 0;
    auto cast = [&](const BoxObstacleIndex& boxes) {
      return ray ? boxes.Raycast(from, dir, reach, 1)
                 : boxes.SweepUprightCapsule(from, half, radius, dir, reach, 1);
    };
    std::optional<BoxObstacleIndex::Hit> want;
    for (const BoxObstacleIndex& one : alone) {
      auto h = cast(one);
      // Strictly less keeps the first of two boxes at equal distance; the shared index may pick
      // the other, so normals are compared further down for equal keys alone.
      if (h && (!want || h->distance < want->distance)) want = h;
    }
    auto got = cast(index);
    ASSERT_EQ(got.has_value(), want.has_value()) << "cast " << i;
    if (!got) continue;
    ++hits;
    EXPECT_FLOAT_EQ(got->distance, want->distance) << "cast " << i;
    if (got->key != want->key) continue;  // two boxes at the same distance
    EXPECT_EQ(got->normal, want->normal) << "cast " << i;
  }
  EXPECT_GT(hits, 300);
}

TEST_F(PhysicsTest, RaycastAllListsEveryHitNearestFirst) {
  // Created before the near box, so an answer in creation order would fail.
  ColliderId far = AddStatic(BoxDesc({0, 0, 9}, Vec3(0.5f)));
  ColliderId near = AddStatic(BoxDesc({0, 0, 3}, Vec3(0.5f)));
  ColliderId ball = Add(SphereDesc({0, 0, 6}, 0.5f));
  std::array<RaycastHit, 4> hits{};
  ASSERT_EQ(scene.RaycastAll({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, hits), 3);
  EXPECT_EQ(hits[0].collider, near);
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
  EXPECT_EQ(hits[1].collider, ball);
  EXPECT_NEAR(hits[1].distance, 5.5f, 1e-2f);
  EXPECT_EQ(hits[2].collider, far);
  // A buffer with one slot has to receive the nearest of the three hits, and the returned count is
  // what was written, not what was there.
  std::array<RaycastHit, 1> one{};
  EXPECT_EQ(scene.RaycastAll({0, 0, 0}, {0, 0, 1}, 20, kAllLayers, one), 1);
  EXPECT_EQ(one[0].collider, near);
  EXPECT_EQ(scene.RaycastAll({0, 0, 0}, {0, 0, 1}, 4, kAllLayers, hits), 1);
}

struct CastCase {
  const char* name;
  Vec3 from;
  Vec3 direction;
  float expected;  // distance travelled, or -1 for no hit
};

class CapsuleCastTest : public PhysicsTest, public ::testing::WithParamInterface<CastCase> {};

// A wall whose face is at x = 5 and an upright capsule of radius 0.3 with a 1.2 m core.
TEST_P(CapsuleCastTest, StopsWhereTheCapsuleTouchesTheWall) {
  const CastCase& c = GetParam();
  // The half extents put the wall at x 5 to 6, y -1 to 3 and z -4 to 4. The capsule reaches 0.9 m
  // up and down from y = 1 and so stays within its height.
  AddStatic(BoxDesc({5.5f, 1, 0}, {0.5f, 2, 4}));
  Vec3 core{0, 0.6f, 0};
  auto hit = scene.CapsuleCast(c.from - core, c.from + core, 0.3f, c.direction, 10);
  if (c.expected < 0) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, c.expected, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-3f);
  EXPECT_NEAR(hit->point.x, 5, 1e-3f);
}

// The centre stops 0.3 short of x = 5, so from 0 it travels 4.7. Aslant, the distance is measured
// along the direction, whose length is sqrt(1.25), giving about 5.25. TooShort would need 10.7 of
// the 10 allowed, and PastTheEnd passes 1 m beyond the wall's end at z = 4. A capsule already
// touching counts as a hit at 0 when it presses on, and as none when it moves away.
INSTANTIATE_TEST_SUITE_P(
    Cases, CapsuleCastTest,
    ::testing::Values(CastCase{"Straight", {0, 1, 0}, {1, 0, 0}, 4.7f},
                      CastCase{"Aslant", {0, 1, 0}, {1, 0, 0.5f}, 4.7f * std::sqrt(1.25f)},
                      CastCase{"TooShort", {-6, 1, 0}, {1, 0, 0}, -1},
                      CastCase{"PastTheEnd", {0, 1, 5}, {1, 0, 0}, -1},
                      CastCase{"TouchingAndPressing", {4.7f, 1, 0}, {1, 0, 0}, 0},
                      CastCase{"TouchingAndLeaving", {4.7f, 1, 0}, {-1, 0, 0}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CastsRefuseBadInput) {
  EXPECT_FALSE(scene.SphereCast({0, 0, 0}, 0, {1, 0, 0}, 5));
  EXPECT_FALSE(scene.SphereCast({0, 0, 0}, 1, {0, 0, 0}, 5));
  EXPECT_FALSE(scene.CapsuleCast({0, NAN, 0}, {0, 1, 0}, 1, {1, 0, 0}, 5));
  EXPECT_EQ(captured.Count(LogLevel::Error), 3);
}

// A 1.8 m human (capsule radius 0.3, centre 0.9 m above its feet) on a floor.
class CharacterTest : public PhysicsTest {
 protected:
  ColliderId AddHuman(Vec3 feet) {
    ColliderDesc body;
    body.shape = ColliderShape::Capsule(0.3f, 1.8f);
    body.center = {0, 0.9f, 0};
    body.pose.position = feet;
    body.layer = 3;
    return Add(body);
  }

  // Walks for `frames` at 60 a second with gravity, as a game's humans do.
  CharacterMoveResult Walk(ColliderId human, Vec3 velocity, int frames) {
    CharacterMoveResult result;
    float fall = 0;
    for (int i = 0; i < frames; ++i) {
      fall -= 9.8f / 60;
      result = scene.MoveCharacter(human, {velocity.x, fall, velocity.z}, 1.0f / 60);
      // The vertical speed left after the move feeds the next frame. On the floor that is about 0,
      // so gravity starts over with 9.8 / 60 = 0.16 m/s instead of building up.
      fall = result.velocity.y;
    }
    return result;
  }
};

TEST_F(CharacterTest, WalksAlongTheFloorAtFullSpeed) {
  AddFloor();
  ColliderId human = AddHuman({0, 0, 0});
  CharacterMoveResult r = Walk(human, {2, 0, 0}, 60);
  EXPECT_TRUE(r.onFloor);
  EXPECT_FALSE(r.onWall);
  EXPECT_NEAR(r.position.x, 2, 1e-3f);
  EXPECT_NEAR(r.position.y, 0, 2e-3f);
  EXPECT_NEAR(r.velocity.x, 2, 1e-4f);
  EXPECT_NEAR(r.velocity.y, 0, 1e-4f) << "pressing into the floor is gone";
  EXPECT_EQ(scene.GetPose(human)->position, r.position);
}

TEST_F(CharacterTest, FallsOntoTheFloorAndStops) {
  AddFloor();
  ColliderId human = AddHuman({0, 2, 0});
  CharacterMoveResult r = Walk(human, {0, 0, 0}, 60);
  EXPECT_TRUE(r.onFloor);
  EXPECT_NEAR(r.position.y, 0.001f, 1e-3f);
  EXPECT_NEAR(r.floorNormal.y, 1, 1e-4f);
}

TEST_F(CharacterTest, SlidesAlongAWallItWalksIntoAslant) {
  AddFloor();
  AddStatic(BoxDesc({3.5f, 1, 0}, {0.5f, 2, 9}));  // face at x = 3
  ColliderId human = AddHuman({2, 0, 0});
  // The 0.7 m up to contact takes 0.35 s of the one second, but the motion along z at 2 m/s goes
  // on for the whole of it, hence nearly 2 m.
  CharacterMoveResult r = Walk(human, {2, 0, 2}, 60);
  EXPECT_TRUE(r.onWall);
  EXPECT_NEAR(r.position.x, 2.7f, 2e-3f) << "stops a safe margin short of the wall";
  EXPECT_GT(r.position.z, 1.9f) << "and keeps going along it";
  EXPECT_NEAR(r.velocity.x, 0, 1e-4f);
}

TEST_F(CharacterTest, StopsAtAnotherCharacterUnlessItsLayerIsMaskedOut) {
  AddFloor();
  ColliderId human = AddHuman({0, 0, 0});
  AddHuman({1, 0, 0});
  // At 30 m/s one step asks for 0.5 m, but 1 m between centres less two radii of 0.3 leaves 0.4.
  CharacterMoveResult blocked = scene.MoveCharacter(human, {30, 0, 0}, 1.0f / 60);
  EXPECT_NEAR(blocked.position.x, 0.4f, 2e-2f) << "the other human is in the way";
  EXPECT_TRUE(blocked.onWall);
  // Back to the start, or the second move would begin at 0.4, pressed against the other human.
  scene.SetPose(human, {0, 0, 0}, Quat(1, 0, 0, 0));
  CharacterMoveSettings settings;
  settings.layerMask = ~(1u << 3);
  CharacterMoveResult r = scene.MoveCharacter(human, {30, 0, 0}, 1.0f / 60, settings);
  EXPECT_NEAR(r.position.x, 0.5f, 1e-4f);
}

TEST_F(CharacterTest, RefusesShapesItCannotSweep) {
  ColliderId box = AddStatic(BoxDesc({0, 0, 0}, Vec3(0.5f)));
  scene.MoveCharacter(box, {1, 0, 0}, 0.1f);
  EXPECT_EQ(captured.Count(LogLevel::Error), 1);
  EXPECT_EQ(scene.GetPose(box)->position, Vec3(0.0f));
}

TEST_F(PhysicsWorldTest, FacadeCastsFindTheirColliders) {
  BoxCollider* wall = Box("Wall", {0, 1, 6}, {4, 4, 1});
  Steps(1);
  auto line = Physics::Linecast(world, {0, 1, 0}, {0, 1, 10});
  ASSERT_TRUE(line);
  EXPECT_EQ(line->collider, wall);
  // The wall is 1 m thick around z = 6, so its face is at 5.5: this line ends half a metre short,
  // and the 0.5 m sphere below travels 5.
  EXPECT_FALSE(Physics::Linecast(world, {0, 1, 0}, {0, 1, 5}));
  auto sphere = Physics::SphereCast(world, {0, 1, 0}, 0.5f, {0, 0, 1});
  ASSERT_TRUE(sphere);
  EXPECT_NEAR(sphere->distance, 5, 1e-2f);
  auto capsule = Physics::CapsuleCast(world, {0, 0.5f, 0}, {0, 1.5f, 0}, 0.5f, {0, 0, 1});
  ASSERT_TRUE(capsule);
  EXPECT_EQ(capsule->transform, &wall->GetTransform());
  EXPECT_EQ(Physics::RaycastAll(world, {0, 1, 0}, {0, 0, 1}).size(), 1u);
}

}  // namespace
}  // namespace engine
