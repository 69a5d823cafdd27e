/*
 * Plays levels through a real level manager and checks the start, the objective texts, both ways
 * of ending and the step to the next level index. A sequence level ends when its last objective is
 * met and asks the panels for a delayed completion; a task level ends after its last task, plays
 * its end cutscene and asks for one without a delay. Tests push the level along with hub events,
 * direct calls on the manager or frames, then compare what the panels, texts and saved preferences
 * hold.
 */
#include <set>

#include "LevelFixture.h"
#include "game/levels/PlayLevelIndex.h"
#include "game/levels/TaskObject.h"
#include "game/levels/objectives/AvoidStrikes_Objective.h"

using namespace leveltest;
using game::LevelManager;
using game::PreferenceManager;

TEST_F(LevelFixture, StartingALevelBuildsItPlacesTheMosquitoAndFliesAfterTwoRealSeconds) {
  auto* m = Start({"SequenceBox.json"}, 0);
  ASSERT_NE(m->GetCurrentLevel(), nullptr);
  EXPECT_EQ(area->CurrentMosquitoArea, game::MosquitoArea::Outside);
  EXPECT_EQ(area->GetTransform().Position(), engine::Vec3(0, 1.5f, -3));
  EXPECT_NEAR(camera->targetYaw, 90, 1e-3);
  EXPECT_EQ(camera->targetPitch, 0);
  // The fixture leaves this label unset, so the start above has just run without it.
  EXPECT_EQ(panels->WinObjectiveText, nullptr);
  EXPECT_EQ(m->Orgobj, "Suck 50 ML Blood From Humans");
  world.GetTime().SetTimeScale(0);  // real time runs on
  // The two runs stop at 1.9 s and 2.1 s, on either side of the two-second wait. With the time
  // scale at 0 a wait in game time would not end, so reaching Fly shows that the wait counts real
  // time.
  Run(1.9);
  EXPECT_EQ(locomotion->CurrentState(), kit::CreatureStates::Idle);
  Run(0.2);
  EXPECT_EQ(locomotion->CurrentState(), kit::CreatureStates::Fly);
}

TEST_F(LevelFixture, HumansStayAsTheTemplateHasThemOnLevelsZeroAndOne) {
  // The same template stands at all three indices, so the index alone makes the difference: the
  // human is inactive at 0 and 1 and active at 2, while the first prop is active each time.
  for (int index : {0, 1, 2}) {
    auto* m = Start({"SequenceBox.json", "SequenceBox.json", "SequenceBox.json"}, index);
    auto& human = *m->GetCurrentLevel()->Humans.at(0);
    EXPECT_EQ(human.ActiveSelf(), index >= 2) << "level " << index;
    EXPECT_TRUE(m->GetCurrentLevel()->Props.at(0)->ActiveSelf());
    // Removes this pass's manager and runs a frame before the next pass makes its own, so that two
    // are not live at once.
    world.Destroy(&m->GetGameObject());
    world.RunFrame(0.02);
  }
}

TEST_F(LevelFixture, OnlyALevelWithATimeRunsTheCountdown) {
  Start({"TutorialBox.json"}, 0);
  EXPECT_FALSE(timer->timerRunning);
  world.Destroy(&LevelManager::Instance->GetGameObject());
  world.RunFrame(0.02);
  Start({"SequenceBox.json"}, 0);
  EXPECT_TRUE(timer->timerRunning);
  // Exactly 90 because Start runs no frame that could count any of it down.
  EXPECT_EQ(timer->currentTime, 90);
}

TEST_F(LevelFixture, ObjectiveLinesShowTheRemainingWholeMillilitres) {
  auto* m = Start({"SequenceBox.json"}, 0);
  EXPECT_EQ(objectiveText->text, "Suck 50 ML Blood From Humans");
  // 50 - 12.7 leaves 37.3, shown as 38: the remainder is rounded up, so the line does not ask for
  // less than is still needed. The amount is set directly here, so the text has to be refreshed by
  // hand.
  m->Objective->currentBloodAmount = 12.7f;
  m->SetDefaultObjectiveText();
  EXPECT_EQ(objectiveText->text, "Suck 38 ML Blood From Humans");
  // The hub's events switch the line between the two halves of the job; the amount is untouched,
  // so storing the blood brings back the same 38.
  hub->BloodSuckingFinished();
  EXPECT_EQ(objectiveText->text, "Store The Blood In The Bag");
  hub->BloodCollectedFinished();
  EXPECT_EQ(objectiveText->text, "Suck 38 ML Blood From Humans");
}

