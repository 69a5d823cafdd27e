#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "PhysicsTestSupport.h"

namespace engine {
namespace {

using testing::BoxDesc;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::PhysicsTest;
using testing::SphereDesc;

constexpr int kWallLayerA = 3;
constexpr int kWallLayerB = 4;
constexpr int kTargetLayer = 9;

// ---- Rays

// Three walls across the +x ray at x = 2, 4 and 6, made far to near, on different layers.
class RayTest : public PhysicsTest {
 protected:
  void SetUp() override {
    far = AddWall(6, 0, 30);
    middle = AddWall(4, kWallLayerB, 20);
    near = AddWall(2, kWallLayerA, 10);
  }

  ColliderId AddWall(float x, int layer, uint64_t userData) {
    ColliderDesc desc = BoxDesc({x, 0, 0}, {0.1f, 2, 2}, userData);
    desc.layer = layer;
    return AddStatic(desc);
  }

  ColliderId near, middle, far;
};

TEST_F(RayTest, HitsTheClosestColliderOnTheMaskedLayers) {
  struct Case {
    uint32_t mask;
    uint64_t expected;  // userData of the wall hit; 0 for none
    float distance;
  };
  const Case cases[] = {
      {kAllLayers, 10, 1.9f}, {kAllLayers & ~(1u << kWallLayerA), 20, 3.9f},
      {1u << 0, 30, 5.9f},    {(1u << 0) | (1u << kWallLayerB), 20, 3.9f},
      {1u << 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << std::hex << c.mask);
    auto hit = scene.Raycast({0, 0.5f, 0.3f}, {1, 0, 0}, 100, c.mask);
    if (c.expected == 0) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->userData, c.expected);
    EXPECT_EQ(scene.GetUserData(hit->collider), c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3f);
  }
}

TEST_F(RayTest, StopsAtMaxDistanceAndSkipsWhatItStartsIn) {
  EXPECT_FALSE(scene.Raycast({0, 0, 0}, {1, 0, 0}, 1.8f).has_value());
  auto fromInside = scene.Raycast({2, 0, 0}, {1, 0, 0}, 100);
  ASSERT_TRUE(fromInside.has_value());
  EXPECT_EQ(fromInside->collider, middle);
  // An unnormalised direction still measures distance in metres.
  auto scaled = scene.Raycast({0, 0, 0}, {10, 0, 0}, 100);
  ASSERT_TRUE(scaled.has_value());
  EXPECT_NEAR(scaled->distance, 1.9f, 1e-3f);
}

TEST_F(RayTest, ExcludingTriggersPassesThroughThem) {
  ColliderDesc volume = SphereDesc({1, 0, 0}, 0.5f, 99);
  volume.isTrigger = true;
  ColliderId trigger = Add(volume);

  auto withTriggers = scene.Raycast({0, 0, 0}, {1, 0, 0}, 100);
  ASSERT_TRUE(withTriggers.has_value());
  EXPECT_EQ(withTriggers->collider, trigger);
  EXPECT_NEAR(withTriggers->distance, 0.5f, 1e-3f);

  auto withoutTriggers = scene.Raycast({0, 0, 0}, {1, 0, 0}, 100, kAllLayers, false);
  ASSERT_TRUE(withoutTriggers.has_value());
  EXPECT_EQ(withoutTriggers->collider, near);
}

TEST_F(PhysicsTest, RayDownFindsATriangleMeshFloorAndFollowsPoseChanges) {
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  mesh->indices = {0, 2, 1, 0, 3, 2};
  ColliderDesc floorDesc;
  floorDesc.shape = ColliderShape::Mesh(mesh);
  floorDesc.pose.position = {0, 0.25f, 0};
  floorDesc.userData = 5;
  ColliderId floor = AddStatic(floorDesc);

  auto hit = scene.Raycast({1, 2, 1}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, floor);
  EXPECT_NEAR(hit->point.y, 0.25f, 1e-4f);
  EXPECT_NEAR(hit->normal.y, 1, 1e-4f);

  ASSERT_TRUE(scene.SetPose(floor, {0, -1, 0}, Quat(1, 0, 0, 0)));
  hit = scene.Raycast({1, 2, 1}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 3, 1e-4f);
}

// ---- Sphere overlaps

// Far-off boxes on a layer: overlaps on a crowded layer take the broadphase instead of
// testing each collider, and must give the same answers.
void Crowd(PhysicsScene& scene, int layer) {
  for (int i = 0; i < 40; ++i) {
    ColliderDesc desc = BoxDesc({100.0f + 2.0f * float(i), 0, 0}, {0.5f, 0.5f, 0.5f});
    desc.layer = layer;
    desc.isStatic = true;
    scene.CreateCollider(desc);
  }
}

// Eight small spheres on the target layer, 1 m around the origin, made in a shuffled order
// with some slots freed and reused on the way; with or without a crowd on the same layer.
class OverlapTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ColliderId spare = Add(SphereDesc({50, 0, 0}, 0.1f));
    for (int i : {5, 2, 7, 0}) AddTarget(i);
    scene.RemoveCollider(spare);
    for (int i : {3, 6, 1, 4}) AddTarget(i);
    std::sort(targets.begin(), targets.end());
    if (GetParam()) Crowd(scene, kTargetLayer);
  }

  void AddTarget(int i) {
    float angle = float(i) * 0.785f;
    ColliderDesc desc = SphereDesc({std::cos(angle), 0, std::sin(angle)}, 0.2f, 100 + i);
    desc.layer = kTargetLayer;
    targets.push_back(Add(desc));
  }

  std::vector<ColliderId> Overlap(size_t capacity, uint32_t mask = 1u << kTargetLayer,
                                  bool includeTriggers = true) {
    std::vector<ColliderId> buffer(capacity);
    int count = scene.OverlapSphere({0, 0, 0}, 2, mask, buffer, includeTriggers);
    EXPECT_GE(count, 0);
    buffer.resize(size_t(std::max(count, 0)));
    return buffer;
  }

  std::vector<ColliderId> targets;
};

