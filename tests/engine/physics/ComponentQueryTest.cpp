/*
 * Checks the component-level physics queries against a small world: a case builds colliders with
 * the fixture's helpers, steps or syncs where a change has to reach the physics, then looks with
 * raycasts or overlaps. Many distances come from one shared ray, from kEye along +z, so the near
 * face of a box gives the expected number. Two parameterised suites run a fixed sequence over a
 * table: one alters a good collider, the other starts from a bad one and repairs it. The captured
 * log is the second output, since a refused shape shows there as well as in a null id.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsWorldTestSupport.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::PhysicsWorldTest;

// A box centred at {0, 1, z} is met head on from here, so its distance is z minus half its depth.
constexpr Vec3 kEye{0, 1, 0};

// Distance of the first hit straight ahead (+z) from the eye, or -1.
float DistanceAhead(World& world, uint32_t mask = kAllLayers, bool queryTriggers = true) {
  auto hit = Physics::Raycast(world, kEye, {0, 0, 1}, 50, mask, queryTriggers);
  // A hit distance is not negative, so -1 cannot be mistaken for one and the tests may compare it
  // exactly.
  return hit ? hit->distance : -1;
}

TEST_F(PhysicsWorldTest, RaysHitTheClosestColliderOnTheMaskedLayers) {
  int wallLayer = physics.Layers().Add("Wall");
  // Near faces along the ray: mist at 1.5 - 0.5 = 1, glass at 3 - 0.1 = 2.9, wall at 6 - 0.5 =
  // 5.5.
  BoxCollider* glass = Box("Glass", {0, 1, 3}, {2, 2, 0.2f});
  BoxCollider* wall = Box("Wall", {0, 1, 6}, {4, 4, 1});
  // This layer and the isTrigger below are set after Box has built the colliders; the step carries
  // them to the physics before the first query.
  wall->GetGameObject().SetLayer(wallLayer);
  BoxCollider* mist = Box("Mist", {0, 1, 1.5f}, Vec3(1));
  mist->isTrigger = true;
  Steps(1);

  uint32_t wallMask = Physics::GetMask(world, {"Wall"});
  EXPECT_EQ(wallMask, 1u << wallLayer);
  EXPECT_EQ(Physics::NameToLayer(world, "Wall"), wallLayer);
  EXPECT_EQ(Physics::LayerToName(world, wallLayer), "Wall");

  // The direction has length 2, yet the distance below is 5.5 and not 2.75: the length of the
  // direction does not scale the result.
  auto hit = Physics::Raycast(world, kEye, {0, 0, 2}, 50, wallMask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, wall);
  EXPECT_EQ(hit->transform, &wall->GetTransform());
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 5.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-3f);

  EXPECT_NEAR(DistanceAhead(world), 1.0f, 1e-3f) << "the trigger is hit first";
  EXPECT_NEAR(DistanceAhead(world, kAllLayers, false), 2.9f, 1e-3f) << "then the glass";
  // A mask of 0 selects no layer, so even the nearest collider is missed.
  EXPECT_EQ(DistanceAhead(world, 0), -1);
  EXPECT_EQ(Physics::Raycast(world, kEye, {0, 0, 1}, 50, kAllLayers, false)->collider, glass);
  // The range of 2.5 ends before the glass at 2.9, and the mist at 1 is left out by the flag.
  EXPECT_FALSE(Physics::Raycast(world, kEye, {0, 0, 1}, 2.5f, kAllLayers, false));
}

// Fields and transforms set by code reach the physics at the next fixed step.
struct ChangeCase {
  // Also the test's name suffix, so it must be unique in the table and use only letters, digits
  // and underscores.
  const char* name;
  // Receives the wall after its first step. The cases that need the parent reach it through the
  // wall's transform.
  std::function<void(World&, BoxCollider&)> change;
  float distanceAfter;  // -1: no hit
  // GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
  // as raw bytes.
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class FieldChangeTest : public PhysicsWorldTest,
                        public ::testing::WithParamInterface<ChangeCase> {};

// Measures three times: a baseline after the first step, again right after the change, when the
// old answer must still hold, and once more after another step, when the case's own distance must
// appear.
TEST_P(FieldChangeTest, ReachesThePhysicsAtTheNextFixedStep) {
  // The parent starts at the origin, so the wall's local and world positions agree until a case
  // moves or scales it.
  GameObject* parent = Object("Shelf", {0, 0, 0});
  // A 1 m box whose near face is 4.5 m ahead of the eye.
  BoxCollider* wall = Box("Wall", {0, 1, 5}, Vec3(1), &parent->GetTransform());
  Steps(1);
  // Fatal, because the comparisons below mean nothing if the starting distance is wrong.
  ASSERT_NEAR(DistanceAhead(world, kAllLayers, false), 4.5f, 1e-3f);

  GetParam().change(world, *wall);
  EXPECT_NEAR(DistanceAhead(world, kAllLayers, false), 4.5f, 1e-3f) << "not before the step";
  Steps(1);
  float after = DistanceAhead(world, kAllLayers, false);
  if (GetParam().distanceAfter < 0) {
    EXPECT_EQ(after, -1);
  } else {
    EXPECT_NEAR(after, GetParam().distanceAfter, 1e-3f);
  }
  // These changes are all valid values, so applying them must not log an error.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The wall starts at z = 5 with half depth 0.5. Size 3 gives 5 - 1.5 = 3.5, and a centre of -1
// gives 5 - 1 - 0.5 = 3.5. Moving the parent by 2 gives 7 - 0.5 = 6.5. A trigger disappears
// because the test's rays pass queryTriggers as false.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldChangeTest,
    ::testing::Values(ChangeCase{"Size", [](World&, BoxCollider& b) { b.size.z = 3; }, 3.5f},
                      ChangeCase{"Center",
                                 [](World&, BoxCollider& b) {
                                   b.center = {0, 0, -1};
                                 },
                                 3.5f},
                      ChangeCase{"IsTrigger", [](World&, BoxCollider& b) { b.isTrigger = true; },
                                 -1},
                      ChangeCase{"ParentMoves",
                                 [](World&, BoxCollider& b) {
                                   b.GetTransform().Parent()->SetPosition({0, 0, 2});
                                 },
                                 6.5f},
                      ChangeCase{"ParentScales",
                                 [](World&, BoxCollider& b) {
                                   b.GetTransform().Parent()->SetLocalScale({1, 1, 2});
                                 },
                                 // The wall's centre moves to z = 10 and its depth doubles.
                                 9.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, ALayerChangeMovesTheColliderOutOfAMask) {
  BoxCollider* wall = Box("Wall", {0, 1, 5}, Vec3(1));
  Steps(1);
  // Bit 0 is the layer the wall has before SetLayer, as the first distance check confirms.
  uint32_t defaultOnly = 1u << 0;
  EXPECT_NEAR(DistanceAhead(world, defaultOnly), 4.5f, 1e-3f);
  wall->GetGameObject().SetLayer(Physics::NameToLayer(world, "Water"));
  Steps(1);
  EXPECT_EQ(DistanceAhead(world, defaultOnly), -1);
  EXPECT_NEAR(DistanceAhead(world, Physics::GetMask(world, {"Water"})), 4.5f, 1e-3f);
}

// Covers two timings without running a step: enabling and disabling act at once, while a moved
// transform stays unseen by queries until SyncTransforms is called.
TEST_F(PhysicsWorldTest, DisablingIsImmediateAndAMovedCollidersPoseWaitsForTheStep) {
  BoxCollider* wall = Box("Wall", {0, 1, 5}, Vec3(1));
  wall->SetEnabled(false);
  EXPECT_EQ(DistanceAhead(world), -1);
  // A disabled component has no collider in the physics, so an id kept from before must not be
  // relied on.
  EXPECT_TRUE(wall->Id().IsNull());
  wall->SetEnabled(true);
  EXPECT_NEAR(DistanceAhead(world), 4.5f, 1e-3f) << "joins with its pose at once";
  wall->GetTransform().SetPosition({0, 1, 3});
  EXPECT_NEAR(DistanceAhead(world), 4.5f, 1e-3f);
  physics.SyncTransforms();
  EXPECT_NEAR(DistanceAhead(world), 2.5f, 1e-3f);
}

struct BadShapeCase {
  const char* name;
  // Runs on an inactive object, sets the bad value and returns the collider it added.
  std::function<Collider*(GameObject&)> add;
  // Gets the base type and casts down, so it must name the same collider class that add created.
  std::function<void(Collider&)> fix;
  // A fragment of the expected log message, not the whole line.
  const char* reason;
  friend void PrintTo(const BadShapeCase& c, std::ostream* os) { *os << c.name; }
};

class BadShapeTest : public PhysicsWorldTest, public ::testing::WithParamInterface<BadShapeCase> {};

// Five steps with a bad shape must give one error, not five. Meanwhile the collider has a null id
// and no ray finds it; the first step after the repair brings it in.
TEST_P(BadShapeTest, IsReportedOnceAndJoinsWhenFixed) {
  // Built inactive, as a loader does, so the bad value is there when the collider wakes.
  GameObject* o = Object("Wall", {0, 1, 5});
  o->SetActive(false);
  Collider* c = GetParam().add(*o);
  o->SetActive(true);
  Steps(5);
  // Fatal, since the next lines read log.lines[0].
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_THAT(log.lines[0].text, HasSubstr("on 'Wall'"));
  EXPECT_THAT(log.lines[0].text, HasSubstr(GetParam().reason));
  EXPECT_TRUE(c->Id().IsNull());
  EXPECT_EQ(DistanceAhead(world), -1);

  GetParam().fix(*c);
  Steps(1);
  EXPECT_FALSE(c->Id().IsNull());
  // The repaired shapes all reach 0.5 towards the eye, which puts the near side at 5 - 0.5 = 4.5.
  EXPECT_NEAR(DistanceAhead(world), 4.5f, 0.01f);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadShapeTest,
    ::testing::Values(BadShapeCase{"NegativeBoxSize",
                                   [](GameObject& o) -> Collider* {
                                     auto* b = o.AddComponent<BoxCollider>();
                                     b->size = {-1, 1, 1};
                                     return b;
                                   },
                                   [](Collider& c) { static_cast<BoxCollider&>(c).size = Vec3(1); },
                                   "box half extents"},
                      BadShapeCase{
                          "CapsuleDirection",
                          [](GameObject& o) -> Collider* {
                            auto* c = o.AddComponent<CapsuleCollider>();
                            // With height equal to twice the radius the capsule is a plain ball,
                            // so its near side is at 4.5 whichever axis is chosen.
                            c->radius = 0.5f;
                            c->height = 1;
                            c->direction = 5;
                            return c;
                          },
                          [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 2; },
                          "direction 5"},
                      BadShapeCase{"CapsuleIn2D",
                                   [](GameObject& o) -> Collider* {
                                     auto* c = o.AddComponent<CapsuleCollider>();
                                     // Boxes and spheres can be 2D, as a later test shows, but a
                                     // capsule is refused.
                                     c->is2D = true;
                                     return c;
                                   },
                                   [](Collider& c) { c.is2D = false; }, "a 2D collider must be"},
                      BadShapeCase{"ZeroScale",
                                   [](GameObject& o) -> Collider* {
                                     // The fault lies in the object's transform and not in a
                                     // collider field, so the repair goes through the transform
                                     // too.
                                     o.GetTransform().SetLocalScale(Vec3(0.0f));
                                     return o.AddComponent<BoxCollider>();
                                   },
                                   [](Collider& c) { c.GetTransform().SetLocalScale(Vec3(1.0f)); },
                                   "at scale (0, 0, 0)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A collider that already has a shape is treated differently from one that wakes up bad: it stays
// in the world with the old shape, and rays still find it.
TEST_F(PhysicsWorldTest, ABadValueSetLaterKeepsTheLastGoodShape) {
  BoxCollider* wall = Box("Wall", {0, 1, 5}, Vec3(1));
  Steps(1);
  // NaN is unequal even to itself, so a plain comparison with the previous size would see a change
  // at each step. The single error after three steps shows that the report is not repeated.
  wall->size.z = std::nanf("");
  Steps(3);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("BoxCollider on 'Wall' keeps its last good shape"));
  EXPECT_NEAR(DistanceAhead(world), 4.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, OverlapsFillTheBufferInCreationOrder) {
  int animals = physics.Layers().Add("Animal");
  std::vector<SphereCollider*> near;
  for (int i = 0; i < 8; ++i) {
    // Centres run from x = 0 to 1.4 in steps of 0.2, so all eight lie within 0.7 of the query
    // centre used below.
    near.push_back(Sphere("Near" + std::to_string(i), {0.2f * float(i), 1, 0}, 0.1f));
    near.back()->GetGameObject().SetLayer(animals);
  }
  // Near enough to be found but on another layer; "Far" has the right layer but is 4.3 away. Each
  // is excluded for one reason alone.
  Sphere("Other layer", {0, 1, 0.3f}, 0.1f);
  Sphere("Far", {5, 1, 0}, 0.1f)->GetGameObject().SetLayer(animals);
  Steps(1);
  uint32_t mask = Physics::GetMask(world, {"Animal"});

  // Eight colliders match and five fit, so the result must be the first five created, near[0] to
  // near[4].
  std::array<Ref<Collider>, 5> view;
  ASSERT_EQ(Physics::OverlapSphereNonAlloc(world, {0.7f, 1, 0}, 1.5f, view, mask), 5);
  for (size_t i = 0; i < view.size(); ++i) EXPECT_EQ(view[i], near[i]) << i;

  // Fewer than the buffer holds: the rest of it is left alone.
  ASSERT_EQ(Physics::OverlapSphereNonAlloc(world, {1.4f, 1, 0}, 0.05f, view, mask), 1);
  // The probe starts at x = 1.35, while near[6] ends at 1.3, which leaves near[7] alone.
  EXPECT_EQ(view[0], near[7]);
  // Still the entry from the previous call: a caller must read no further than the returned count.
  EXPECT_EQ(view[1], near[1]);

  std::vector<Ref<Collider>> all = Physics::OverlapSphere(world, {0.7f, 1, 0}, 1.5f, mask);
  EXPECT_EQ(all.size(), 8u);
  // With the default mask "Other layer" joins the eight; "Far" stays out of reach.
  EXPECT_EQ(Physics::OverlapSphere(world, {0.7f, 1, 0}, 1.5f).size(), 9u);
}

TEST_F(PhysicsWorldTest, TwoDimensionalCollidersAnswerOnlyTheTwoDimensionalQueries) {
  // A depth of 0 is accepted for a 2D box, as the error count after the step shows. Its near edge
  // is at x = 3 - 0.5 = 2.5.
  BoxCollider* card = Box("Card", {3, 0, 0}, {1, 2, 0});
  card->is2D = true;
  SphereCollider* coin = Sphere("Coin", {0, 4, 7}, 0.5f);
  coin->is2D = true;
  Steps(1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  auto hit = Physics::Raycast2D(world, {0, 0}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, card);
  EXPECT_EQ(hit->transform, &card->GetTransform());
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4f);
  // The same ray in 3D crosses the card's place and finds nothing.
  EXPECT_FALSE(Physics::Raycast(world, {0, 0, 0}, {1, 0, 0}, 10));

  std::array<Ref<Collider>, 5> found;
  // The circle reaches up to y = 3.6 and the coin down to 3.5, so they overlap. The coin's z of 7
  // plays no part.
  ASSERT_EQ(Physics::OverlapCircle2D(world, {0, 3.2f}, 0.4f, found), 1);
  EXPECT_EQ(found[0], coin);
  EXPECT_EQ(Physics::OverlapSphere(world, {0, 4, 7}, 1).size(), 0u);
}

TEST_F(PhysicsWorldTest, AMeshColliderIsStaticGround) {
  // The object is active, so the collider is enabled before it has a mesh, and SetMesh must
  // complete it without an error being logged.
  auto* ground = Object("Ground", {0, 0, 0})->AddComponent<MeshCollider>();
  // Two triangles share the diagonal from corner 0 to corner 2. Both are wound so that the cross
  // product of their edges from corner 0, taken in listed order, points up to the ball.
  ground->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  SphereCollider* ball = Sphere("Ball", {1, 1, 1}, 0.25f);
  ball->GetGameObject().AddComponent<Rigidbody>();
  Steps(100);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.02f);
  // Cast at x = -2, clear of the ball at x = 1, so the ground is the first thing below.
  auto hit = Physics::Raycast(world, {-2, 3, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, ground);
  EXPECT_NEAR(hit->distance, 3, 1e-3f);

  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a mesh given after the collider is enabled";

  GameObject* loaded = Object("Broken", {0, 0, 0});
  loaded->SetActive(false);
  auto* broken = loaded->AddComponent<MeshCollider>();
  broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  broken->triangles = {0, 1, -2};
  loaded->SetActive(true);
  // No step has run since SetActive, so the refusal comes from the activation itself.
  EXPECT_TRUE(broken->Id().IsNull());
  EXPECT_TRUE(log.Contains("MeshCollider on 'Broken'"));
  EXPECT_TRUE(log.Contains("indices cannot be negative"));
}

// A loader's view: the registered fields, set by name from data, reach the physics.
class Reader : public FieldContext {
 public:
  // Collects messages instead of failing at once, so the test can check after the last field that
  // there were none.
  void Error(const std::string& pointer, const std::string& message) override {
    errors.push_back(pointer + ": " + message);
  }
  std::vector<std::string> errors;
};

TEST_F(PhysicsWorldTest, RegisteredFieldsSetFromDataShapeTheCollider) {
  auto names = [](const char* type) {
    std::vector<std::string> out;
    for (const FieldInfo* f : TypeRegistry::Instance().Find(type)->AllFields()) {
      out.push_back(f->name);
    }
    return out;
  };
  // ElementsAre checks order as well as names: the three shared collider fields come first, then
  // the type's own.
  EXPECT_THAT(names("BoxCollider"), ElementsAre("isTrigger", "center", "is2D", "size"));
  EXPECT_THAT(names("SphereCollider"), ElementsAre("isTrigger", "center", "is2D", "radius"));
  EXPECT_THAT(names("CapsuleCollider"),
              ElementsAre("isTrigger", "center", "is2D", "radius", "height", "direction"));
  EXPECT_THAT(names("MeshCollider"),
              ElementsAre("isTrigger", "center", "is2D", "vertices", "triangles"));
  EXPECT_THAT(names("Rigidbody"),
              ElementsAre("mass", "useGravity", "isKinematic", "drag", "angularDrag"));

  const TypeInfo* type = TypeRegistry::Instance().Find("BoxCollider");
  // The component belongs to no object yet, so its fields can be filled in before it wakes.
  std::unique_ptr<engine::Object> made = type->Create();
  Json data = {{"size", {1, 1, 3}}, {"center", {0, 0, 1}}};
  Reader reader;
  for (const FieldInfo* f : type->AllFields()) {
    // The loop follows the registered fields, so those absent from the data, isTrigger and is2D,
    // keep their defaults.
    if (data.contains(f->name)) f->read(made.get(), data[f->name], reader, "/" + f->name);
  }
  EXPECT_TRUE(reader.errors.empty());
  GameObject* o = Object("Wall", {0, 1, 5});
  // release() hands ownership from one unique_ptr to the next, with no moment at which both would
  // delete the component. No step follows: the collider joins with the loaded values as soon as it
  // is added.
  o->AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
  // Near face: 5 + 1 (center) - 1.5 (half depth) ahead of z = 0.
  EXPECT_NEAR(DistanceAhead(world), 4.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
