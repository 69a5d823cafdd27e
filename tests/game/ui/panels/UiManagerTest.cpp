#include <gtest/gtest.h>

#include "engine/automation/RecorderSystem.h"
#include "game/levels/Task.h"
#include "game/ui/panels/UiManager.h"
#include "support/TestWorld.h"

namespace {

// What the level manager tells the panels reaches the recorder; a tick for a task the level
// does not have is dropped.
TEST(UiManager, TasksTicksAndTheLevelTypeAreRecorded) {
  testing_support::TestWorld t;
  std::vector<std::string> seen;
  t.world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
      [&](const engine::RecordedEvent& e) {
        if (e.kind == "panels") seen.push_back(e.name + " " + e.args.dump());
      });
  auto* panels = t.world.CreateObject("Panels")->AddComponent<game::UiManager>();
  std::vector<game::Task> tasks(2);
  tasks[0].TaskDescription = "Read";
  tasks[1].TaskDescription = "Cook";
  panels->SetTaskInfo(tasks);
  panels->AdjustUiAccordingToLevel(game::LevelType::Task);
  panels->OnTaskComplete(1);
  panels->OnTaskComplete(2);
  EXPECT_EQ(seen, (std::vector<std::string>{R"(tasks {"lines":["Read","Cook"]})",
                                            R"(adjust {"levelType":"Task"})",
                                            R"(taskTicked {"task":1})"}));
}

}  // namespace
