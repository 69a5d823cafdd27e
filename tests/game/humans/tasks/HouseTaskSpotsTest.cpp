#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/RunLog.h"
#include "game/humans/tasks/EnemyAiTask.h"
#include "house/HouseWorld.h"

namespace {

class HouseTaskSpots : public HouseWorld {};

// Every spot of the house is a task the humans can be sent to: its task named like the spot
// (the child's bed is a bed), its own end position, a side the sucking points know, a length
// of work, and a looping sound found on the spot when it has one.
TEST_F(HouseTaskSpots, EverySpotCarriesItsTaskWiredToItsOwnEndPosition) {
  std::set<std::string> tasks;
  for (engine::GameObject* spot : ChildrenOf("Anchors/TaskSpots")) {
    SCOPED_TRACE(spot->Name());
    auto* task = spot->GetComponent<game::EnemyAiTask>();
    ASSERT_NE(task, nullptr);
    std::string name = game::EnumName(task->MyTask);
    EXPECT_EQ(spot->Name().substr(0, name.size()), name);
    tasks.insert(name);
    ASSERT_TRUE(task->EndPos);
    EXPECT_EQ(task->EndPos->Parent(), &spot->GetTransform());
    EXPECT_TRUE(std::set<std::string>({"Front", "Back", ""}).count(task->BloodSuckingDirection));
    EXPECT_GT(task->MyTaskDuration, 0);
    if (auto* sound = spot->GetComponent<engine::AudioSource>()) {
      EXPECT_EQ(task->Sound.Get(), sound);
      EXPECT_TRUE(sound->loop);
      EXPECT_FALSE(sound->IsPlaying()) << "a task sounds only while somebody works there";
    }
  }
  EXPECT_EQ(tasks.size(), 11u) << "one spot at least for every task";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Text(engine::LogLevel::Error);
}

}  // namespace
