#include <gtest/gtest.h>

#include <string>

#include "bench/house/BoxHouse.h"
#include "bench/house/PeerNavigation.h"
#include "bench/house/SightWorkload.h"
#include "support/LogCapture.h"

namespace bench {
namespace {

// A whole run of the workload, walking the peer's routes, counts what the peer counted: the
// same overlap queries and path calls, and hits, rays and sightings within 1%. A fault in the
// sight tests, the walk or the route search moves these counts.
TEST(SightWorkloadTest, CountsWhatThePeerCountsAtEveryCrowdSize) {
  testing_support::CapturedLog q;
  auto house = LoadBoxHouse(House60File(), q.log);
  ASSERT_TRUE(house.has_value());
  auto soup = LoadHouseNavPolygons(House60NavPolygonsFile(), q.log);
  ASSERT_TRUE(soup.has_value());
  auto built = PeerNavigation::Build(*soup, q.log);
  ASSERT_TRUE(built.has_value());
  for (int humans : {3, 30, 100}) {
    PeerNavigation nav = *built;  // a fresh run starts with a fresh search state
    SightWorkload workload(
        *house, [&nav](engine::Vec3 from, engine::Vec3 to) { return nav.Path(from, to); }, humans,
        q.log);
    ASSERT_TRUE(workload.Ready());
    for (int frame = 0; frame < SightWorkload::kFrameCount; ++frame) {
      workload.PlaceTarget(frame);
      workload.RunHumansAndStep();
    }
    const SightCounts& c = workload.Counts();
    EXPECT_EQ(PeerCountProblem(c, humans), "")
        << humans << " humans: " << c.overlaps << " overlaps, " << c.overlapHits << " hits, "
        << c.rays << " rays, " << c.framesSeen << " frames seen, " << c.paths << " paths";
  }
}

}  // namespace
}  // namespace bench