TEST_F(LevelFixture, ASequenceLevelCompletesAfterItsLastObjective) {
  Start({"SequenceBox.json"}, 0);
  // The goal is 50, so 30 completes nothing and the next 20 reaches it exactly. The level then
  // ends with a delay of 1, the line turns green and the mosquito leaves its sucking.
  hub->BloodDrainedFromHuman(30, "NULL");
  EXPECT_TRUE(panels->delayedCompletions.empty());
  hub->BloodDrainedFromHuman(20, "NULL");
  EXPECT_EQ(panels->delayedCompletions, std::vector<float>{1});
  EXPECT_EQ(objectiveText->color, (engine::Color{0, 1, 0, 1}));
  EXPECT_TRUE(sucking->IsExiting());
}

TEST_F(LevelFixture, OptionalObjectivesAndPanelHeightsFollowTheNumberOfTasks) {
  struct Case {
    std::string level;
    std::vector<float> heights;
    float height;
    bool warned;
    int linesShown;
  };
  // The height is picked from the array by a count the level gives: SequenceBox gets the first
  // entry, 120, and TaskBox the third, 200. With only two entries TaskBox falls back to the last,
  // 160, and the log says the array is too small.
  for (const Case& c : {Case{"SequenceBox.json", {120, 160, 200}, 120, false, 0},
                        Case{"TaskBox.json", {120, 160, 200}, 200, false, 2},
                        Case{"TaskBox.json", {120, 160}, 160, true, 2}}) {
    // The cases share the fixture's lines and log, so both are reset; otherwise lines shown or a
    // warning logged by an earlier case would count for this one.
    for (auto* line : optional) line->GetGameObject().SetActive(false);
    log.lines.clear();
    auto* m = Start({c.level}, 0, c.heights);
    EXPECT_EQ(objImg->sizeDelta.y, c.height) << c.level;
    EXPECT_EQ(log.Contains("ObjImgHeight array is too small! Count: 2, Length: 2"), c.warned);
    int shown = 0;
    for (auto* line : optional) shown += line->GetGameObject().ActiveSelf();
    EXPECT_EQ(shown, c.linesShown) << c.level;
    if (c.linesShown) {
      EXPECT_EQ(optional[0]->text, "Get a human to chase you");
      hub->HumanDetectedMosquito();  // the annoy objective completes
      EXPECT_EQ(m->OptionalObjectivesCompleted(), 1);
      EXPECT_EQ(optional[0]->color, (engine::Color{0, 1, 0, 1}));
    }
    world.Destroy(&m->GetGameObject());
    world.RunFrame(0.02);
  }
}

TEST_F(LevelFixture, ATaskLevelEndsOnlyAfterItsLastTaskAndIgnoresLaterCompletions) {
  auto* m = Start({"TaskBox.json"}, 0);
  auto& tasks = m->GetCurrentLevel()->LevelTasks;
  EXPECT_TRUE(pointer->ActiveSelf());
  EXPECT_TRUE(tasks[0].ObjectForTask->ParticleVFX->ActiveSelf());
  // The arrow and the particle effect both mark the current task's object; the effect moves on to
  // the next object when the task completes.
  EXPECT_EQ(arrow->_destinationTransform.Get(), &tasks[0].ObjectForTask->GetTransform());
  m->ObjectiveCompleted();  // a required objective finishing does not end a task level
  m->CompleteTask();
  EXPECT_FALSE(tasks[0].ObjectForTask->ParticleVFX->ActiveSelf());
  EXPECT_TRUE(tasks[1].ObjectForTask->ParticleVFX->ActiveSelf());
  EXPECT_EQ(panels->mainObjective, "Fill the bag");
  // Far longer than the ending takes, so an ending wrongly begun by the first task would have
  // shown up as a completion.
  Run(5);
  EXPECT_EQ(panels->completions, 0);
  m->CompleteTask();
  m->CompleteTask();  // a fill zone visited again
  EXPECT_EQ(panels->ticked, (std::vector<int>{0, 1}));
  // The checks at 0.4 s and 0.6 s bracket the start of the end cutscene, which also finds the
  // human switched off. By 2.7 s the completion has been asked for once, through the overload
  // without a delay.
  Run(0.4);
  EXPECT_FALSE(m->GetCurrentLevel()->EndCutScene->GetGameObject().ActiveSelf());
  Run(0.2);
  EXPECT_TRUE(m->GetCurrentLevel()->EndCutScene->GetGameObject().ActiveSelf());
  EXPECT_FALSE(m->GetCurrentLevel()->Humans[0]->ActiveSelf());
  Run(2.1);
  EXPECT_EQ(panels->completions, 1);
  EXPECT_TRUE(panels->delayedCompletions.empty());
}

