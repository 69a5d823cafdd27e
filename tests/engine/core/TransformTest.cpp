/*
 * Checks how transforms combine local and world poses, how reparenting changes either one, and how
 * the axes, Euler angles, sibling order and path lookup behave. The pose tests set one side, local
 * or world, and read the other back, with forward as +z, right as +x and up as +y. ExpectNear
 * compares vectors by component, as rotations leave small float errors.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/TestWorld.h"

using testing_support::QuietWorld;

using engine::Quat;
using engine::Vec3;
using engine::World;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Transform, WorldPoseComposesThroughParents) {
  World world = QuietWorld();
  auto& parent = world.CreateObject("p")->GetTransform();
  auto& child = world.CreateObject("c", &parent)->GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  ExpectNear(child.Position(), {12, 0, 0});  // parent forward is +x, scaled by 2
  ExpectNear(child.Forward(), {1, 0, 0});
  ExpectNear(child.LossyScale(), {2, 2, 2});
  child.SetPosition({10, 5, 0});
  // 5 above the parent in world space, halved by its scale of 2; a turn about y leaves height
  // alone.
  ExpectNear(child.LocalPosition(), {0, 2.5f, 0});
  ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, ReparentingKeepsOrResetsTheWorldPose) {
  World world = QuietWorld();
  auto& a = world.CreateObject("a")->GetTransform();
  auto& b = world.CreateObject("b")->GetTransform();
  auto& c = world.CreateObject("c")->GetTransform();
  a.SetPosition({5, 0, 0});
  b.SetPosition({1, 1, 1});
  // Keeping the world pose rewrites the local one: x becomes 1 - 5 = -4.
  b.SetParent(&a, true);
  ExpectNear(b.Position(), {1, 1, 1});
  ExpectNear(b.LocalPosition(), {-4, 1, 1});
  c.SetLocalPosition({1, 1, 1});
  // Here the local numbers stay and the world pose moves: x becomes 5 + 1 = 6.
  c.SetParent(&a, false);
  ExpectNear(c.LocalPosition(), {1, 1, 1});
  ExpectNear(c.Position(), {6, 1, 1});
  EXPECT_EQ(a.ChildCount(), 2u);
  c.SetParent(nullptr);
  ExpectNear(c.Position(), {6, 1, 1});
  // The roots are a and c; b still hangs under a.
  EXPECT_EQ(world.Roots().size(), 2u);
}

TEST(Transform, RefusesACycle) {
  World world = QuietWorld();
  auto& a = world.CreateObject("a")->GetTransform();
  auto& b = world.CreateObject("b", &a)->GetTransform();
  // b is already under a, so this would close a loop; both links must stay as they were.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(b.Parent(), &a);
}

TEST(Transform, LookAtAndAxes) {
  World world = QuietWorld();
  auto& t = world.CreateObject("t")->GetTransform();
  ExpectNear(t.Forward(), {0, 0, 1});
  ExpectNear(t.Right(), {1, 0, 0});
  ExpectNear(t.Up(), {0, 1, 0});
  t.SetPosition({1, 0, 1});
  t.LookAt(Vec3{1, 0, -5});
  ExpectNear(t.Forward(), {0, 0, -1});
  ExpectNear(t.Up(), {0, 1, 0});
  ExpectNear(t.Right(), {-1, 0, 0});
  t.LookAt(Vec3{1, 10, 1});  // straight up: still a valid rotation
  ExpectNear(t.Forward(), {0, 1, 0});
}

TEST(Transform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0},  {30, 0, 0},    {0, 45, 0},
                        {0, 0, 60}, {10, 200, 30}, {350, 90.5f, 5}};
  for (Vec3 e : cases) {
    Quat q = engine::QuatFromEuler(e);
    Quat back = engine::QuatFromEuler(engine::EulerFromQuat(q));
    // Different Euler triples can mean one rotation, and so do q and -q, hence the absolute dot
    // product rather than the angles.
    EXPECT_GT(std::abs(glm::dot(q, back)), 0.9999f) << e.x << "," << e.y << "," << e.z;
  }
  // Yaw turns forward towards +x.
  ExpectNear(engine::QuatFromEuler({0, 90, 0}) * engine::kForward, {1, 0, 0});
  // Positive pitch tips forward down.
  ExpectNear(engine::QuatFromEuler({90, 0, 0}) * engine::kForward, {0, -1, 0});
}

TEST(Transform, FindAndSiblingOrder) {
  World world = QuietWorld();
  auto& root = world.CreateObject("root")->GetTransform();
  auto& arm = world.CreateObject("arm", &root)->GetTransform();
  auto& hand = world.CreateObject("hand", &arm)->GetTransform();
  auto& leg = world.CreateObject("leg", &root)->GetTransform();
  EXPECT_EQ(root.Find("arm/hand"), &hand);
  EXPECT_EQ(root.Find("arm/foot"), nullptr);
  leg.SetAsFirstSibling();
  EXPECT_EQ(root.GetChild(0), &leg);
  // arm was first until leg moved ahead of it.
  EXPECT_EQ(arm.SiblingIndex(), 1);
  EXPECT_EQ(world.Find("root/arm/hand"), &hand.GetGameObject());
  // A bare name reaches below the roots too, here two levels down.
  EXPECT_EQ(world.Find("hand"), &hand.GetGameObject());
}
