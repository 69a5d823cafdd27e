/*
 * Loads house descriptions from JSON and checks both the accepted and the rejected ones. The
 * benchmark house is read, compared with known values and baked into a navigation mesh that must
 * link its corner rooms. Broken descriptions are written to temporary files, and the loader must
 * return nothing and log the file name with the JSON path of the fault. The tests read those
 * messages back through a log that does not echo to stderr.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "bench/house/BoxHouse.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBaker.h"
#include "support/LogCapture.h"

namespace bench {
namespace {

using engine::LogLevel;
using engine::NavMeshBaker;
using engine::NavPath;
using engine::NavPathStatus;

// A quiet log and what it recorded.
struct QuietLog {
  QuietLog() { log.SetEchoToStderr(false); }
  // Must be declared before the capture, which is constructed from it; members are built in
  // declaration order.
  engine::Log log;
  testing_support::LogCapture lines{log};
};

TEST(BoxHouseTest, LoadsTheBenchmarkHouseAndItsRoomsConnect) {
  QuietLog captured;
  auto house = LoadBoxHouse(House60File(), captured.log);
  // The assertion ends the test here on failure, so the dereferences below have a value to work
  // on.
  ASSERT_TRUE(house.has_value()) << captured.lines.Count(LogLevel::Error) << " errors";
  EXPECT_EQ(house->floor.size, Vec3(30, 1, 30));
  EXPECT_EQ(house->obstacles.size(), 60u);
  EXPECT_EQ(house->obstacles[0].kind, "wall");
  EXPECT_FLOAT_EQ(house->agentRadius, 0.4f);
  ASSERT_EQ(house->humans.size(), 100u);
  EXPECT_EQ(house->humans[0].spots.size(), 4u);
  EXPECT_EQ(house->humans[0].spots[0], Vec3(4.2f, 0, -6.75f));
  // x = 10 sin(wt) peaks a quarter period in.
  EXPECT_NEAR(house->target.PositionAt(15.0f).x, 10.0f, 1e-4f);
  // Frame 0 already lies 1/3600 of a period past the start: the sine's argument is about 0.0052,
  // which lifts y about 0.001 above 1.5. The tolerance is tight enough to tell this from time
  // zero.
  EXPECT_NEAR(house->target.PositionAtFrame(0).y, 1.5f + 0.2f * std::sin(3 * 6.2831853f / 3600),
              1e-5f);

  auto mesh = NavMeshBaker::Bake(house->ToNavBuildInput(), captured.log);
  ASSERT_NE(mesh, nullptr);
  // Opposite corner rooms are reachable only through two doors.
  NavPath path = mesh->CalculatePath({-12, 0, -12}, {12, 0, 12}, 1);
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // The straight line measures about 33.9 m, so a path that detours through doors has to be
  // longer.
  EXPECT_GT(path.Length(), glm::distance(Vec3(-12, 0, -12), Vec3(12, 0, 12)));
}

struct BadHouseCase {
  const char* name;
  const char* json;
  const char* message;

  // Lets GoogleTest show a failing parameter by its name instead of its raw bytes.
  friend void PrintTo(const BadHouseCase& c, std::ostream* os) { *os << c.name; }
};

class BoxHouseBadFileTest : public ::testing::TestWithParam<BadHouseCase> {};

TEST_P(BoxHouseBadFileTest, NamesTheFileAndThePlace) {
  const auto& c = GetParam();
  // The case name keeps the parameters apart, and the process id keeps test processes running at
  // the same time from sharing a file.
  auto file = std::filesystem::temp_directory_path() /
              (std::string("skeeter-house-") + c.name + "-" + std::to_string(getpid()) + ".json");
  {
    // The inner block closes the stream, so the text is flushed to disk before the loader opens
    // the file.
    std::ofstream out(file);
    out << c.json;
  }
  QuietLog captured;
  EXPECT_FALSE(LoadBoxHouse(file, captured.log).has_value());
  std::filesystem::remove(file);
  EXPECT_TRUE(captured.lines.Contains(file.filename().string()));
  EXPECT_TRUE(captured.lines.Contains(c.message)) << c.message;
}

// Array positions in the expected paths count from zero: "/obstacles/1/center/1" is the "up" in
// the second obstacle.
INSTANTIATE_TEST_SUITE_P(
    Files, BoxHouseBadFileTest,
    ::testing::Values(
        BadHouseCase{"NotJson", "{ floor: ", "not valid JSON"},
        BadHouseCase{"MissingFloor", R"({"agent_radius": 0.4})", "/floor: expected a value"},
        BadHouseCase{"ShortSize",
                     R"({"floor": {"center": [0, 0, 0], "size": [30, 1]}, "agent_radius": 0.4})",
                     "/floor/size: expected an array of three numbers"},
        BadHouseCase{"TextInObstacle",
                     R"({"floor": {"center": [0, 0, 0], "size": [30, 1, 30]}, "agent_radius": 0.4,
                        "obstacles": [{"center": [0, 1, 0], "size": [1, 1, 1]},
                                      {"center": [0, "up", 0], "size": [1, 1, 1]}]})",
                     "/obstacles/1/center/1: expected a finite number"},
        BadHouseCase{"HumanWithoutSpots",
                     R"({"floor": {"center": [0, 0, 0], "size": [30, 1, 30]},
                        "agent_radius": 0.4, "obstacles": [],
                        "target": {"period_s": 60, "ax": 10, "az": 7, "y0": 1.5, "ay": 0.2,
                                   "radius": 0.1},
                        "humans": [{"spots": []}]})",
                     "/humans/0/spots: expected at least one spot"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxHouseTest, MissingFileIsAnError) {
  QuietLog captured;
  EXPECT_FALSE(LoadBoxHouse("/nonexistent/house.json", captured.log).has_value());
  EXPECT_TRUE(captured.lines.Contains("/nonexistent/house.json"));
}

}  // namespace
}  // namespace bench
