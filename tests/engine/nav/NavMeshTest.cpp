/*
 * Bakes a small test room and checks nearest-point, path and raycast queries on it, then the
 * baker's reports on bad input, and last the cache file. Fixtures derived from NavMeshTest use one
 * mesh per test suite through a static pointer, so tests must leave it unchanged. The bake tests
 * build their own input and bake it afresh. The cache tests save the shared mesh before each test,
 * may alter the bytes, and load the file under a hash.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "NavTestSupport.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using testing::CapturedLog;
using testing::FootprintDistance;
using ::testing::HasSubstr;
using testing::TestRoom;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class NavMeshTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once per suite, including suites of derived fixtures, so each of those
  // bakes its own mesh. release() hands ownership to the static pointer until TearDownTestSuite; a
  // failed bake leaves it null.
  static void SetUpTestSuite() { _mesh = TestRoom::Bake().release(); }
  static void TearDownTestSuite() {
    delete _mesh;
    _mesh = nullptr;
  }
  // A fatal failure here skips the test body, so the tests can use _mesh without checking it.
  void SetUp() override { ASSERT_NE(_mesh, nullptr); }

  static NavMesh* _mesh;
};
NavMesh* NavMeshTest::_mesh = nullptr;

struct NearestCase {
  const char* name;
  Vec3 point;
  float radius;
  int areaMask;
  bool found;

  // GoogleTest picks this up to print the case by name; without it a failing case would be shown
  // as raw bytes.
  friend void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }
};

class NavNearestPointTest : public NavMeshTest,
                            public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NavNearestPointTest, FindsOnlyWithinTheSphereAndMask) {
  const auto& c = GetParam();
  auto hit = _mesh->FindNearestPoint(c.point, c.radius, c.areaMask);
  ASSERT_EQ(hit.has_value(), c.found);
  if (hit) {
    EXPECT_LE(glm::distance(*hit, c.point), c.radius + 1e-4f);
    EXPECT_NEAR(hit->y, 0.0f, 0.15f) << "only floor tops are walkable here";
  }
}

// InTheBoxButNotTheSphere: the point is 0.8 m above the floor, so a sphere of radius 1 covers just
// sqrt(1 - 0.64) = 0.6 m sideways at floor level, while the query box reaches a full 1 m. FarAbove
// and FarAboveLargeRadius place the same height of 50 m on either side of the radius. The island
// cases show area 1 matching bit 1 << 1 = 2, and -1 setting every bit.
const NearestCase kNearestCases[] = {
    NearestCase{"OnOpenFloor", {-3, 0.3f, -3}, 1.0f, 1, true},
    NearestCase{"InsideTheBoxRadiusTooSmall", {0, 0.0f, 0}, 0.5f, 1, false},
    NearestCase{"InsideTheBoxRadiusLargeEnough", {0, 0.0f, 0}, 3.0f, 1, true},
    NearestCase{"FarAbove", {-3, 50.0f, -3}, 20.0f, 1, false},
    NearestCase{"FarAboveLargeRadius", {-3, 50.0f, -3}, 60.0f, 1, true},
    NearestCase{"AboveFloorWithinRadius", {-3, 0.9f, -3}, 1.0f, 1, true},
    // Beyond the floor's edge: the query box reaches the mesh, the sphere does not.
    NearestCase{"InTheBoxButNotTheSphere", {-5.4f, 0.8f, -3}, 1.0f, 1, false},
    NearestCase{"MaskZeroFindsNothing", {-3, 0.0f, -3}, 5.0f, 0, false},
    NearestCase{"MaskOfAnUnusedArea", {-3, 0.0f, -3}, 5.0f, 1 << 5, false},
    NearestCase{"IslandIsNotWalkableArea", TestRoom::kIslandCenter, 1.0f, 1, false},
    NearestCase{"IslandWithItsAreaBit", TestRoom::kIslandCenter, 1.0f, 2, true},
    NearestCase{"IslandWithAllAreas", TestRoom::kIslandCenter, 1.0f, -1, true},
    NearestCase{"ExtremelyFarAway", {1e30f, 0.0f, -3}, 5.0f, -1, false},
    NearestCase{"NaNPoint", {kNaN, 0.0f, 0}, 5.0f, -1, false},
    NearestCase{"NaNRadius", {-3, 0.0f, -3}, kNaN, -1, false},
};

INSTANTIATE_TEST_SUITE_P(Room, NavNearestPointTest, ::testing::ValuesIn(kNearestCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Probes a grid over each obstacle's footprint, on top and at floor level. Factors up to 0.45 stay
// inside the footprint, whose edge is at 0.5 of the size, and the 0.3 m radius must not reach the
// floor outside.
TEST_F(NavMeshTest, NothingWalkableInsideOrOnTopOfObstacles) {
  struct Box {
    Vec3 center, size;
  };
  for (Box box : {Box{TestRoom::kBoxCenter, TestRoom::kBoxSize},
                  Box{TestRoom::kTableCenter, TestRoom::kTableSize}}) {
    float top = box.center.y + box.size.y * 0.5f;
    for (float fx = -0.45f; fx <= 0.45f; fx += 0.15f) {
      for (float fz = -0.45f; fz <= 0.45f; fz += 0.15f) {
        Vec3 p = box.center + Vec3(fx * box.size.x, 0.0f, fz * box.size.z);
        EXPECT_FALSE(_mesh->FindNearestPoint({p.x, top + 0.05f, p.z}, 0.3f).has_value())
            << "island on top at " << p.x << ", " << p.z;
        EXPECT_FALSE(_mesh->FindNearestPoint({p.x, 0.05f, p.z}, 0.3f).has_value())
            << "floor inside at " << p.x << ", " << p.z;
      }
    }
    // From the top, the nearest walkable point is down on the floor, clear of the box.
    auto below = _mesh->FindNearestPoint({box.center.x, top, box.center.z}, 5.0f);
    ASSERT_TRUE(below.has_value());
    EXPECT_NEAR(below->y, 0.0f, 0.15f);
    EXPECT_GT(FootprintDistance(*below, box.center, box.size), 0.25f);
  }
}

// Corners can be clear while the line between two of them cuts through the box, so the segments
// are sampled in steps of 0.02 of their length. The direct distance is about 6.08 m, and the path
// must exceed it by half a metre.
TEST_F(NavMeshTest, PathAroundTheBoxIsCompleteAndKeepsClear) {
  Vec3 from(-3.0f, 0.0f, 0.5f), to(3.0f, 0.0f, -0.5f);
  NavPath path = _mesh->CalculatePath(from, to, 1);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the box";
  EXPECT_LT(glm::distance(path.corners.front(), from), 0.05f);
  EXPECT_LT(glm::distance(path.corners.back(), to), 0.05f);
  EXPECT_GT(path.Length(), glm::distance(from, to) + 0.5f);
  for (size_t i = 1; i < path.corners.size(); ++i) {
    for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
      Vec3 p = glm::mix(path.corners[i - 1], path.corners[i], t);
      EXPECT_GT(FootprintDistance(p, TestRoom::kBoxCenter, TestRoom::kBoxSize), 0.25f)
          << "segment " << i << " passes the box at " << p.x << ", " << p.z;
    }
  }
}

// The mask of -1 admits the island's area, so the gap in the floor is what stops the path, not the
// mask. A partial path still has corners.
TEST_F(NavMeshTest, PathToAnUnreachableIslandIsPartial) {
  NavPath path = _mesh->CalculatePath({-3, 0, -3}, TestRoom::kIslandCenter, -1);
  EXPECT_EQ(path.status, NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_LT(path.corners.back().x, 5.0f) << "ends in the room, not on the island";
}

// In turn: a start 30 m above the floor, a goal just as high, a mask that admits no area, a NaN
// start and a goal absurdly far away. An invalid path must carry no corners that a caller could
// follow.
TEST_F(NavMeshTest, PathWithoutAStartOrGoalIsInvalid) {
  EXPECT_EQ(_mesh->CalculatePath({-3, 30, -3}, {3, 0, 3}).status, NavPathStatus::Invalid);
  EXPECT_EQ(_mesh->CalculatePath({-3, 0, -3}, {3, 30, 3}).status, NavPathStatus::Invalid);
  EXPECT_EQ(_mesh->CalculatePath({-3, 0, -3}, {3, 0, 3}, 0).status, NavPathStatus::Invalid);
  EXPECT_EQ(_mesh->CalculatePath({kNaN, 0, -3}, {3, 0, 3}).status, NavPathStatus::Invalid);
  EXPECT_EQ(_mesh->CalculatePath({-3, 0, -3}, {3, 0, -1e30f}).status, NavPathStatus::Invalid);
  EXPECT_TRUE(_mesh->CalculatePath({kNaN, 0, -3}, {3, 0, 3}).corners.empty());
}

TEST_F(NavMeshTest, RaycastStopsAtTheBoxAndPassesOpenFloor) {
  // The ray runs along +x into the box's side, so the normal points back along -x. An open ray, as
  // below, reports its full length, 6 m from x = -3 to 3.
  NavRaycastHit blocked = _mesh->Raycast({-3, 0, 0}, {3, 0, 0});
  EXPECT_TRUE(blocked.hit);
  EXPECT_LT(blocked.position.x, -1.0f);
  EXPECT_GT(blocked.position.x, -2.0f);
  EXPECT_NEAR(blocked.normal.x, -1.0f, 0.1f);

  NavRaycastHit open = _mesh->Raycast({-3, 0, -4}, {3, 0, -4});
  EXPECT_FALSE(open.hit);
  EXPECT_NEAR(open.distance, 6.0f, 0.05f);
}

// Bad input: each case must fail (or warn) with a message naming the problem, never crash.
struct BadInputCase {
  const char* name;
  void (*change)(NavBuildInput&);
  bool bakes;
  const char* message;  // in an error when it does not bake, in a warning when it does

  friend void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }
};

class NavBakeBadInputTest : public ::testing::TestWithParam<BadInputCase> {};

// The message is sought at one level: warnings when the bake should succeed, errors when it must
// return null. A problem logged at the other level fails the case.
TEST_P(NavBakeBadInputTest, ReportsTheProblem) {
  const auto& c = GetParam();
  NavBuildInput input = TestRoom::Input();
  c.change(input);
  CapturedLog captured;
  auto mesh = NavMeshBaker::Bake(input, captured.log);
  EXPECT_EQ(mesh != nullptr, c.bakes);
  EXPECT_THAT(captured.Text(c.bakes ? LogLevel::Warning : LogLevel::Error), HasSubstr(c.message));
}

// Messages name a bad entry by its list and index. A zero-size obstacle is skipped with a warning
// and the bake goes on, while zero-size floors fail as if there were no floor at all.
const BadInputCase kBadInputs[] = {
    BadInputCase{"NoFloor", [](NavBuildInput& in) { in.floorBoxes.clear(); }, false, "no floor"},
    BadInputCase{"OnlyZeroSizeFloors",
                 [](NavBuildInput& in) {
                   for (auto& box : in.floorBoxes) box.size = Vec3(0.0f);
                 },
                 false, "no floor"},
    BadInputCase{"NaNFloor", [](NavBuildInput& in) { in.floorBoxes[1].center.y = kNaN; }, false,
                 "floorBoxes[1]"},
    BadInputCase{"NaNObstacle", [](NavBuildInput& in) { in.obstacles[0].size.x = kNaN; }, false,
                 "obstacles[0]"},
    BadInputCase{"InfiniteYaw",
                 [](NavBuildInput& in) {
                   in.obstacles[1].yawDegrees = std::numeric_limits<float>::infinity();
                 },
                 false, "obstacles[1]"},
    BadInputCase{"ZeroSizeObstacleIsSkipped",
                 [](NavBuildInput& in) { in.obstacles[0].size = Vec3(0.0f); }, true,
                 "obstacles[0] has zero size"},
    BadInputCase{"AreaOutOfRange", [](NavBuildInput& in) { in.floorBoxes[0].area = 16; }, false,
                 "area 16"},
    BadInputCase{"MeshIndexOutOfRange",
                 [](NavBuildInput& in) {
                   // Three vertices allow the indices 0 to 2, so the 3 at position 2 points past
                   // the end.
                   in.floorMeshes.push_back({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}});
                 },
                 false, "floorMeshes[0] index 2 is 3"},
    BadInputCase{"MeshNaNVertex",
                 [](NavBuildInput& in) {
                   in.floorMeshes.push_back({{{0, 0, 0}, {1, kNaN, 0}, {0, 0, 1}}, {0, 1, 2}});
                 },
                 false, "floorMeshes[0] vertex 1"},
    BadInputCase{"ZeroCellSize", [](NavBuildInput& in) { in.cellSize = 0.0f; }, false, "cellSize"},
    BadInputCase{"NaNRadius", [](NavBuildInput& in) { in.agentRadius = kNaN; }, false,
                 "agentRadius"},
    BadInputCase{"HugeFloor",
                 [](NavBuildInput& in) {
                   in.floorBoxes[0].size = {5000, 1, 5000};
                 },
                 false, "raise cellSize"},
    BadInputCase{"ObstaclesCoverEverything",
                 [](NavBuildInput& in) {
                   // The obstacle spans -6 to 6 in x and z and 0 to 2 in y, which covers the room.
                   // The last floor box is dropped first, or something walkable would remain
                   // outside.
                   in.floorBoxes.pop_back();
                   in.obstacles.push_back({{0, 1, 0}, {12, 2, 12}});
                 },
                 false, "nothing walkable"},
};

INSTANTIATE_TEST_SUITE_P(Degenerate, NavBakeBadInputTest, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// By the right-hand rule the first quad's triangles face down and the second's face up, yet both
// must bake as floor. The third mesh rises 4 m over 0.1 m of z, a slope of nearly 89 degrees.
TEST(NavBakeTest, FloorTrianglesCountEitherWindingAndSkipSteepOnes) {
  NavBuildInput input;
  input.agentRadius = 0.2f;
  // Two flat quads wound opposite ways, and a wall-like one that is not walkable.
  input.floorMeshes.push_back({{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, {0, 1, 2, 0, 2, 3}});
  input.floorMeshes.push_back({{{5, 0, 0}, {9, 0, 0}, {9, 0, 4}, {5, 0, 4}}, {0, 2, 1, 0, 3, 2}});
  input.floorMeshes.push_back({{{0, 0, 6}, {4, 0, 6}, {4, 4, 6.1f}}, {0, 1, 2}});
  CapturedLog captured;
  auto mesh = NavMeshBaker::Bake(input, captured.log);
  ASSERT_NE(mesh, nullptr) << captured.Text(LogLevel::Error);
  EXPECT_TRUE(mesh->FindNearestPoint({2, 0, 2}, 0.1f).has_value());
  EXPECT_TRUE(mesh->FindNearestPoint({7, 0, 2}, 0.1f).has_value());
  // At y = 2 the steep triangle lies at z = 6.05, just 0.05 m from this point, so a mesh on it
  // would be found.
  EXPECT_FALSE(mesh->FindNearestPoint({3, 2, 6}, 0.5f).has_value());
}

// b is reset to a before the next change, so the differences are tested one at a time. Even a move
// of 1 cm has to alter the hash, or a cache of the old geometry would pass as current.
TEST(NavBakeTest, HashFollowsGeometryAndSettings) {
  NavBuildInput a = TestRoom::Input(), b = TestRoom::Input();
  EXPECT_EQ(a.Hash(), b.Hash());
  b.obstacles[0].center.x += 0.01f;
  EXPECT_NE(a.Hash(), b.Hash());
  b = a;
  b.agentRadius = 0.5f;
  EXPECT_NE(a.Hash(), b.Hash());
  b = a;
  b.floorBoxes[1].area = 0;
  EXPECT_NE(a.Hash(), b.Hash());
}

// The tests hand this number to both SaveCache and LoadCache, so it need not equal the hash of the
// room's input.
constexpr uint64_t kCacheHash = 0x1234abcd5678ef00ull;

// A fresh directory per test, removed afterwards.
class NavCacheTest : public NavMeshTest {
 protected:
  void SetUp() override {
    NavMeshTest::SetUp();
    _file = _dir / "room.navcache";
    CapturedLog captured;
    ASSERT_TRUE(_mesh->SaveCache(_file, kCacheHash, captured.log))
        << captured.Text(LogLevel::Error);
  }
  // Binary mode keeps newline bytes as they are on platforms that translate them, which would
  // otherwise look like corruption.
  std::string ReadBytes() const {
    std::ifstream in(_file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The stream closes on return, so a later LoadCache sees the complete file. Truncation matters
  // for the shortened cases, where old bytes would otherwise remain at the end.
  void WriteBytes(const std::string& bytes) const {
    std::ofstream out(_file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // Declared before _dir, which is a reference obtained from it.
  testing_support::TempDir _temp{"skeeter-nav"};
  const std::filesystem::path& _dir = _temp.Path();
  std::filesystem::path _file;
};

// Corners are compared exactly, as the same mesh data and query must give the same floats. A
// finished save must also leave no .tmp file behind.
TEST_F(NavCacheTest, RoundTripGivesTheSameMesh) {
  std::string why;
  auto loaded = NavMesh::LoadCache(_file, kCacheHash, why);
  ASSERT_NE(loaded, nullptr) << why;
  EXPECT_EQ(loaded->PolyCount(), _mesh->PolyCount());
  EXPECT_FLOAT_EQ(loaded->AgentShape().radius, _mesh->AgentShape().radius);
  NavPath original = _mesh->CalculatePath({-3, 0, 0.5f}, {3, 0, -0.5f});
  NavPath reloaded = loaded->CalculatePath({-3, 0, 0.5f}, {3, 0, -0.5f});
  EXPECT_EQ(reloaded.status, NavPathStatus::Complete);
  EXPECT_EQ(reloaded.corners, original.corners);
  EXPECT_FALSE(std::filesystem::exists(_dir / "room.navcache.tmp"));
}

struct CorruptionCase {
  const char* name;
  void (*corrupt)(std::string&);
  uint64_t hash;
  const char* reason;

  friend void PrintTo(const CorruptionCase& c, std::ostream* os) { *os << c.name; }
};

class NavCacheRejectTest : public NavCacheTest,
                           public ::testing::WithParamInterface<CorruptionCase> {};

// Alters the file that SetUp saved. A bare null is not enough: the text in why must give the
// specific reason and name the file.
TEST_P(NavCacheRejectTest, RejectsWithAReason) {
  const auto& c = GetParam();
  std::string bytes = ReadBytes();
  c.corrupt(bytes);
  WriteBytes(bytes);
  std::string why;
  EXPECT_EQ(NavMesh::LoadCache(_file, c.hash, why), nullptr);
  EXPECT_THAT(why, HasSubstr(c.reason));
  EXPECT_THAT(why, HasSubstr("room.navcache"));
}

// StaleHash leaves the bytes alone and asks for a different hash. Byte 0 belongs to the magic and
// byte 4 to the version, so 99 must show up in the message. XOR with a non-zero value changes the
// byte whatever it was, and the middle of the file lies in the data under the checksum. Twelve
// bytes are fewer than the header needs.
const CorruptionCase kCorruptions[] = {
    CorruptionCase{"StaleHash", [](std::string&) {}, kCacheHash + 1, "stale"},
    CorruptionCase{"BadMagic", [](std::string& b) { b[0] = 'X'; }, kCacheHash, "magic"},
    CorruptionCase{"OtherVersion", [](std::string& b) { b[4] = 99; }, kCacheHash, "version 99"},
    CorruptionCase{"FlippedDataByte", [](std::string& b) { b[b.size() / 2] ^= 0x5a; }, kCacheHash,
                   "checksum"},
    CorruptionCase{"Truncated", [](std::string& b) { b.resize(b.size() - 10); }, kCacheHash,
                   "damaged"},
    CorruptionCase{"HeaderOnlyHalf", [](std::string& b) { b.resize(12); }, kCacheHash, "too short"},
    CorruptionCase{"Empty", [](std::string& b) { b.clear(); }, kCacheHash, "too short"},
};

INSTANTIATE_TEST_SUITE_P(Cache, NavCacheRejectTest, ::testing::ValuesIn(kCorruptions),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that does not exist must give null and a reason too, so the caller can bake instead.
TEST_F(NavCacheTest, MissingFileIsRejected) {
  std::string why;
  EXPECT_EQ(NavMesh::LoadCache(_dir / "none.navcache", kCacheHash, why), nullptr);
  EXPECT_THAT(why, HasSubstr("cannot be read"));
}

}  // namespace
}  // namespace engine