// Designer events call a task object's CompleteTask: a later task's object (a pickable taken
// before its turn) does not do the task that is current, its own turn does.
TEST_F(LevelFixture, ATaskObjectCompletesOnlyItsOwnTaskWhenItIsCurrent) {
  auto* m = Start({"TaskBox.json"}, 0);
  auto& tasks = m->GetCurrentLevel()->LevelTasks;
  game::TaskObject* cup = tasks[0].ObjectForTask.Get();
  game::TaskObject* bag = tasks[1].ObjectForTask.Get();
  bag->CompleteTask();
  EXPECT_TRUE(panels->ticked.empty());
  EXPECT_TRUE(cup->ParticleVFX->ActiveSelf()) << "the cup is still the task";
  cup->CompleteTask();
  cup->CompleteTask();  // its event again: now the bag's turn, left alone
  EXPECT_EQ(panels->ticked, std::vector<int>{0});
  bag->CompleteTask();
  EXPECT_EQ(panels->ticked, (std::vector<int>{0, 1}));
}

TEST_F(LevelFixture, AMissingLevelIndexIsReportedAndNothingIsBuilt) {
  // One template makes index 0 the only valid one. Index 3 is logged and leaves GetCurrentLevel
  // null, so callers have to allow for a null level after a start.
  auto* m = Start({"SequenceBox.json"}, 3);
  EXPECT_EQ(m->GetCurrentLevel(), nullptr);
  EXPECT_TRUE(log.Contains("no level template at index 3 (GameLevels holds 1)"));
}

// The label shows the saved level number, except in a scene that plays its own level index:
// there the index's own number, and the save stays as it was.
TEST_F(LevelFixture, TheLevelLabelShowsTheLevelTheSceneReallyPlays) {
  auto* label = world.CreateObject("LevelNo")->AddComponent<engine::Text>();
  panels->LevelNoText = label;
  // The saved number 7 differs from both index 4 and its number 5, so the label shows which one it
  // was taken from.
  PreferenceManager::SetCurrentLeveldummy(7);
  std::vector<std::string> five(5, "SequenceBox.json");
  auto* m = Start(five, 4);
  EXPECT_EQ(label->text, "Level 7");
  world.Destroy(&m->GetGameObject());

  auto* own = world.CreateObject("Tried")->AddComponent<game::PlayLevelIndex>();
  own->levelIndex = 4;
  PreferenceManager::SetCurrentLeveldummy(1);
  world.RunFrame(0.02);
  EXPECT_EQ(gameManager->CurrentLevel, 4);
  m = Start(five, 4);
  // Index 4 is shown as 4 + 1, although the save holds 1.
  EXPECT_EQ(label->text, "Level 5");
  EXPECT_EQ(PreferenceManager::CurrentLeveldummy(), 1);
  world.Destroy(&m->GetGameObject());

  // Carried on into the next scene (it sits on the persistent game manager), it no longer
  // applies: the saved number shows again.
  world.MarkPersistent(&own->GetGameObject());
  // The component is still alive in the new scene and the index is still 4, so only the change of
  // scene can bring the label back to the saved 1.
  world.SetActiveScene(world.NewSceneId());
  world.RunFrame(0.02);
  Start(five, 4);
  EXPECT_EQ(label->text, "Level 1");
}

TEST_F(LevelFixture, ProgressionCountsUpAndWrapsToARandomLevelFromTheEighth) {
  std::vector<std::string> twelve(12, "SequenceBox.json");
  // No level is started: UnlockNextLevel works from the saved index and the number of templates.
  auto* m = MakeManager(twelve, 0);
  PreferenceManager::SetCurrentLevel(5);
  PreferenceManager::SetCurrentLeveldummy(6);
  m->UnlockNextLevel();
  EXPECT_EQ(PreferenceManager::CurrentLevel(), 6);
  EXPECT_EQ(PreferenceManager::CurrentLeveldummy(), 7);
  EXPECT_EQ(gameManager->CurrentLevel, 6);
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    // 11 is the last of twelve, so each call draws from 7 to 11. With 200 draws, missing one of
    // the five values is practically impossible if the draw is even.
    PreferenceManager::SetCurrentLevel(11);
    m->UnlockNextLevel();
    int level = PreferenceManager::CurrentLevel();
    ASSERT_GE(level, 7);
    ASSERT_LT(level, 12);
    EXPECT_EQ(gameManager->CurrentLevel, level);
    seen.insert(level);
  }
  EXPECT_EQ(seen.size(), 5u);
  // 7 after the first unlock, plus one for each of the 200 draws, whatever level was drawn.
  EXPECT_EQ(PreferenceManager::CurrentLeveldummy(), 207);  // keeps counting
}

TEST(LevelProgression, WithNoLevelFromTheEighthOnTheLastOneIsReplayed) {
  engine::Random random;
  // These counts have no index 7, so the last index comes back: 0, 2 and 6. With eight levels, 7
  // is the only index left to draw.
  for (int count : {1, 3, 7}) EXPECT_EQ(LevelManager::WrappedLevelIndex(count, random), count - 1);
  EXPECT_EQ(LevelManager::WrappedLevelIndex(8, random), 7);
}