TEST_P(OverlapTest, FillsTheBufferWithTheLowestIdsInOrder) {
  // Other layers nearby are not reported, whatever the collision matrix says.
  AddStatic(BoxDesc({0, 0, 0}, {3, 0.1f, 3}));
  scene.SetLayersCollide(0, kTargetLayer, false);

  std::vector<ColliderId> all = Overlap(20);
  EXPECT_THAT(all, ElementsAreArray(targets));

  std::vector<ColliderId> five = Overlap(5);
  EXPECT_THAT(five, ElementsAreArray(targets.begin(), targets.begin() + 5));
  EXPECT_EQ(Overlap(5), five);
  EXPECT_TRUE(Overlap(0).empty());
}

TEST_P(OverlapTest, SkipsTriggersDisabledAndRemovedColliders) {
  ASSERT_TRUE(scene.SetTrigger(targets[0], true));
  ASSERT_TRUE(scene.SetEnabled(targets[1], false));
  scene.RemoveCollider(targets[2]);

  EXPECT_THAT(Overlap(20, 1u << kTargetLayer, false),
              ElementsAreArray(targets.begin() + 3, targets.end()));
  std::vector<ColliderId> withTriggers = Overlap(20);
  ASSERT_FALSE(withTriggers.empty());
  EXPECT_EQ(withTriggers.front(), targets[0]);
  EXPECT_EQ(withTriggers.size(), targets.size() - 2);
}

INSTANTIATE_TEST_SUITE_P(FewAndMany, OverlapTest, ::testing::Bool());

TEST_F(PhysicsTest, OverlapFollowsTheRealShapesNotTheirBounds) {
  // Each probe overlaps its shape's bounding box; only the second of each pair the shape.
  ColliderId square = AddStatic(BoxDesc({-10, 0, 0}, {1, 1, 1}, 1));
  ColliderDesc box = BoxDesc({0, 0, 0}, {1, 1, 1}, 2);
  box.pose.rotation = glm::angleAxis(glm::radians(45.0f), kUp);
  ColliderId turned = AddStatic(box);
  ColliderDesc capsule;
  capsule.shape = ColliderShape::Capsule(0.5f, 3, CapsuleAxis::X);
  capsule.pose.position = {0, 0, 5};
  ColliderId lying = AddStatic(capsule);

  struct Case {
    Vec3 center;
    float radius;
    ColliderId expected;  // null for none
  };
  const Case cases[] = {
      // Off the corner at (-9, 1, 1): 0.866 m away.
      {{-8.5f, 1.5f, 1.5f}, 0.8f, {}},
      {{-8.5f, 1.5f, 1.5f}, 0.9f, square},
      // On the turned box's diagonal, 0.697 m off its face.
      {{1.2f, 0, 1.2f}, 0.6f, {}},
      {{1.2f, 0, 1.2f}, 0.75f, turned},
      // Past the capsule's rounded end, then beside its straight part.
      {{1.5f, 0.45f, 5.45f}, 0.1f, {}},
      {{1.0f, 0.45f, 5.0f}, 0.1f, lying},
  };
  for (bool crowded : {false, true}) {
    if (crowded) Crowd(scene, 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "sphere at " << c.center.x << ", " << c.center.y << ", " << c.center.z
                   << " radius " << c.radius << (crowded ? ", crowded" : ""));
      std::array<ColliderId, 4> buffer{};
      int count = scene.OverlapSphere(c.center, c.radius, kAllLayers, buffer);
      if (c.expected.IsNull()) {
        EXPECT_EQ(count, 0);
      } else {
        ASSERT_EQ(count, 1);
        EXPECT_EQ(buffer[0], c.expected);
      }
    }
  }
}

