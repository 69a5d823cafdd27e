/*
 * Exercises how a PhysicsScene hands out and withdraws collider ids, refuses unusable descriptions
 * and arguments, and changes shapes in place; the second part tests the LayerTable that maps layer
 * names to numbers. The tests read the captured log as well as the results: a refused call is
 * expected to leave the scene as it was and write one error, while plain empty answers write none.
 * Error counts are therefore part of what is checked, and an extra error line from a refusing call
 * would break them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "PhysicsTestSupport.h"
#include "engine/core/LayerTable.h"

namespace engine {
namespace {

using testing::BoxDesc;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::PhysicsTest;
using ::testing::SizeIs;
using testing::SphereDesc;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(PhysicsTest, ARemovedIdStaysInvalidWhenItsSlotIsReused) {
  ColliderId first = Add(BoxDesc({0, 0, 0}, {1, 1, 1}, 7));
  EXPECT_TRUE(scene.IsValid(first));
  EXPECT_FALSE(scene.IsValid(ColliderId{}));
  scene.RemoveCollider(first);
  ColliderId second = Add(SphereDesc({0, 0, 0}, 1, 8));

  // The slot number is reused, so comparing indexes would mistake the new collider for the old
  // one; the ids as wholes differ, which keeps the first one invalid.
  EXPECT_EQ(second.index, first.index);
  EXPECT_NE(second, first);
  EXPECT_FALSE(scene.IsValid(first));
  EXPECT_TRUE(scene.IsValid(second));
  EXPECT_EQ(scene.ColliderCount(), 1u);
  // Reads through a stale id give neutral answers, an empty pose, user data 0 and layer -1, and
  // log nothing; the changes below do log.
  EXPECT_FALSE(scene.GetPose(first).has_value());
  EXPECT_EQ(scene.GetUserData(first), 0u);
  EXPECT_EQ(scene.GetLayer(first), -1);
  EXPECT_THAT(captured.Lines(LogLevel::Error), IsEmpty());

  // Changes through the old id touch nothing and say why.
  EXPECT_FALSE(scene.SetPose(first, {5, 5, 5}, Quat(1, 0, 0, 0)));
  scene.RemoveCollider(first);
  EXPECT_TRUE(scene.IsValid(second));
  EXPECT_EQ(scene.GetPose(second)->position, Vec3(0.0f));
  // One error from SetPose and one from removing the same id twice.
  ASSERT_THAT(captured.Lines(LogLevel::Error), SizeIs(2));
  EXPECT_THAT(captured.Lines(LogLevel::Error)[0], HasSubstr("SetPose"));
  EXPECT_THAT(captured.Lines(LogLevel::Error)[0], HasSubstr("no such collider"));

  std::array<ColliderId, 2> buffer{};
  ASSERT_EQ(scene.OverlapSphere({0, 0, 0}, 0.5f, kAllLayers, buffer), 1);
  EXPECT_EQ(buffer[0], second);
}

TEST_F(PhysicsTest, UnusableCollidersAreRejectedWithAReason) {
  auto badMesh = std::make_shared<TriangleMesh>();
  badMesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Three vertices allow indexes 0 to 2, so the 3 in position 2 of the list is out of range; the
  // expected reason names both numbers.
  badMesh->indices = {0, 1, 3};
  auto flatMesh = std::make_shared<TriangleMesh>();
  // Three points in a line: the indexes are valid, but the triangle has no area.
  flatMesh->vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  flatMesh->indices = {0, 1, 2};

  struct Case {
    const char* name;
    std::function<void(ColliderDesc&)> spoil;
    const char* reason;
  };
  // Each entry makes an otherwise good box unusable and gives a piece of the error text expected
  // for it.
  const Case cases[] = {
      {"NaN position", [](ColliderDesc& d) { d.pose.position.x = kNaN; }, "position"},
      {"zero rotation", [](ColliderDesc& d) { d.pose.rotation = Quat(0, 0, 0, 0); }, "rotation"},
      {"zero-size box",
       [](ColliderDesc& d) {
         d.shape = ColliderShape::Box({1, 0, 1});
       },
       "box"},
      {"zero scale",
       [](ColliderDesc& d) {
         // A finite scale of 0 is expected to be reported as a box problem, as the half extents
         // come out as 1, 1 and 0. The infinite scale below is reported as a scale problem.
         d.scale = {1, 1, 0};
       },
       "box"},
      {"infinite scale",
       [](ColliderDesc& d) {
         d.scale = {kInf, 1, 1};
       },
       "scale"},
      {"negative sphere", [](ColliderDesc& d) { d.shape = ColliderShape::Sphere(-1); }, "sphere"},
      {"NaN capsule", [](ColliderDesc& d) { d.shape = ColliderShape::Capsule(0.5f, kNaN); },
       "capsule"},
      {"index out of range", [&](ColliderDesc& d) { d.shape = ColliderShape::Mesh(badMesh); },
       "index 2 is 3"},
      {"no area", [&](ColliderDesc& d) { d.shape = ColliderShape::Mesh(flatMesh); }, "area"},
      {"no mesh", [](ColliderDesc& d) { d.shape = ColliderShape::Mesh(nullptr); }, "no mesh"},
      {"layer 32", [](ColliderDesc& d) { d.layer = 32; }, "layer 32"},
      {"2D capsule",
       [](ColliderDesc& d) {
         d.is2D = true;
         d.shape = ColliderShape::Capsule(1, 3);
       },
       "2D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case, so that the single error counted below belongs to this description.
    captured.lines.clear();
    ColliderDesc desc = BoxDesc({0, 0, 0}, {1, 1, 1}, 77);
    c.spoil(desc);
    EXPECT_TRUE(scene.CreateCollider(desc).IsNull());
    ASSERT_THAT(captured.Lines(LogLevel::Error), SizeIs(1));
    EXPECT_THAT(captured.Lines(LogLevel::Error)[0], HasSubstr(c.reason));
    EXPECT_THAT(captured.Lines(LogLevel::Error)[0], HasSubstr("userData 77"));
  }
  EXPECT_EQ(scene.ColliderCount(), 0u);
}

TEST_F(PhysicsTest, DegenerateCallsChangeNothingAndSayWhy) {
  ColliderId box = Add(BoxDesc({1, 2, 3}, {1, 1, 1}, 5));
  ColliderId mesh;
  {
    auto triangles = std::make_shared<TriangleMesh>();
    triangles->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    triangles->indices = {0, 1, 2};
    ColliderDesc desc;
    desc.shape = ColliderShape::Mesh(triangles);
    // The triangle itself is usable, so this succeeds; the collider is there for the AddRigidBody
    // call that must be refused.
    mesh = AddStatic(desc);
  }
  std::array<ColliderId, 4> buffer{};

  EXPECT_FALSE(scene.SetPose(box, {kNaN, 0, 0}, Quat(1, 0, 0, 0)));
  EXPECT_FALSE(scene.SetPose(box, {0, 0, 0}, Quat(kNaN, 0, 0, 0)));
  EXPECT_FALSE(scene.SetScale(box, {0, 1, 1}));
  EXPECT_FALSE(scene.SetShape(box, ColliderShape::Box({0, 0, 0})));
  EXPECT_FALSE(scene.SetLayer(box, -1));
  EXPECT_FALSE(scene.SetVelocity(box, {1, 0, 0}));  // no body
  EXPECT_FALSE(scene.AddRigidBody(box, {.mass = 0}));
  EXPECT_FALSE(scene.AddRigidBody(box, {.mass = kNaN}));
  EXPECT_FALSE(scene.AddRigidBody(mesh, {}));
  EXPECT_FALSE(scene.Raycast({kNaN, 0, 0}, {1, 0, 0}, 10).has_value());
  EXPECT_FALSE(scene.Raycast({0, 0, 0}, {0, 0, 0}, 10).has_value());
  EXPECT_EQ(scene.OverlapSphere({0, 0, 0}, -1, kAllLayers, buffer), 0);
  EXPECT_EQ(scene.OverlapSphere({0, kInf, 0}, 1, kAllLayers, buffer), 0);
  EXPECT_FALSE(scene.Raycast2D({0, 0}, {0, 0}, 10).has_value());
  EXPECT_EQ(scene.OverlapCircle2D({kNaN, 0}, 1, kAllLayers, buffer), 0);
  scene.Step(kNaN);
  scene.Step(0);
  scene.SetLayersCollide(0, 40, false);
  // One error for each of the 18 calls from the first SetPose to SetLayersCollide. A call added to
  // or taken from that block changes this number.
  EXPECT_THAT(captured.Lines(LogLevel::Error), SizeIs(18));

  // Quiet empties: nothing in reach, or an empty buffer.
  captured.lines.clear();
  EXPECT_FALSE(scene.Raycast({0, 0, 0}, {1, 0, 0}, 0).has_value());
  EXPECT_EQ(scene.OverlapSphere({1, 2, 3}, 1, kAllLayers, {}), 0);
  EXPECT_THAT(captured.Lines(LogLevel::Error), IsEmpty());

  EXPECT_EQ(scene.GetPose(box)->position, Vec3(1, 2, 3));
  EXPECT_EQ(scene.GetLayer(box), 0);
  // Radius 0.5 around the box's centre does not reach the mesh near the origin, so the one result
  // must be the box, still in its place.
  ASSERT_EQ(scene.OverlapSphere({1, 2, 3}, 0.5f, kAllLayers, buffer), 1);
  EXPECT_EQ(buffer[0], box);
  // An unlimited ray is fine.
  EXPECT_TRUE(scene.Raycast({-10, 2, 3}, {1, 0, 0}, kInf).has_value());
}

TEST_F(PhysicsTest, ShapeAndScaleChangesApplyInPlace) {
  ColliderId id = Add(BoxDesc({0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1));
  // Where a ray along +x first meets the shape, that is, its left side. The hit is read without a
  // check, so the collider has to stay on the x axis within the ray's 20 m.
  auto reach = [&] { return scene.Raycast({-10, 0, 0}, {1, 0, 0}, 20)->point.x; };
  EXPECT_NEAR(reach(), -0.5f, 1e-3f);
  ASSERT_TRUE(scene.SetScale(id, {4, 1, 1}));
  EXPECT_NEAR(reach(), -2.0f, 1e-3f);
  ASSERT_TRUE(scene.SetShape(id, ColliderShape::Sphere(0.75f)));
  EXPECT_NEAR(reach(), -3.0f, 1e-3f);  // radius follows the largest scale
  ASSERT_TRUE(scene.SetCenter(id, {0.5f, 0, 0}));
  // The centre offset is scaled too: 0.5 * 4 = 2, less the radius of 3, gives -1, while the pose
  // stays at the origin.
  EXPECT_NEAR(reach(), -1.0f, 1e-3f);
  EXPECT_EQ(scene.GetPose(id)->position, Vec3(0.0f));
}

// ---- Layer names

class LayerTableTest : public ::testing::Test {
 protected:
  testing::CapturedLog captured;
  LayerTable layers{captured.log};
};

TEST_F(LayerTableTest, KnowsTheBuiltInNamesAndAddsNewOnesAtFreeNumbers) {
  EXPECT_EQ(layers.NameToLayer("Default"), 0);
  EXPECT_EQ(layers.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(layers.NameToLayer("UI"), 5);
  EXPECT_EQ(layers.LayerToName(4), "Water");
  EXPECT_EQ(layers.LayerToName(3), "");
  EXPECT_EQ(layers.LayerToName(99), "");
  EXPECT_EQ(layers.NameToLayer("Animal"), -1);
  EXPECT_EQ(layers.NameToLayer(""), -1);

  int animal = layers.Add("Animal");
  int dummy = layers.Add("Dummy");
  // Layer 3 had no name either, yet Add passes it over: it hands out numbers from kFirstUserLayer
  // upwards. SetName can still name layer 3.
  EXPECT_EQ(animal, LayerTable::kFirstUserLayer);
  EXPECT_EQ(dummy, LayerTable::kFirstUserLayer + 1);
  EXPECT_EQ(layers.Add("Animal"), animal);
  ASSERT_TRUE(layers.SetName(3, "Ground"));
  EXPECT_EQ(layers.NameToLayer("Ground"), 3);
  EXPECT_EQ(layers.LayerToName(animal), "Animal");

  EXPECT_EQ(layers.GetMask("Default", "Ground", "Animal"), (1u << 0) | (1u << 3) | (1u << animal));
  EXPECT_EQ(layers.GetMask({"Water"}), 1u << 4);
  EXPECT_THAT(captured.Lines(LogLevel::Error), IsEmpty());
}

TEST_F(LayerTableTest, BadNamesAndNumbersAreReported) {
  // The unknown name adds no bit, leaving 1 for Default, and costs a warning and not an error, so
  // it is not among the five counted below.
  EXPECT_EQ(layers.GetMask("Default", "Nowhere"), 1u);
  EXPECT_FALSE(layers.SetName(32, "Far"));
  EXPECT_FALSE(layers.SetName(3, ""));
  EXPECT_FALSE(layers.SetName(3, "Water"));  // taken by layer 4
  EXPECT_EQ(layers.Add(""), -1);
  // Takes every user layer, so the next Add finds no free number and gives -1.
  for (int i = LayerTable::kFirstUserLayer; i < LayerTable::kLayerCount; ++i) {
    EXPECT_EQ(layers.Add("L" + std::to_string(i)), i);
  }
  EXPECT_EQ(layers.Add("OneTooMany"), -1);
  EXPECT_EQ(layers.NameToLayer("OneTooMany"), -1);
  EXPECT_THAT(captured.Lines(LogLevel::Error), SizeIs(5));
  ASSERT_EQ(captured.lines.front().level, LogLevel::Warning);
  EXPECT_THAT(captured.lines.front().text, HasSubstr("'Nowhere'"));
}

}  // namespace
}  // namespace engine
