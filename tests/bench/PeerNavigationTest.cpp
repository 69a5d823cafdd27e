#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "bench/house/BoxHouse.h"
#include "bench/house/PeerNavigation.h"
#include "support/LogCapture.h"

namespace bench {
namespace {

using engine::LogLevel;
using engine::NavPolygonSoup;

using Captured = testing_support::CapturedLog;

// Three unit squares in an L: A at the origin, B east of it, C north of B.
NavPolygonSoup LShape() {
  NavPolygonSoup soup;
  soup.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1},
                   {1, 0, 1}, {2, 0, 1}, {1, 0, 2}, {2, 0, 2}};
  soup.polygons = {{0, 1, 4, 3}, {1, 2, 5, 4}, {4, 5, 7, 6}};
  return soup;
}

void ExpectPath(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4f) << "corner " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-4f) << "corner " << i;
  }
}

TEST(PeerNavigationTest, KeepsEdgeCrossingsAndBendsRoundCorners) {
  Captured q;
  auto nav = PeerNavigation::Build(LShape(), q.log);
  ASSERT_TRUE(nav.has_value());
  // Straight through one shared edge: the crossing point stays in the path.
  ExpectPath(nav->Path({0.5f, 0, 0.5f}, {1.5f, 0, 0.5f}),
             {{0.5f, 0, 0.5f}, {1, 0, 0.5f}, {1.5f, 0, 0.5f}});
  // Round the inside corner of the L.
  ExpectPath(nav->Path({0.5f, 0, 0.5f}, {1.5f, 0, 1.5f}),
             {{0.5f, 0, 0.5f}, {1, 0, 1}, {1.5f, 0, 1.5f}});
  // Within one polygon, and from a point off the mesh (moved onto its edge).
  ExpectPath(nav->Path({0.2f, 0, 0.2f}, {0.8f, 0, 0.7f}), {{0.2f, 0, 0.2f}, {0.8f, 0, 0.7f}});
  ExpectPath(nav->Path({-1, 0, 0.5f}, {0.5f, 0, 0.5f}), {{0, 0, 0.5f}, {0.5f, 0, 0.5f}});
}

TEST(PeerNavigationTest, NoRouteBetweenUnlinkedPolygons) {
  Captured q;
  NavPolygonSoup soup = LShape();
  soup.vertices.push_back({5, 0, 5});
  soup.vertices.push_back({6, 0, 5});
  soup.vertices.push_back({6, 0, 6});
  soup.polygons.push_back({8, 9, 10});
  auto nav = PeerNavigation::Build(soup, q.log);
  ASSERT_TRUE(nav.has_value());
  EXPECT_TRUE(nav->Path({0.5f, 0, 0.5f}, {5.8f, 0, 5.5f}).empty());
}

TEST(PeerNavigationTest, BadPolygonsAreNamed) {
  struct Case {
    std::vector<int> polygon;
    const char* message;
  };
  for (const Case& c : {Case{{0, 1, 99}, "vertex 99"}, Case{{0, 1}, "has 2 corners"}}) {
    Captured q;
    NavPolygonSoup soup = LShape();
    soup.polygons.push_back(c.polygon);
    EXPECT_FALSE(PeerNavigation::Build(soup, q.log).has_value());
    EXPECT_THAT(q.Text(LogLevel::Error), testing::HasSubstr("walkable polygon 3"));
    EXPECT_THAT(q.Text(LogLevel::Error), testing::HasSubstr(c.message));
  }
}

// The navigation over the peer's walkable polygons of the benchmark house.
std::optional<PeerNavigation> HouseNavigation(Captured& q) {
  auto soup = LoadHouseNavPolygons(House60NavPolygonsFile(), q.log);
  if (!soup) return std::nullopt;
  return PeerNavigation::Build(*soup, q.log);
}

// The peer engine's own route for the benchmark's first human: it bends at (0.4, -5.5),
// (-1.8, -1.25) and (-5.5, 0.4) and keeps every edge crossing on the way (13 points).
TEST(PeerNavigationTest, WalksThePeersRouteInTheBenchmarkHouse) {
  Captured q;
  std::optional<PeerNavigation> nav = HouseNavigation(q);
  ASSERT_TRUE(nav.has_value());
  std::vector<Vec3> path = nav->Path({4.2f, 0, -6.75f}, {-8.45f, 0, 3.2f});
  ExpectPath(path, {{4.2f, 0, -6.75f},
                    {0.4f, 0, -5.5f},
                    {-0.1176f, 0, -4.5f},
                    {-0.92f, 0, -2.95f},
                    {-1.8f, 0, -1.25f},
                    {-3.7061f, 0, -0.4f},
                    {-4.1545f, 0, -0.2f},
                    {-4.9394f, 0, 0.15f},
                    {-5.3879f, 0, 0.35f},
                    {-5.5f, 0, 0.4f},
                    {-5.5314f, 0, 0.45f},
                    {-6.6f, 0, 2.15f},
                    {-8.449f, 0, 3.2002f}});
}

// One recorded call of the peer's path search: where from, where to, what it returned.
struct PeerRoute {
  Vec3 from, to;
  std::vector<Vec3> corners;
};

std::vector<PeerRoute> LoadPeerRoutes() {
  std::ifstream in(House60NavPolygonsFile().parent_path() / "peer-routes-100.txt");
  std::vector<PeerRoute> routes;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("ROUTE ", 0) != 0) continue;
    std::istringstream words(line.substr(6));
    PeerRoute r;
    std::string arrow, colon;
    words >> r.from.x >> r.from.y >> r.from.z >> arrow >> r.to.x >> r.to.y >> r.to.z >> colon;
    for (Vec3 c; words >> c.x >> c.y >> c.z;) r.corners.push_back(c);
    routes.push_back(std::move(r));
  }
  return routes;
}

// Every search of the peer's 100-human run, replayed in order on one navigation, returns the
// peer's route: its searches leave entry points behind that steer the later ones, and a
// search that started afresh each time took other corridors on some of these.
TEST(PeerNavigationTest, ReturnsThePeersRoutesCallAfterCall) {
  Captured q;
  std::optional<PeerNavigation> nav = HouseNavigation(q);
  ASSERT_TRUE(nav.has_value());
  std::vector<PeerRoute> routes = LoadPeerRoutes();
  ASSERT_GT(routes.size(), 150u);
  for (size_t i = 0; i < routes.size(); ++i) {
    SCOPED_TRACE("search " + std::to_string(i));
    std::vector<Vec3> got = nav->Path(routes[i].from, routes[i].to);
    ASSERT_EQ(got.size(), routes[i].corners.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].x, routes[i].corners[k].x, 1e-3f) << "corner " << k;
      EXPECT_NEAR(got[k].z, routes[i].corners[k].z, 1e-3f) << "corner " << k;
    }
  }
}

}  // namespace
}  // namespace bench
