/*
 * Runs a human through the state assets on a baked floor and reads what it did from recorded
 * events and from the controller's fields. The constructor lays out the floor, two spots, the task
 * table and the agent while the human is still inactive; Wake then starts it, and running frames
 * moves it between walking, working and investigating. The checks compare the order of states and
 * destinations, not exact times.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HumanFixture.h"
#include "game/humans/tasks/EnemyAiTask.h"
#include "game/humans/tasks/TasksManager.h"

namespace humanstest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

// The shipped states and their wiring, on a human with two task spots 8 m apart on a floor.
class HumanDay : public HumanFixture {
 protected:
  HumanDay() {
    BuildFloor();
    kitchen = MakeSpot("Stove", {-4, 0, 0}, game::AiTasks::Cooking);
    wardrobe = MakeSpot("Wardrobe", {4, 0, 0}, game::AiTasks::LookingInWardrobe);
    auto* tasks = world.CreateObject("Tasks")->AddComponent<game::TasksManager>();
    // Wake uses level index 4 unless told otherwise, so the table needs five rows for that index
    // to exist.
    tasks->levelTasks.resize(5);
    tasks->levelTasks[4].Husband_Tasks = {kitchen, wardrobe};
    agent = humanObject->AddComponent<engine::NavMeshAgent>();
    agent->speed = 4;
    agent->stoppingDistance = 0.4f;
    controller->CurrentState = assets->Load<game::EnemyState>("data/humans/states/Patrol.json");
    controller->RemainState = assets->Load<game::EnemyState>("data/humans/states/Remain.json");
  }

  game::EnemyAiTask* MakeSpot(const std::string& name, engine::Vec3 at, game::AiTasks task) {
    auto* spot = world.CreateObject(name);
    spot->GetTransform().SetPosition(at);
    auto* t = spot->AddComponent<game::EnemyAiTask>();
    t->MyTask = task;
    t->MyTaskDuration = 1;
    return t;
  }

  // Collects the spots in the order the human set out for them; at() throws if a destination
  // record lacks its spot.
  std::vector<std::string> Destinations() const {
    std::vector<std::string> spots;
    for (const auto& e : events) {
      if (e.kind == "human" && e.name == "destination") spots.push_back(e.args.at("spot"));
    }
    return spots;
  }

  game::EnemyAiTask* kitchen = nullptr;
  game::EnemyAiTask* wardrobe = nullptr;
  engine::NavMeshAgent* agent = nullptr;
};

TEST_F(HumanDay, TheDataLoadsWithoutErrors) {
  ASSERT_TRUE(controller->CurrentState);
  EXPECT_EQ(assets->ErrorCount(), 0) << log.Text(engine::LogLevel::Error);
  for (const auto& t : controller->CurrentState->EnemyTransitions) {
    EXPECT_TRUE(t._EnemyDecision && t._TrueState && t._FalseState);
  }
}

TEST_F(HumanDay, AHumanWalksBetweenItsTwoTasksStartingWithTheFirst) {
  Wake();
  // From the origin the walks take about 3.6 / 4 = 0.9 s and 7.6 / 4 = 1.9 s, with 1 s of work
  // after each, so the third Patrol is due near 4.8 s and 9 s leaves room for acceleration and
  // turning.
  Run(9);
  auto entered = StatesEntered();
  ASSERT_GE(entered.size(), 5u) << log.Text(engine::LogLevel::Error);
  EXPECT_THAT(std::vector(entered.begin(), entered.begin() + 5),
              ElementsAre("Patrol", "Task", "Patrol", "Task", "Patrol"));
  auto spots = Destinations();
  ASSERT_GE(spots.size(), 3u);
  EXPECT_THAT(std::vector(spots.begin(), spots.begin() + 3),
              ElementsAre("Stove", "Wardrobe", "Stove"));
}

TEST_F(HumanDay, AtWorkTheHumanHearsAKnockedObjectGoesToLookAndReturnsToWork) {
  controller->HearThrowableRadius = 10;
  Wake();
  // Waits at most 600 * 0.02 = 12 s for work to begin; the assertion after the loop reports a
  // human that did not get there.
  for (int i = 0; i < 600 && controller->CurrentAIState != game::EnemyAIState::PerformingTask;
       ++i) {
    world.RunFrame(0.02);
  }
  ASSERT_EQ(controller->CurrentAIState, game::EnemyAIState::PerformingTask);
  EXPECT_FALSE(sight->Enabled()) << "blind while working";

  // The sound is about 4.3 m from the stove, well within the 10 m hearing radius set above.
  hub->ThrowableCollided({-1, 0.8f, 3});
  world.RunFrame(0.02);
  EXPECT_EQ(controller->CurrentAIState, game::EnemyAIState::InvestigatingSound);
  EXPECT_TRUE(sight->Enabled());
  Run(3);
  EXPECT_TRUE(controller->ReachedLastKnownPositionOfThrowable);
  EXPECT_FALSE(controller->HeardThrowable) << "arriving ends the alarm";
  Run(7.5);  // the look-around clock runs from the state's start: 10 s in all
  EXPECT_THAT(StatesEntered(), IsSupersetOf({"Investigate", "Patrol"}));
  EXPECT_NE(controller->CurrentAIState, game::EnemyAIState::InvestigatingSound);
}

}  // namespace
}  // namespace humanstest