// ---- 2D

class Query2DTest : public PhysicsTest {
 protected:
  void SetUp() override {
    ColliderDesc box = BoxDesc({4, 0, 0}, {1, 1, 0}, 40);
    box.is2D = true;
    box.pose.rotation = glm::angleAxis(glm::radians(45.0f), kForward);
    diamond = Add(box);
    ColliderDesc circle = SphereDesc({0, 4, 0}, 0.5f, 50);
    circle.is2D = true;
    circle.layer = 2;
    disc = Add(circle);
    // A 3D box in the way that the 2D queries must not see.
    solid = AddStatic(BoxDesc({2, 0, 0}, {0.5f, 0.5f, 0.5f}, 60));
  }

  ColliderId diamond, disc, solid;
};

TEST_F(Query2DTest, RaysSeeOnly2DColliders) {
  // The diamond's upper left edge runs from (4 - sqrt 2, 0) to (4, sqrt 2).
  auto hit = scene.Raycast2D({0, 0.3f}, {1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, diamond);
  EXPECT_EQ(hit->userData, 40u);
  EXPECT_NEAR(hit->distance, 4.3f - std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(hit->normal.x, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(hit->normal.y, std::sqrt(0.5f), 1e-4f);

  auto up = scene.Raycast2D({0, 0}, {0, 2}, 10);
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(up->collider, disc);
  EXPECT_NEAR(up->point.y, 3.5f, 1e-4f);
  EXPECT_FALSE(scene.Raycast2D({0, 0}, {0, 1}, 10, ~(1u << 2)).has_value());
  EXPECT_FALSE(scene.Raycast2D({0, 0}, {0, 1}, 3).has_value());

  // The 3D query sees the 3D box only.
  auto hit3D = scene.Raycast({0, 0, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(hit3D.has_value());
  EXPECT_EQ(hit3D->collider, solid);
  EXPECT_FALSE(scene.Raycast({0, 0, 0}, {0, 1, 0}, 10).has_value());
}

TEST_F(Query2DTest, CirclesOverlapTheProjectedShapesExactly) {
  std::array<ColliderId, 4> buffer{};
  // Next to the diamond's corner at (4 - sqrt 2, 0), inside its bounds.
  EXPECT_EQ(scene.OverlapCircle2D({2.7f, 0.6f}, 0.2f, kAllLayers, buffer), 0);
  EXPECT_EQ(scene.OverlapCircle2D({2.7f, 0}, 0.2f, kAllLayers, buffer), 1);
  EXPECT_EQ(buffer[0], diamond);
  // The 3D box at (2, 0) is not there for 2D queries.
  EXPECT_EQ(scene.OverlapCircle2D({2, 0}, 0.3f, kAllLayers, buffer), 0);

  EXPECT_EQ(scene.OverlapCircle2D({2, 2}, 3, kAllLayers, buffer), 2);
  EXPECT_THAT(std::span(buffer).first(2), ElementsAre(diamond, disc));
  EXPECT_EQ(scene.OverlapCircle2D({2, 2}, 3, kAllLayers, std::span(buffer).first(1)), 1);
  EXPECT_EQ(scene.OverlapCircle2D({2, 2}, 3, 1u << 2, buffer), 1);
  EXPECT_EQ(buffer[0], disc);

  ASSERT_TRUE(scene.SetEnabled(disc, false));
  EXPECT_EQ(scene.OverlapCircle2D({2, 2}, 3, kAllLayers, buffer), 1);
}

}  // namespace
}  // namespace engine
