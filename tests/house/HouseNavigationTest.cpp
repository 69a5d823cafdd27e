/*
 * Checks that the house's navigation mesh agrees with its layout: open doorways let paths through
 * and closed doors stop them, task spots can be reached from the hall, and anchors lie on the
 * floor mesh or in clear air. The scene and the lookups come from HouseWorld, and paths are judged
 * by their status, their length and how near they pass to a door. The door test changes the scene,
 * so it rebuilds the mesh before each new query.
 */
#include <glm/gtx/norm.hpp>

#include "engine/physics/Physics.h"
#include "house/HouseWorld.h"

namespace {

using engine::Vec3;

constexpr int kAll = engine::NavigationSystem::AllAreas;

// Distance from p to the segment a-b across the floor.
float FlatDistance(Vec3 p, Vec3 a, Vec3 b) {
  // Height is dropped: x and z become the two coordinates of a flat point.
  glm::vec2 q{p.x, p.z}, u{a.x, a.z}, v{b.x, b.z};
  glm::vec2 d = v - u;
  float len2 = glm::dot(d, d);
  // t is the place of the nearest point along a-b, held between 0 and 1 so that it stays on the
  // segment. With a (0, 0), b (4, 0) and p (5, 1), t is 20 / 16 = 1.25, clamped to 1, and the
  // distance is measured to b, about 1.41. When a and b coincide, t is 0, which avoids dividing by
  // zero.
  float t = len2 > 0 ? glm::clamp(glm::dot(q - u, d) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(q - (u + t * d));
}

// The closest the path comes to p on the floor. A path with fewer than two corners has no segment
// and gives 1e9, which reads as far away.
float PathDistanceTo(const engine::NavPath& path, Vec3 p) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
    best = std::min(best, FlatDistance(p, path.corners[i], path.corners[i + 1]));
  }
  return best;
}

class HouseNavigation : public HouseWorld {
 protected:
  // Two floor points 0.9 m either side of a doorway, across its wall.
  std::pair<Vec3, Vec3> Across(engine::GameObject& door) {
    // The door's forward axis points through its wall, so the two points end up on opposite sides,
    // 1.8 m apart.
    engine::Transform& t = door.GetTransform();
    Vec3 normal = t.Forward();
    return {t.Position() - 0.9f * normal, t.Position() + 0.9f * normal};
  }
};

TEST_F(HouseNavigation, EveryDoorwayLetsAPathThroughAndItsClosedDoorBlocksIt) {
  auto doors = ChildrenOf("Doors");
  // A fixed count keeps the loops below from passing on an empty or shortened list.
  ASSERT_EQ(doors.size(), 6u);
  for (engine::GameObject* door : doors) {
    SCOPED_TRACE(door->Name());
    auto [a, b] = Across(*door);
    ASSERT_TRUE(OnMesh(a)) << a.x << ", " << a.z;
    ASSERT_TRUE(OnMesh(b)) << b.x << ", " << b.z;
    engine::NavPath open = Nav().CalculatePath(a, b, kAll);
    EXPECT_EQ(open.status, engine::NavPathStatus::Complete);
    // The straight line is 1.8 m, so this allows 0.7 m for bending around the frame but no detour
    // through another room.
    EXPECT_LT(open.Length(), 2.5f) << "the way through the doorway is direct";
    EXPECT_LT(PathDistanceTo(open, door->GetTransform().Position()), 0.3f);
  }
  // One door closed at a time: no path goes through its doorway any more (the rooms may
  // still join by another door).
  for (engine::GameObject* door : doors) {
    SCOPED_TRACE(door->Name());
    engine::Transform& hinge = *door->GetTransform().Find("Hinge");
    engine::Quat open = hinge.LocalRotation();
    // Zero angles close the door. Paths are found on the built mesh, so turning the hinge has no
    // effect on them until the rebuild.
    hinge.SetLocalEulerAngles({0, 0, 0});
    ASSERT_TRUE(Surface()->BuildNavMesh());
    auto [a, b] = Across(*door);
    engine::NavPath closed = Nav().CalculatePath(a, b, kAll);
    // Finding no complete path also means the doorway is blocked. Only a complete one has to prove
    // that it goes round another way.
    if (closed.status == engine::NavPathStatus::Complete) {
      EXPECT_GT(PathDistanceTo(closed, door->GetTransform().Position()), 0.5f);
      EXPECT_GT(closed.Length(), 3.0f);
    }
    // Opened again so that the next rebuild has just one door closed.
    hinge.SetLocalRotation(open);
  }
}

