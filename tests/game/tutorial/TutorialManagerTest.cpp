/*
 * Drives a tutorial manager through its steps in a running level and checks when steps end, which
 * step list a level gets and what state is left afterwards. Where a level is played, the step
 * lists are filled before Play, because starting the level sets the tutorial going. After that,
 * hub events or direct calls end steps while Run lets the waits pass. Results are read from the
 * shown text, the step index, the collected design events and the game manager's flags. Tests that
 * loop over cases destroy the level and the tutorial object and run a frame before the next round.
 */
#include "TutorialFixture.h"

using namespace tutorialtest;
using game::TutorialEventHandler;

TEST_F(TutorialFixture, ASecondEndWhileAStepIsEndingIsIgnored) {
  manager->TutorialSteps = {Step("Fly away", "BindFlyAway"), Step("Next")};
  // The half-second delay keeps step 0 in its ending state while two more requests arrive: a
  // direct EndStep at once and another FlyAway 0.2 s later. If either counted, the index or the
  // event counts below would differ.
  manager->TutorialSteps[0].DelayBeforeEndStep = 0.5f;
  Play("TutorialBox.json", 0);
  Run(0.5);
  ASSERT_EQ(text->text, "Fly away");
  events->FlyAway();
  EXPECT_TRUE(manager->IsStepEnding());
  manager->EndStep();
  Run(0.2);
  events->FlyAway();
  Run(1);
  EXPECT_EQ(manager->CurrentStep(), 1);
  EXPECT_EQ(DesignCount("Gameplay:Tutorial:Level1:Step0:Completed"), 1);
  EXPECT_EQ(DesignCount("Gameplay:Tutorial:Level1:Step1:Start"), 1);
  EXPECT_EQ(text->text, "Next");
  EXPECT_FALSE(manager->IsStepEnding());
}

TEST_F(TutorialFixture, AnEventBetweenStepsEndsNothingUnlessABindingWasLeftInPlace) {
  for (bool unbind : {true, false}) {
    SCOPED_TRACE(unbind ? "unbound at the end" : "left bound");
    manager->TutorialSteps = {Step("First", "BindFlyAway", unbind),
                              Step("Second", "BindSprintButton"), Step("Third")};
    // Leaves a one-second gap after step 0 in which its event can be raised again. Step 1 listens
    // for the sprint button, so only a FlyAway subscription left over from step 0 can complete it.
    manager->TutorialSteps[1].WaitToStartTheStep = 1;
    auto* levels = Play("TutorialBox.json", 0);
    Run(0.5);
    events->FlyAway();
    Run(0.3);  // step 0 is over; step 1 waits to start
    ASSERT_EQ(manager->CurrentStep(), 1);
    events->FlyAway();
    Run(2);
    EXPECT_EQ(DesignCount("Gameplay:Tutorial:Level1:Step1:Completed"), unbind ? 0 : 1);
    world.Destroy(&levels->GetGameObject());
    world.Destroy(&manager->GetGameObject());
    world.RunFrame(0.02);
    design.clear();
    // Step binds its actions to whatever the fixture's manager field points at, so the replacement
    // must be stored there before the next round builds its steps.
    auto* o = world.CreateObject("Tutorial");
    o->SetActive(false);
    manager = o->AddComponent<game::TutorialManager>();
    manager->TutorialUI = ui;
    manager->TutorialEvents = events;
  }
}

TEST_F(TutorialFixture, OnlyLevelsBelowFourAndSixRunTheirOwnList) {
  struct Case {
    int index;
    std::string shown;  // "" for no step at all
  };
  // The index picks the list: 0 takes TutorialSteps, 1 Lvl1, 2 Lvl11, 3 Lvl12 and 6 Lvl3, while 4,
  // 5, 7 and 9 show nothing. Each list holds one step named after it, so the text on screen tells
  // which one ran.
  for (const Case& c : {Case{0, "scene"}, Case{1, "lvl1"}, Case{2, "lvl11"}, Case{3, "lvl12"},
                        Case{4, ""}, Case{5, ""}, Case{6, "lvl3"}, Case{7, ""}, Case{9, ""}}) {
    SCOPED_TRACE("level index " + std::to_string(c.index));
    auto* o = world.CreateObject("Tutorial");
    o->SetActive(false);
    manager = o->AddComponent<game::TutorialManager>();
    manager->TutorialUI = ui;
    manager->TutorialSteps = {Step("scene")};
    manager->TutorialStepsLvl1 = {Step("lvl1")};
    manager->TutorialStepsLvl2 = {Step("lvl2")};
    manager->TutorialStepsLvl3 = {Step("lvl3")};
    manager->TutorialStepsLvl11 = {Step("lvl11")};
    manager->TutorialStepsLvl12 = {Step("lvl12")};
    // The delay separates two moments: one frame after the start the running flags are still
    // cleared, and a second later a chosen list has set IsTutorialRunning again.
    for (auto* list :
         {&manager->TutorialSteps, &manager->TutorialStepsLvl1, &manager->TutorialStepsLvl3,
          &manager->TutorialStepsLvl11, &manager->TutorialStepsLvl12}) {
      (*list)[0].DelayBeforeStartingTutorial = 0.5f;
    }
    // Both flags start out true, so finding them false a frame later proves that the start cleared
    // them.
    gameManager->IsTutorialRunning = gameManager->IsmachineTutorialRunning = true;
    text->text.clear();
    design.clear();
    auto* levels = Play("SequenceBox.json", c.index);
    world.RunFrame(0.02);
    EXPECT_FALSE(gameManager->IsTutorialRunning);
    EXPECT_FALSE(gameManager->IsmachineTutorialRunning);
    Run(1);
    EXPECT_EQ(text->text, c.shown);
    EXPECT_EQ(gameManager->IsTutorialRunning, !c.shown.empty());
    EXPECT_EQ(design.empty(), c.shown.empty());
    world.Destroy(&levels->GetGameObject());
    world.Destroy(o);
    world.RunFrame(0.02);
  }
}

