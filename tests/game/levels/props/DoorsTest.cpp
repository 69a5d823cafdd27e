/*
 * Checks that a level's doors open and the others stay shut. The handler looks up the current
 * level in its table, shuts all its doors at once and lets the listed ones swing open over a
 * second; the tests read the hinge angle along the way. The last test starts a real level and
 * leaves it to the level manager to call the handler.
 */
#include "PropsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/levels/LevelFixture.h"
#include "game/levels/props/DoorOpenClose.h"
#include "game/levels/props/DoorsHandler.h"

namespace {

using engine::Vec3;

// Three doorways of one leaf each, opening to 90 degrees about y; the table opens the first
// for level 0 and the second and third for level 1.
class Doors : public propstest::PropsFixture {
 protected:
  Doors() {
    handler = world.CreateObject("Doors")->AddComponent<game::DoorsHandler>();
    for (int i = 0; i < 3; ++i) {
      auto* doorway = world.CreateObject("Door_" + std::to_string(i));
      auto* hinge = world.CreateObject("Hinge", &doorway->GetTransform());
      // Starting at 45 degrees, neither open nor shut, makes the immediate closing visible.
      hinge->GetTransform().SetLocalEulerAngles({0, 45, 0});
      auto* door = doorway->AddComponent<game::DoorOpenClose>();
      // The entry holds the moving leaf, its open angles and its closed angles, in this order.
      door->DoorsToOpenClose.push_back({&hinge->GetTransform(), {0, 90, 0}, {0, 0, 0}});
      doors.push_back(door);
      handler->AllDoors.push_back(door);
    }
    handler->levelDoors.push_back({"Level 1", {doors[0]}});
    // Index 1 of the table serves CurrentLevel 1, although its label says 2. The empty slot
    // between two doors must be passed over without stopping the third door from opening.
    handler->levelDoors.push_back({"Level 2", {doors[1], nullptr, doors[2]}});
  }
  float Yaw(int door) const {
    return doors[door]->DoorsToOpenClose[0].doorObject->LocalEulerAngles().y;
  }

  game::DoorsHandler* handler = nullptr;
  std::vector<game::DoorOpenClose*> doors;
};

TEST_F(Doors, ALevelShutsEveryDoorAtOnceAndSwingsItsOwnOpenOverASecond) {
  gameManager->CurrentLevel = 1;
  handler->OpenLvlDoors();
  EXPECT_NEAR(Yaw(0), 0, 0.01f);
  EXPECT_NEAR(Yaw(1), 0, 0.01f) << "closed at once before it swings";
  // Halfway through, the bounds are wide on purpose: they prove that the door is moving without
  // fixing the curve of the swing.
  Run(0.5);
  EXPECT_GT(Yaw(1), 10);
  EXPECT_LT(Yaw(1), 80);
  Run(0.6);
  EXPECT_NEAR(Yaw(1), 90, 0.01f);
  EXPECT_NEAR(Yaw(2), 90, 0.01f);
  EXPECT_NEAR(Yaw(0), 0, 0.01f);
  // Only the two listed doors are recorded as opened; shutting the first adds nothing.
  EXPECT_EQ(Count("door", "opened"), 2);
}

TEST_F(Doors, ALevelBeyondTheTableLeavesAllDoorsClosed) {
  // Opening everything first means that the closed doors are the work of OpenLvlDoors. The table
  // has two entries, so 2 and 7 lie past its end and -1 before its start.
  handler->OpenAllDoors();
  for (int level : {2, 7, -1}) {
    SCOPED_TRACE(level);
    gameManager->CurrentLevel = level;
    handler->OpenLvlDoors();
    Run(1.1);
    for (int d = 0; d < 3; ++d) EXPECT_NEAR(Yaw(d), 0, 0.01f) << "door " << d;
  }
}

TEST_F(Doors, ANewRequestTakesOverASwingHalfWay) {
  doors[0]->OpenDoor(true);
  Run(0.5);
  doors[0]->OpenDoor(false, true);
  // 1.1 s after the first request the old swing would have reached 90 degrees if it were still
  // running.
  Run(0.6);
  EXPECT_NEAR(Yaw(0), 0, 0.01f) << "the old swing does not carry on";
}

TEST_F(Doors, EveryNewHandlerReplacesTheRegisteredOne) {
  EXPECT_EQ(game::DoorsHandler::instance.Get(), handler);
  auto* later = world.CreateObject("MoreDoors")->AddComponent<game::DoorsHandler>();
  EXPECT_EQ(game::DoorsHandler::instance.Get(), later);
}

using DoorsInALevel = leveltest::LevelFixture;

TEST_F(DoorsInALevel, TheLevelManagerOpensTheLevelsDoorsBeforeBuildingIt) {
  auto* doorway = world.CreateObject("Door");
  auto* hinge = world.CreateObject("Hinge", &doorway->GetTransform());
  auto* door = doorway->AddComponent<game::DoorOpenClose>();
  door->DoorsToOpenClose.push_back({&hinge->GetTransform(), {0, 90, 0}, {0, 0, 0}});
  auto* handler = world.CreateObject("Doors")->AddComponent<game::DoorsHandler>();
  handler->AllDoors.push_back(door);
  // Entry 0 stays empty, so the door opens only if the manager uses the index of the level being
  // started, which is 1.
  handler->levelDoors.resize(2);
  handler->levelDoors[1].DoorsToOpen.push_back(door);
  Start({"SequenceBox.json", "SequenceBox.json"}, 1);
  Run(1.1);
  EXPECT_NEAR(hinge->GetTransform().LocalEulerAngles().y, 90, 0.01f);
}

}  // namespace
