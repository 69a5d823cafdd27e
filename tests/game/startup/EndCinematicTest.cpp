#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../levels/LevelFixture.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/input/InputSystem.h"

namespace {

using leveltest::LevelFixture;

// A task level's end scene, played out or skipped by a key: either way the level completes
// once, at once (no delay), and the scene is put away; a skip only comes sooner.
TEST_F(LevelFixture, ASkippedEndSceneCompletesTheLevelAsAPlayedOutOneDoes) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "played out");
    std::vector<std::string> cutscene;
    int sink = world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [&](const engine::RecordedEvent& e) {
          if (e.kind == "cutscene") cutscene.push_back(e.name + " " + e.args.value("kind", ""));
        });
    panels->completions = 0;
    auto* m = Start({"TaskBox.json"}, 0);
    m->CompleteTask();
    m->CompleteTask();
    Run(0.6);  // the level's delay before its end scene
    auto* scene = m->GetCurrentLevel()->EndCutScene.Get();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->IsPlaying());
    Run(0.5);
    if (skip) world.GetSystem<engine::InputSystem>().TapButton(engine::InputSystem::kAnyButton);
    Run(0.1);
    EXPECT_EQ(panels->completions, skip ? 1 : 0);
    Run(2);
    EXPECT_EQ(panels->completions, 1);
    EXPECT_TRUE(panels->delayedCompletions.empty());
    EXPECT_FALSE(scene->GetGameObject().ActiveSelf());
    std::vector<std::string> expected{"started end", "ended end"};
    if (skip) expected.insert(expected.begin() + 1, "skipped end");
    EXPECT_EQ(cutscene, expected);
    world.GetSystem<engine::RecorderSystem>().GetRecorder().RemoveSink(sink);
    world.Destroy(&m->GetCurrentLevel()->GetGameObject());
    world.Destroy(&m->GetGameObject());
    world.RunFrame(0.02);
  }
}

}  // namespace