TEST_F(TutorialFixture, TheAnalyticsNamesOfATutorialCarryTheShownLevelNumber) {
  // The preference says 12 while the level index is 0, so the number in the names follows the
  // preference. Steps still count from 0.
  game::PreferenceManager::SetCurrentLeveldummy(12);
  manager->TutorialSteps = {Step("One", "BindFlyAway"), Step("Two", "BindDropBug")};
  Play("TutorialBox.json", 0);
  Run(0.5);
  events->FlyAway();
  Run(0.5);
  events->DropBug();
  Run(0.5);
  EXPECT_EQ(design, (std::vector<std::string>{
                        "Gameplay:Tutorial:Level12:Started",
                        "Gameplay:Tutorial:Level12:Step0:Start",
                        "Gameplay:Tutorial:Level12:Step0:Completed",
                        "Gameplay:Tutorial:Level12:Step1:Start",
                        "Gameplay:Tutorial:Level12:Step1:Completed",
                        "Gameplay:Tutorial:Level12:Completed",
                    }));
}

TEST_F(TutorialFixture, ATaskLevelsTutorialEndsInFreePlayAnyOtherCompletesTheLevel) {
  struct Case {
    std::string level;
    bool freePlay;
  };
  for (const Case& c : {Case{"TaskBox.json", true}, Case{"TutorialBox.json", false}}) {
    SCOPED_TRACE(c.level);
    auto* o = world.CreateObject("Tutorial");
    o->SetActive(false);
    manager = o->AddComponent<game::TutorialManager>();
    manager->TutorialUI = ui;
    manager->TutorialSteps = {Step("Only", "BindFlyAway")};
    game::PreferenceManager::SetShownMachineTutorial(false);
    panels->delayedCompletions.clear();
    gameManager->IsmachineTutorialRunning = true;
    auto* levels = Play(c.level, 0);
    Run(0.5);
    events->FlyAway();
    Run(0.5);
    // Only one step was listed, so index 1 is one past the end: the list is finished.
    EXPECT_EQ(manager->CurrentStep(), 1);
    EXPECT_EQ(game::PreferenceManager::ShownMachineTutorial(), c.freePlay);
    EXPECT_EQ(gameManager->IsTutorialRunning, !c.freePlay);
    // The other level asks the panels for one completion with a delay of 1. The task level asks
    // for none; it records the machine tutorial as shown and clears IsTutorialRunning instead.
    EXPECT_EQ(panels->delayedCompletions,
              c.freePlay ? std::vector<float>{} : std::vector<float>{1});
    EXPECT_EQ(text->text, c.freePlay ? "Only done" : "NON");
    world.Destroy(&levels->GetGameObject());
    world.Destroy(o);
    world.RunFrame(0.02);
  }
}

TEST_F(TutorialFixture, TheHumanRangeBindingSubscribesOnlyTheFirstTime) {
  auto& event = events->EOnEnteredHumanRange;
  manager->BindEnteredHumanRange(true);
  manager->BindEnteredHumanRange(true);
  EXPECT_EQ(event.Count(), 1u);
  manager->BindEnteredHumanRange(false);
  EXPECT_EQ(event.Count(), 0u);
  // Unbinding does not bring the first time back: this bind adds nothing and the count stays 0.
  manager->BindEnteredHumanRange(true);
  EXPECT_EQ(event.Count(), 0u);
  // Other bindings subscribe every time.
  manager->BindFlyAway(true);
  manager->BindFlyAway(true);
  EXPECT_EQ(events->EOnFlyAway.Count(), 2u);
}

TEST_F(TutorialFixture, TimedEndsAreUnguardedAndTheCutsceneEndsItsStepHalfASecondEarly) {
  manager->TutorialSteps = {Step("One"), Step("Two"), Step("Three"), Step("Four")};
  auto* scene = world.CreateObject("HumanEntering")->AddComponent<engine::CutscenePlayer>();
  // The step should end at 2 - 0.5 = 1.5 s, which the checks bracket: still step 2 after 1.4 s,
  // step 3 after 1.6 s.
  scene->duration = 2;
  manager->HumanEnetringInRoom = scene;
  Play("TutorialBox.json", 0);
  Run(0.5);
  manager->EndStep(0.3f);
  manager->EndStep(0.3f);  // a second ending completes a second step
  Run(0.5);
  EXPECT_EQ(manager->CurrentStep(), 2);
  Run(0.5);
  manager->NextStep_HumanEnteredInRoom();
  Run(1.4);
  EXPECT_EQ(manager->CurrentStep(), 2);
  Run(0.2);
  EXPECT_EQ(manager->CurrentStep(), 3);
}

TEST_F(TutorialFixture, TheOverlayHoldsEveryStepWaitUntilItIsClosed) {
  manager->TutorialSteps = {Step("One", "BindFlyAway"), Step("Two")};
  manager->TutorialSteps[1].WaitToStartTheStep = 1;
  Play("TutorialBox.json", 0);
  Run(0.5);
  events->FlyAway();
  world.RunFrame(0.02);
  // Opened a frame after the event that ends step 0, while step 1 is in its one-second wait. Three
  // seconds would be ample for that wait, yet step 0's ending text stays up.
  ui->ShowBlackOverlayForPatienceBar();
  Run(3);
  EXPECT_EQ(text->text, "One done");
  ui->DisableOverlay();
  Run(1.2);
  EXPECT_EQ(text->text, "Two");
}