// These names become part of the lookup path, so they must match the scene's objects letter for
// letter.
constexpr const char* kTasks[] = {
    "Sleeping",        "ReadingNewspaper",     "ReadingBook", "LookingInWardrobe", "Cooking",
    "SittingOnToilet", "TakingShowerStanding", "Cleaning",    "ShowerInJacquize",  "SleepingOnSide",
    "EatingSoup"};

TEST_F(HouseNavigation, EveryTaskHasASpotWhoseEndPositionIsOnTheMeshAndReachable) {
  // Every path below starts here, so this point is checked first; off the mesh, it would make each
  // spot look unreachable.
  Vec3 hall = Object("Anchors/Waypoints/Waypoint_Hall0").GetTransform().Position();
  ASSERT_TRUE(OnMesh(hall));
  std::vector<std::string> names(std::begin(kTasks), std::end(kTasks));
  for (engine::GameObject* spot : ChildrenOf("Anchors/TaskSpots")) {
    EXPECT_EQ(spot->Tag(), "TaskSpot");
    if (std::find(names.begin(), names.end(), spot->Name()) == names.end()) {
      names.push_back(spot->Name());  // extra spots (a second bed) follow the same rules
    }
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    engine::GameObject& spot = Object("Anchors/TaskSpots/" + name);
    engine::Transform* end = spot.GetTransform().Find("EndPos");
    ASSERT_NE(end, nullptr);
    for (Vec3 p : {spot.GetTransform().Position(), end->Position()}) {
      EXPECT_TRUE(OnMesh(p)) << p.x << ", " << p.y << ", " << p.z;
      engine::NavPath path = Nav().CalculatePath(hall, p, kAll);
      EXPECT_EQ(path.status, engine::NavPathStatus::Complete);
      if (!path.corners.empty()) {
        // The path must also end within 0.1 m of the point it was asked for.
        EXPECT_LT(glm::distance(path.corners.back(), p), 0.1f);
      }
    }
    // The human faces the work within reach: the end position is next to the spot.
    EXPECT_LT(glm::distance(spot.GetTransform().Position(), end->Position()), 0.5f);
  }
}

TEST_F(HouseNavigation, FloorAnchorsAreOnTheMeshAndAirAnchorsAreClearInsideTheHouse) {
  for (const char* group : {"Waypoints", "BloodMachinePlaces", "FanPlaces", "MosquitoSpawns",
                            "TeleportPoints", "HealZones"}) {
    auto anchors = ChildrenOf(std::string("Anchors/") + group);
    EXPECT_GE(anchors.size(), 2u) << group;
    for (engine::GameObject* a : anchors) {
      SCOPED_TRACE(a->Name());
      Vec3 p = a->GetTransform().Position();
      EXPECT_LT(std::abs(p.x), 6.9f);
      EXPECT_LT(std::abs(p.z), 4.9f);
      // The height decides the rule: an anchor at floor level must be on the mesh, a higher one
      // needs 0.15 m of free space around it and must stay below 2.45 m.
      if (p.y < 0.01f) {
        EXPECT_TRUE(OnMesh(p)) << p.x << ", " << p.z;
      } else {
        uint32_t house = world.Layers().GetMask("Ground", "Furniture", "Wall");
        EXPECT_TRUE(engine::Physics::OverlapSphere(world, p, 0.15f, house, false).empty());
        EXPECT_LT(p.y, 2.45f);
      }
    }
  }
  // For these groups only the number of places is checked, not where they are.
  for (const char* group :
       {"BloodBagPlaces", "CoilPlaces", "FrogPlaces", "PickupPlaces", "CupPlaces"}) {
    EXPECT_GE(ChildrenOf(std::string("Anchors/") + group).size(), 2u) << group;
  }
}

}  // namespace
