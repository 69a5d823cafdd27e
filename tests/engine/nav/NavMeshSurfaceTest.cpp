/*
 * Checks a navigation surface from scene to query: sources on scene objects are collected, baked
 * into a mesh and probed through the navigation system. A typical test sets up a NavScene and
 * changes it before the first Frame, because that frame bakes, then probes the floor and reads the
 * log. The cache tests share one directory between successive scenes, so one scene can load what
 * an earlier one wrote. The last part reads JSON through the reflected fields.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "NavSceneFixture.h"
#include "engine/nav/NavMesh.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using testing::NavScene;

// No mesh may exist before the first frame, and afterwards the navigation system must also record
// which surface supplied it.
TEST(NavMeshSurfaceTest, BakesItsSourcesOnStartAndAnswersQueries) {
  NavScene scene;
  EXPECT_EQ(scene.nav.Mesh(), nullptr);
  scene.Frame();
  ASSERT_NE(scene.nav.Mesh(), nullptr) << scene.Errors();
  EXPECT_EQ(scene.surface->BakeCount(), 1);
  EXPECT_EQ(scene.nav.MeshOwner(), scene.surface);

  EXPECT_TRUE(scene.Walkable(-3.0f, 0.0f));
  EXPECT_FALSE(scene.Walkable(0.0f, 1.5f)) << "inside the scaled box";
  EXPECT_FALSE(scene.Walkable(0.0f, 2.2f)) << "within the agent radius of the box";
  EXPECT_TRUE(scene.Walkable(20.0f, 0.0f));

  NavPath path = scene.nav.CalculatePath({-3, 0, 0.5f}, {3, 0, -0.5f}, NavigationSystem::AllAreas);
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_GE(path.corners.size(), 3u) << "goes around the box";
  // The ends are 6 m apart in x and 1 m in z, about 6.08 m in a straight line, so a length above
  // 6.5 needs a real detour.
  EXPECT_GT(path.Length(), 6.5f);
}

struct WorldBoxCase {
  const char* name;
  Vec3 parentScale;
  Vec3 position, eulerDegrees, scale;
  Vec3 size, center;
  Vec3 wantCenter, wantSize;
  float wantYaw;
};

// TurnedMovesTheCenter: a yaw of 90 degrees takes the local offset (1, 0, 0) to (0, 0, -1), and
// adding the position (5, 0, 0) gives (5, 0, -1). ParentScaleAndMirroring: the x size is 1 * |-1|
// * 2 = 2, so mirroring must not leave it negative. ScaledWithCenter: the offset scales as well,
// 0.5 * 2 = 1. TiltedKeepsItsYaw loses the 20 degree tilt and keeps the 45 degree yaw.
const WorldBoxCase kWorldBoxCases[] = {
    {"Plain",
     {1, 1, 1},
     {1, 2, 3},
     {0, 0, 0},
     {1, 1, 1},
     {2, 1, 4},
     {0, 0, 0},
     {1, 2, 3},
     {2, 1, 4},
     0},
    {"ScaledWithCenter",
     {1, 1, 1},
     {0, 0, 0},
     {0, 0, 0},
     {2, 3, 4},
     {1, 1, 1},
     {0.5f, 0, 0},
     {1, 0, 0},
     {2, 3, 4},
     0},
    {"TurnedMovesTheCenter",
     {1, 1, 1},
     {5, 0, 0},
     {0, 90, 0},
     {1, 1, 1},
     {1, 1, 2},
     {1, 0, 0},
     {5, 0, -1},
     {1, 1, 2},
     90},
    {"ParentScaleAndMirroring",
     {2, 1, 2},
     {0, 0, 0},
     {0, -30, 0},
     {-1, 1, 1},
     {1, 2, 1},
     {0, 0, 0},
     {0, 0, 0},
     {2, 2, 2},
     -30},
    {"TiltedKeepsItsYaw",
     {1, 1, 1},
     {0, 0, 0},
     {20, 45, 0},
     {1, 1, 1},
     {1, 1, 1},
     {0, 0, 0},
     {0, 0, 0},
     {1, 1, 1},
     45},
};

class NavSourceWorldBoxTest : public ::testing::TestWithParam<WorldBoxCase> {};

TEST_P(NavSourceWorldBoxTest, FollowsTheTransform) {
  const WorldBoxCase& c = GetParam();
  World world(WorldOptions{.echoLogToStderr = false});
  GameObject* parent = world.CreateObject("Parent");
  parent->GetTransform().SetLocalScale(c.parentScale);
  GameObject* object = world.CreateObject("Source", &parent->GetTransform());
  object->GetTransform().SetPosition(c.position);
  object->GetTransform().SetEulerAngles(c.eulerDegrees);
  object->GetTransform().SetLocalScale(c.scale);
  auto* source = object->AddComponent<NavMeshSource>();
  source->size = c.size;
  source->center = c.center;

  std::string error;
  auto box = source->WorldBox(error);
  ASSERT_TRUE(box.has_value()) << error;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(box->center[i], c.wantCenter[i], 1e-4f) << "center " << i;
    EXPECT_NEAR(box->size[i], c.wantSize[i], 1e-4f) << "size " << i;
  }
  // Angles are compared modulo a full turn: 330 against -30 differs by 360, whose remainder is 0.
  // std::remainder goes to the nearest multiple, so 359.9999 becomes -0.0001, where fmod would
  // leave it as it is.
  EXPECT_NEAR(std::remainder(box->yawDegrees - c.wantYaw, 360.0f), 0.0f, 1e-3f);
}

// The case names become part of the test names, so GoogleTest needs them unique and free of spaces
// or dashes.
INSTANTIATE_TEST_SUITE_P(Transforms, NavSourceWorldBoxTest, ::testing::ValuesIn(kWorldBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unturned, the box reaches 2 m from its centre along z. After the quarter turn x = 1.8 falls
// inside that half length, while z = 1.8 clears the narrow side. A bake that ignored the yaw would
// give the opposite answer at both points.
TEST(NavMeshSurfaceTest, TurnedObstacleBlocksAlongItsTurnedLength) {
  NavScene scene;
  scene.box->GetTransform().SetEulerAngles({0, 90, 0});  // 4 m long along x now
  scene.Frame();
  ASSERT_NE(scene.nav.Mesh(), nullptr) << scene.Errors();
  EXPECT_FALSE(scene.Walkable(1.8f, 0.0f));
  EXPECT_TRUE(scene.Walkable(0.0f, 1.8f));
}

// What is done to the box source before the bake, and whether it still blocks the floor.
struct CollectCase {
  const char* name;
  NavCollectObjects collect;
  void (*change)(NavScene&);
  bool blocks;
};

// The two OutsideTheSubtree cases make the same change under different collect modes: once the box
// is detached from the level, Children misses it and Scene still finds it.
const CollectCase kCollectCases[] = {
    {"ObstacleInTheSubtree", NavCollectObjects::Children, [](NavScene&) {}, true},
    {"IgnoreKind", NavCollectObjects::Children,
     [](NavScene& s) { s.box->kind = NavSourceKind::Ignore; }, false},
    {"DisabledSource", NavCollectObjects::Children, [](NavScene& s) { s.box->SetEnabled(false); },
     false},
    {"InactiveObject", NavCollectObjects::Children,
     [](NavScene& s) { s.box->GetGameObject().SetActive(false); }, false},
    {"OutsideTheSubtree", NavCollectObjects::Children,
     [](NavScene& s) { s.box->GetTransform().SetParent(nullptr); }, false},
    {"OutsideTheSubtreeCollectingTheScene", NavCollectObjects::Scene,
     [](NavScene& s) { s.box->GetTransform().SetParent(nullptr); }, true},
};

class NavSurfaceCollectTest : public ::testing::TestWithParam<CollectCase> {};

TEST_P(NavSurfaceCollectTest, BakesTheSourcesItCollects) {
  const CollectCase& c = GetParam();
  NavScene scene;
  scene.surface->collectObjects = c.collect;
  c.change(scene);
  scene.Frame();
  ASSERT_NE(scene.nav.Mesh(), nullptr) << scene.Errors();
  EXPECT_EQ(!scene.Walkable(0.0f, 0.0f), c.blocks);
  // Open floor beside the box must stay walkable, or a blocked centre could simply mean that no
  // floor was baked.
  EXPECT_TRUE(scene.Walkable(-3.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Sources, NavSurfaceCollectTest, ::testing::ValuesIn(kCollectCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadSourceCase {
  const char* name;
  void (*spoil)(NavMeshSource&);
  const char* reason;
};

const BadSourceCase kBadSources[] = {
    {"NanPosition",
     [](NavMeshSource& s) {
       s.GetTransform().SetPosition({NAN, 1, 0});
     },
     "not finite"},
    {"NegativeSize",
     [](NavMeshSource& s) {
       s.size = {1, -1, 1};
     },
     "negative"},
    {"InfiniteCenter",
     [](NavMeshSource& s) {
       s.center = {0, INFINITY, 0};
     },
     "not a finite"},
};

class NavSurfaceBadSourceTest : public ::testing::TestWithParam<BadSourceCase> {};

TEST_P(NavSurfaceBadSourceTest, IsLeftOutWithAnErrorNamingIt) {
  NavScene scene;
  GetParam().spoil(*scene.box);
  scene.Frame();
  ASSERT_NE(scene.nav.Mesh(), nullptr) << "the floor still bakes";
  EXPECT_TRUE(scene.Walkable(0.0f, 0.0f)) << "the bad box is left out";
  EXPECT_THAT(scene.Errors(), HasSubstr("NavMeshSurface on 'Level': source 'Level/Box' left out"));
  EXPECT_THAT(scene.Errors(), HasSubstr(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(Sources, NavSurfaceBadSourceTest, ::testing::ValuesIn(kBadSources),
                         [](const auto& info) { return std::string(info.param.name); });

// With both floors set to Ignore the bake has no walkable source, so it fails and no mesh is
// installed. The agent is there to show that a destination is still accepted in that state and
// stays pending.
TEST(NavMeshSurfaceTest, NoFloorBuildsNothingAndSaysWhere) {
  NavScene scene;
  scene.floor->kind = NavSourceKind::Ignore;
  scene.island->kind = NavSourceKind::Ignore;
  NavMeshAgent* agent = scene.AddAgent({-3, 0, 0});
  scene.Frame();
  EXPECT_EQ(scene.nav.Mesh(), nullptr);
  EXPECT_THAT(scene.Errors(), HasSubstr("no floor"));
  EXPECT_THAT(scene.Errors(), HasSubstr("NavMeshSurface on 'Level': no navigation mesh"));

  EXPECT_FALSE(scene.nav.SamplePosition({0, 0, 0}, 100.0f, 1).has_value());
  EXPECT_FALSE(scene.nav.SamplePosition({0, 0, 0}, 100.0f, 1).has_value());
  EXPECT_EQ(scene.log.Count(LogLevel::Warning), 1) << "the missing mesh is reported once";
  EXPECT_TRUE(scene.log.Contains("before any NavMeshSurface has built"));
  EXPECT_TRUE(agent->SetDestination({3, 0, 0})) << "kept for when a mesh is built";
  EXPECT_TRUE(agent->PathPending());
  scene.Run(0.2f);
  EXPECT_FALSE(agent->IsOnNavMesh());
}

struct SampleCase {
  const char* name;
  Vec3 point;
  float radius;
  int areaMask;
  bool found;
  float distance;
};

// Area masks hold one bit per area number: the island's area 1 answers to 1 << 1 = 2, the main
// floor's area 0 to 1. BeyondTheRadius has the floor 5 m below it and a radius of 2. In
// BesideTheBox the distance of 1.4 leads from the box's centre past its side to the nearest floor.
const SampleCase kSampleCases[] = {
    {"AboveTheFloor", {-3, 1, -3}, 2.0f, 1, true, 1.0f},
    {"BeyondTheRadius", {-3, 5, -3}, 2.0f, 1, false, 0},
    {"BesideTheBox", {0, 0, 0}, 3.0f, 1, true, 1.4f},
    {"MaskWithoutTheArea", {-3, 0, -3}, 2.0f, 2, false, 0},
    {"IslandOfAreaOne", {20, 0.5f, 0}, 1.0f, 2, true, 0.5f},
    {"IslandNotInMaskOne", {20, 0.5f, 0}, 1.0f, 1, false, 0},
    {"EndlessRadius", {-3, 50, -3}, INFINITY, NavigationSystem::AllAreas, true, 50.0f},
};

class NavSamplePositionTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(NavSamplePositionTest, FindsTheNearestPointWithinTheRadius) {
  const SampleCase& c = GetParam();
  NavScene scene;
  scene.Frame();
  auto hit = scene.nav.SamplePosition(c.point, c.radius, c.areaMask);
  ASSERT_EQ(hit.has_value(), c.found);
  if (!hit) return;
  // This tolerance is loose because the bake works in cells, which shifts edges and heights a
  // little. The reported distance must still agree closely with the reported point.
  EXPECT_NEAR(hit->distance, c.distance, 0.15f);
  EXPECT_NEAR(hit->distance, glm::distance(hit->position, c.point), 1e-4f);
  EXPECT_NEAR(hit->position.y, 0.0f, 0.06f);
}

INSTANTIATE_TEST_SUITE_P(Room, NavSamplePositionTest, ::testing::ValuesIn(kSampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three bad calls must log exactly three errors, so nothing else in the scene may log one.
TEST(NavMeshSurfaceTest, QueriesWithBadNumbersFindNothingAndSaySo) {
  NavScene scene;
  scene.Frame();
  EXPECT_FALSE(scene.nav.SamplePosition({NAN, 0, 0}, 1.0f, 1).has_value());
  EXPECT_FALSE(scene.nav.SamplePosition({0, 0, 0}, -1.0f, 1).has_value());
  EXPECT_EQ(scene.nav.CalculatePath({0, 0, 0}, {INFINITY, 0, 0}, 1).status, NavPathStatus::Invalid);
  EXPECT_EQ(scene.log.Count(LogLevel::Error), 3) << scene.Errors();
  EXPECT_THAT(scene.Errors(), HasSubstr("SamplePosition at a point that is not finite"));
  EXPECT_THAT(scene.Errors(), HasSubstr("radius of -1"));
}

// Disabling and enabling act at once, with no frame in between. BakeCount reaches 2 because the
// surface keeps its count while disabled.
TEST(NavMeshSurfaceTest, DisablingTheSurfaceDropsItsMeshAndEnablingRebuildsIt) {
  NavScene scene;
  scene.Frame();
  ASSERT_NE(scene.nav.Mesh(), nullptr);
  scene.surface->SetEnabled(false);
  EXPECT_EQ(scene.nav.Mesh(), nullptr);
  scene.surface->SetEnabled(true);
  EXPECT_NE(scene.nav.Mesh(), nullptr);
  EXPECT_EQ(scene.surface->BakeCount(), 2);

  // The surface goes with the level. After the next frame the navigation system must hold neither
  // its mesh nor a pointer to the dead owner.
  scene.world.Destroy(scene.level);
  scene.Frame();
  EXPECT_EQ(scene.nav.Mesh(), nullptr);
  EXPECT_EQ(scene.nav.MeshOwner(), nullptr);
}

// ---- The bake cache

class NavSurfaceCacheTest : public ::testing::Test {
 protected:
  // A scene whose surface caches to level.navcache in the test's directory, run one frame.
  std::unique_ptr<NavScene> Load(Vec3 boxPosition = {0, 1.25f, 0}) const {
    auto scene = std::make_unique<NavScene>();
    scene->nav.SetCacheDirectory(_dir);
    scene->surface->cacheFile = "level.navcache";
    scene->box->GetTransform().SetPosition(boxPosition);
    scene->Frame();
    // EXPECT and not ASSERT, because a fatal assertion returns void and would not compile in a
    // function that returns a value.
    EXPECT_NE(scene->nav.Mesh(), nullptr) << scene->Errors();
    return scene;
  }
  std::filesystem::path File() const { return _dir / "level.navcache"; }

  // Must stay above _dir: members are initialized in declaration order, and _dir is a reference
  // obtained from _temp.
  testing_support::TempDir _temp{"skeeter-navsurf"};
  const std::filesystem::path& _dir = _temp.Path();
};

// Three scenes use one file in turn. Each has its own surface whose BakeCount starts at 0, so the
// count tells whether that scene baked or loaded.
TEST_F(NavSurfaceCacheTest, IsWrittenThenReusedAndRebuiltWhenASourceMoves) {
  auto first = Load();
  EXPECT_EQ(first->surface->BakeCount(), 1);
  EXPECT_FALSE(first->surface->LoadedFromCache());
  ASSERT_TRUE(std::filesystem::exists(File()));
  EXPECT_TRUE(first->log.Contains("cannot be read")) << "the missing file is reported";

  auto second = Load();
  EXPECT_EQ(second->surface->BakeCount(), 0);
  EXPECT_TRUE(second->surface->LoadedFromCache());
  EXPECT_FALSE(second->log.Contains("navigation bake:"));
  EXPECT_EQ(second->nav.Mesh()->PolyCount(), first->nav.Mesh()->PolyCount());
  EXPECT_FALSE(second->Walkable(0.0f, 0.0f));

  // Moved out of the middle: the cache no longer fits and is baked and written again.
  second->box->GetTransform().SetPosition({3, 1.25f, 0});
  ASSERT_TRUE(second->surface->BuildNavMesh());
  EXPECT_EQ(second->surface->BakeCount(), 1);
  EXPECT_TRUE(second->log.Contains("stale"));
  EXPECT_TRUE(second->Walkable(0.0f, 0.0f));
  EXPECT_FALSE(second->Walkable(3.0f, 0.0f));

  auto third = Load({3, 1.25f, 0});
  EXPECT_EQ(third->surface->BakeCount(), 0) << "the rewritten cache fits the moved box";
  EXPECT_FALSE(third->Walkable(3.0f, 0.0f));
}

// Load writes a cache with the default settings and its scene is discarded. The second scene is
// set up by hand, since agentRadius has to change before the first frame.
TEST_F(NavSurfaceCacheTest, ChangedSurfaceSettingsRebake) {
  Load();
  auto scene = std::make_unique<NavScene>();
  scene->nav.SetCacheDirectory(_dir);
  scene->surface->cacheFile = "level.navcache";
  scene->surface->agentRadius = 0.8f;
  scene->Frame();
  EXPECT_EQ(scene->surface->BakeCount(), 1);
  // The box ends 2 m from its centre along z, so a radius of 0.8 blocks the floor to about 2.8,
  // which covers 2.6.
  EXPECT_FALSE(scene->Walkable(0.0f, 2.6f)) << "baked with the wider radius";
}

// An unreadable cache costs a warning and a fresh bake, not the mesh. The inner scope closes the
// stream, so the bytes are written out before the scene reads them.
TEST_F(NavSurfaceCacheTest, DamagedFileIsBakedOverWithAWarning) {
  {
    std::ofstream out(File(), std::ios::binary);
    out << "not a mesh at all, just some bytes that are long enough for a header";
  }
  auto damaged = Load();
  EXPECT_EQ(damaged->surface->BakeCount(), 1);
  EXPECT_TRUE(damaged->log.Contains("nav cache " + File().string()));
  EXPECT_TRUE(damaged->log.Contains("baking afresh"));
  EXPECT_EQ(Load()->surface->BakeCount(), 0) << "the file was rewritten";
}

// The last check looks in the working directory, where the relative name would end up if it were
// used unresolved.
TEST_F(NavSurfaceCacheTest, RelativeFileWithoutACacheDirectoryBakesWithoutIt) {
  NavScene scene;
  scene.surface->cacheFile = "level.navcache";
  scene.Frame();
  EXPECT_NE(scene.nav.Mesh(), nullptr);
  EXPECT_TRUE(scene.log.Contains("no cache directory"));
  EXPECT_FALSE(std::filesystem::exists("level.navcache"));
}

// ---- Registration

class ErrorList : public FieldContext {
 public:
  void Error(const std::string& pointer, const std::string& message) override {
    errors += pointer + ": " + message + "\n";
  }
  std::string errors;
};

// Looks up each JSON key in the object's reflected type and lets the field convert the value. An
// unknown key fails the test, but ASSERT returns from this helper and not from its caller.
void ReadFields(Object& object, const Json& data, ErrorList& context) {
  for (auto& [key, value] : data.items()) {
    const FieldInfo* field = object.GetType().FindField(key);
    ASSERT_NE(field, nullptr) << object.GetType().Name() << " has no field " << key;
    field->read(&object, value, context, "/" + key);
  }
}

// No frame is run, so nothing is baked. Reading back through Params and CollectBuildInput also
// shows that those two pass the field values on.
TEST(NavRegistrationTest, DesignerFieldsReadFromData) {
  NavScene scene;
  ErrorList context;
  NavMeshAgent* agent = scene.AddAgent({0, 0, 0});
  ReadFields(*agent, Json::parse(R"({"speed": 1.5, "angularSpeed": 90, "acceleration": 4,
      "stoppingDistance": 0.5, "radius": 0.3, "height": 1.8, "baseOffset": 0.1,
      "autoBraking": false, "avoidancePriority": 10, "areaMask": 1, "updateRotation": false})"),
             context);
  ReadFields(*scene.box, Json::parse(R"({"kind": "Ignore", "size": [1, 2, 3],
      "center": [0, 1, 0], "area": 2})"),
             context);
  ReadFields(*scene.surface, Json::parse(R"({"collectObjects": "Scene", "buildOnStart": false,
      "agentRadius": 0.5, "agentHeight": 1.9, "agentMaxClimb": 0.3, "agentMaxSlope": 30,
      "cellSize": 0.2, "cellHeight": 0.05, "cacheFile": "a.navcache"})"),
             context);
  EXPECT_EQ(context.errors, "");

  NavAgentParams p = agent->Params();
  EXPECT_EQ(p.speed, 1.5f);
  EXPECT_EQ(p.angularSpeed, 90.0f);
  EXPECT_EQ(p.acceleration, 4.0f);
  EXPECT_EQ(p.stoppingDistance, 0.5f);
  EXPECT_EQ(p.radius, 0.3f);
  EXPECT_EQ(p.height, 1.8f);
  EXPECT_EQ(p.baseOffset, 0.1f);
  EXPECT_FALSE(p.autoBraking);
  EXPECT_EQ(p.avoidancePriority, 10);
  EXPECT_EQ(p.areaMask, 1);
  EXPECT_FALSE(agent->updateRotation);
  EXPECT_EQ(scene.box->kind, NavSourceKind::Ignore);
  EXPECT_EQ(scene.box->size, Vec3(1, 2, 3));
  EXPECT_EQ(scene.box->center, Vec3(0, 1, 0));
  EXPECT_EQ(scene.box->area, 2);
  NavBuildInput input = scene.surface->CollectBuildInput();
  EXPECT_EQ(scene.surface->collectObjects, NavCollectObjects::Scene);
  EXPECT_FALSE(scene.surface->buildOnStart);
  EXPECT_EQ(input.agentRadius, 0.5f);
  EXPECT_EQ(input.agentHeight, 1.9f);
  EXPECT_EQ(input.agentMaxClimb, 0.3f);
  EXPECT_EQ(input.agentMaxSlope, 30.0f);
  EXPECT_EQ(input.cellSize, 0.2f);
  EXPECT_EQ(input.cellHeight, 0.05f);
  EXPECT_EQ(scene.surface->cacheFile, "a.navcache");

  // Solid is not a valid kind, and context was still empty, so the list of valid names must come
  // from this read.
  ReadFields(*scene.box, Json::parse(R"({"kind": "Solid"})"), context);
  EXPECT_THAT(context.errors, HasSubstr("Walkable, NotWalkable, Ignore"));
}

}  // namespace
}  // namespace engine
