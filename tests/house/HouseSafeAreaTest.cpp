#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "house/HouseWorld.h"

namespace {

using engine::Vec3;

class HouseSafeAreas : public HouseWorld {
 protected:
  // Points spread through a box collider's volume, corners included.
  static std::vector<Vec3> Samples(const engine::BoxCollider& box) {
    const engine::Transform& t = box.GetTransform();
    std::vector<Vec3> out;
    for (int i = 0; i <= 3; ++i) {
      for (int j = 0; j <= 2; ++j) {
        for (int k = 0; k <= 3; ++k) {
          Vec3 f{i / 3.0f - 0.5f, j / 2.0f - 0.5f, k / 3.0f - 0.5f};
          out.push_back(t.TransformPoint(box.center + f * box.size));
        }
      }
    }
    return out;
  }

  // A human standing on the mesh can strike at q: q lies within its reach from the feet and
  // one of the eyes sees it (nothing solid between).
  std::optional<Vec3> StandingPlaceReaching(Vec3 q) {
    const float step = 0.1f;
    for (float x = q.x - kReach; x <= q.x + kReach; x += step) {
      for (float z = q.z - kReach; z <= q.z + kReach; z += step) {
        Vec3 feet{x, 0, z};
        if (glm::distance(feet, q) > kReach || !OnMesh(feet)) continue;
        for (float eye : kEyeHeights) {
          Vec3 from = feet + Vec3{0, eye, 0};
          Vec3 to = q - from;
          float d = glm::length(to);
          if (!engine::Physics::Raycast(world, from, to / d, d, engine::kAllLayers, false)) {
            return feet;
          }
        }
      }
    }
    return std::nullopt;
  }
};

TEST_F(HouseSafeAreas, EverySafeVolumeIsOutOfAStandingHumansReach) {
  auto areas = world.FindObjectsWithTag("SafeArea");
  ASSERT_GE(areas.size(), 9u);
  for (engine::GameObject* area : areas) {
    SCOPED_TRACE(area->Name());
    engine::Transform* inside = area->GetTransform().Find("Inside");
    ASSERT_NE(inside, nullptr);
    auto* box = inside->GetGameObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    for (Vec3 q : Samples(*box)) {
      auto feet = StandingPlaceReaching(q);
      EXPECT_FALSE(feet) << "(" << q.x << ", " << q.y << ", " << q.z << ") is struck from ("
                         << feet->x << ", " << feet->z << ")";
      if (feet) break;  // one place is enough to show
    }
  }
}

// The check above catches a volume that pokes out: the same box moved out from under the bed
// is within reach.
TEST_F(HouseSafeAreas, AVolumeBesideTheBedIsWithinReach) {
  EXPECT_TRUE(StandingPlaceReaching({-5.0f, 0.15f, 3.9f}));
  EXPECT_FALSE(StandingPlaceReaching({-4.2f, 0.15f, 4.3f}));
}

TEST_F(HouseSafeAreas, EveryWayOutIsAStripBesideTheSafeVolume) {
  for (engine::GameObject* area : world.FindObjectsWithTag("SafeArea")) {
    SCOPED_TRACE(area->Name());
    auto* inside =
        area->GetTransform().Find("Inside")->GetGameObject().GetComponent<engine::BoxCollider>();
    int exits = 0;
    for (engine::Transform* child : area->GetTransform().Children()) {
      if (child->GetGameObject().Name().rfind("Exit_", 0) != 0) continue;
      ++exits;
      auto* strip = child->GetGameObject().GetComponent<engine::BoxCollider>();
      ASSERT_NE(strip, nullptr);
      EXPECT_TRUE(strip->isTrigger);
      // Touching the safe volume, not overlapping it.
      Vec3 gap = glm::abs(child->Position() - inside->GetTransform().Position()) -
                 (strip->size + inside->size) * 0.5f;
      EXPECT_NEAR(std::max({gap.x, gap.y, gap.z}), 0.0f, 1e-3f);
    }
    EXPECT_GE(exits, 1);
  }
}

}  // namespace
