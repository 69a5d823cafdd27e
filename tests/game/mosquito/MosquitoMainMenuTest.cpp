/*
 * Checks how the main-menu mosquito flies to waypoints, rests near them and draws its next target.
 * Each test builds the creature through one helper, advances the world and reads the component's
 * public state. The waypoints go in before the first frame, so the component already has them when
 * it first updates.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/mosquito/MosquitoMainMenu.h"
#include "support/TestWorld.h"

namespace {

using engine::Vec3;

class MainMenuFlight : public testing_support::TestWorld, public ::testing::Test {
 protected:
  using testing_support::TestWorld::Run;
  game::MosquitoMainMenu* Mosquito(const std::vector<Vec3>& spots) {
    auto* menu = world.CreateObject("Mosquito")->AddComponent<game::MosquitoMainMenu>();
    for (Vec3 at : spots) {
      auto* spot = world.CreateObject("Spot");
      spot->GetTransform().SetPosition(at);
      menu->waypoints.push_back(&spot->GetTransform());
    }
    return menu;
  }
};

TEST_F(MainMenuFlight, WithOneWaypointItFliesThereRestsAndStays) {
  game::MosquitoMainMenu* m = Mosquito({{10, 0, 0}});
  Run(1.6);  // 5 units a second: 9 units in 1.8 s would reach the 1 unit radius
  EXPECT_TRUE(m->isMoving);
  // Now 1.9 s in: at 5 units a second that would be 9.5 units, but the flight ends once about 9
  // are covered.
  Run(0.3);
  EXPECT_FALSE(m->isMoving) << "within a unit of the waypoint it rests";
  float x = m->GetTransform().Position().x;
  EXPECT_NEAR(x, 9, 0.15f);
  Run(0.55);
  EXPECT_EQ(m->currentTarget.Get(), m->waypoints[0].Get()) << "the only waypoint is drawn again";
  EXPECT_NEAR(m->GetTransform().Position().x, x, 0.25f) << "and it stays near it";
  // It faces the way it flew.
  EXPECT_GT(m->GetTransform().Forward().x, 0.99f);
}

TEST_F(MainMenuFlight, NeverDrawsTheWaypointItIsAtAgainWhenThereAreOthers) {
  game::MosquitoMainMenu* m = Mosquito({{0, 0, 3}, {3, 0, 0}});
  // The first frame draws the first target; without it the loop would start from null.
  world.RunFrame(0.02);
  for (int visit = 0; visit < 8; ++visit) {
    engine::Transform* before = m->currentTarget.Get();
    ASSERT_NE(before, nullptr);
    // With two waypoints, a pick that must differ from the last has to alternate, so eight rounds
    // catch a draw that repeats only sometimes.
    m->PickNewTarget();
    EXPECT_NE(m->currentTarget.Get(), before);
  }
}

TEST_F(MainMenuFlight, WithoutWaypointsItStaysPut) {
  game::MosquitoMainMenu* m = Mosquito({});
  Run(1);
  EXPECT_EQ(m->currentTarget.Get(), nullptr);
  EXPECT_EQ(m->GetTransform().Position(), Vec3(0));
}

}  // namespace
