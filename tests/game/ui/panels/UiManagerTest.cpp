/*
 * Drives UiManager through its public methods and the level hub's timer event, and checks panels,
 * coins, skin progress, time scale, analytics and run log. Most tests call Play, trigger an ending
 * and then Run for some seconds, because the result panels come up with a delay. Several tests
 * loop over cases with one manager, so they put back by hand what the previous pass changed.
 */
#include <gtest/gtest.h>

#include "PanelsFixture.h"
#include "game/core/PreferenceManager.h"
#include "game/core/RunLog.h"

namespace {

using game::LevelManager;
using game::PreferenceManager;
using panelstest::PanelsFixture;

TEST_F(PanelsFixture, CompletionPaysForOptionalObjectivesAndTheDoubleRewardPaysTwiceThat) {
  struct Case {
    int optional;
    int coins;
  };
  // The payment is 100 plus 50 for each optional objective, so two of them make 200.
  for (Case c : {Case{0, 100}, Case{2, 200}}) {
    SCOPED_TRACE(c.optional);
    Play();
    // Coins add up from pass to pass, so each case measures the difference from its own start.
    int before = PreferenceManager::CurrentCoins();
    for (int i = 0; i < c.optional; ++i) LevelManager::Instance->OptionalObjectiveCompleted();
    ui->LevelComplete();
    // The coins are paid within LevelComplete itself, while the panel is still hidden; only the
    // display waits.
    EXPECT_EQ(PreferenceManager::CurrentCoins() - before, c.coins);
    EXPECT_EQ(ui->DoubleRewardCoinsText->text, std::to_string(2 * c.coins));
    EXPECT_FALSE(ui->CompletePanel->ActiveSelf());
    Run(3.5);  // the banner, then the panel with its coins counted up
    EXPECT_TRUE(ui->CompletePanel->ActiveSelf());
    EXPECT_EQ(ui->WinCoinsText->text, std::to_string(c.coins));

    ui->DoubleRewardBtnClick();
    // The double reward comes on top of the first payment: with 100 already paid, another 200
    // makes 300. The panel's text shows just the doubled amount.
    EXPECT_EQ(PreferenceManager::CurrentCoins() - before, 3 * c.coins);
    EXPECT_EQ(wallet->totalCoins - before, 3 * c.coins);
    EXPECT_EQ(ui->WinCoinsText->text, std::to_string(2 * c.coins));
    EXPECT_FALSE(ui->DoubleReward_Button->ActiveSelf());
    // The next pass expects the panel hidden after LevelComplete and the double reward button on
    // offer again.
    ui->CompletePanel->SetActive(false);
    ui->DoubleReward_Button->SetActive(true);
  }
  EXPECT_TRUE(Sent("Gameplay:Level1:Completed"));
  // Two cases, each with one row for the completion and one for the double reward.
  EXPECT_EQ(Logged("coins-paid"), 4);
}

// The first of completion and failure wins; the other pays nothing, shows nothing and leaves
// the time as it is.
TEST_F(PanelsFixture, CompletionAndFailureAreOnceOnlyAndTheFirstWins) {
  Play();
  ui->LevelComplete();
  // Read after the first completion, so its payment and level change are included and anything
  // further would show up as a difference.
  int coins = PreferenceManager::CurrentCoins();
  int level = PreferenceManager::CurrentLevel();
  ui->LevelComplete();
  ui->LevelFail(0.8f);
  EXPECT_EQ(TimeScale(), 1);
  Run(5);
  // Failure is tried again once the panel is up, not only during the delay before it.
  ui->LevelFail();
  EXPECT_FALSE(ui->FailPanel->ActiveSelf());
  EXPECT_TRUE(ui->CompletePanel->ActiveSelf());
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(PreferenceManager::CurrentCoins(), coins);
  EXPECT_EQ(PreferenceManager::CurrentLevel(), level);
  EXPECT_FALSE(Sent("Gameplay:Level1:Failed"));
}

TEST_F(PanelsFixture, TheFirstTwoLevelsHideTheObjectiveLineOfTheCompletionPanel) {
  for (int index : {0, 1, 2}) {
    Play();
    // Play sets the index to 4, so the case's own value has to come after it.
    gameManager->CurrentLevel = index;
    // Switched on again because an earlier index has hidden it; otherwise index 2 would find it
    // off.
    ui->WinObjPanel->SetActive(true);
    ui->LevelComplete();
    EXPECT_EQ(ui->WinObjPanel->ActiveSelf(), index >= 2) << index;
  }
}

// Each completion adds 0.35 to the skin being earned; the third one makes it claimable.
TEST_F(PanelsFixture, RewardSkinProgressGrowsInStepsOfThirtyFivePercent) {
  struct Case {
    float saved;
    const char* shownAtStart;
    const char* shownAtEnd;
    bool claimable;
  };
  // In the last case 0.70 + 0.35 gives 1.05: the fill stops at 1 and the text at 100%, while the
  // saved progress keeps the 1.05.
  for (Case c : {Case{0, "0", "35%", false}, Case{0.35f, "35", "70%", false},
                 Case{0.70f, "70", "100%", true}}) {
    SCOPED_TRACE(c.saved);
    // With nothing saved the index is -1, meaning no skin is being earned yet; otherwise it is 1,
    // which is Green.
    PreferenceManager::SetCurrentSkinOnComplete(c.saved == 0 ? -1 : 1);
    PreferenceManager::SetCurrentSkinProgress(c.saved);
    ui->DoubleReward_Button->SetActive(true);
    ui->ClaimSkin_Button->SetActive(false);
    ui->SKinFillPercentage->GetGameObject().SetActive(true);
    Play();
    ui->LevelComplete();
    // After 2.1 s the text still shows the old value without a percent sign; by 4.3 s the count
    // has reached the new one.
    Run(2.1);
    EXPECT_EQ(ui->SKinFillPercentage->text, c.shownAtStart);
    Run(2.2);
    EXPECT_EQ(ui->SKinFillPercentage->text, c.shownAtEnd);
    EXPECT_NEAR(ui->SkinFill->FillAmount(), std::min(1.0f, c.saved + 0.35f), 1e-4);
    EXPECT_NEAR(PreferenceManager::CurrentSkinProgress(), c.saved + 0.35f, 1e-4);
    EXPECT_EQ(ui->ClaimSkin_Button->ActiveSelf(), c.claimable);
    EXPECT_EQ(ui->DoubleReward_Button->ActiveSelf(), !c.claimable);
    EXPECT_EQ(ui->SKinFillPercentage->GetGameObject().ActiveSelf(), !c.claimable);
    // From -1 the manager picks a skin itself, so the index is checked only where one was saved.
    if (c.saved != 0) {
      EXPECT_EQ(PreferenceManager::CurrentSkinOnComplete(), 1);
    }
  }
  // Continues from the loop's last case, where Green has just become claimable.
  ui->ClaimSkin();
  EXPECT_TRUE(PreferenceManager::GetIsSkinPurchased("Green"));
  EXPECT_TRUE(PreferenceManager::GetIsSkinEquipped("Green"));
  EXPECT_FALSE(PreferenceManager::GetIsSkinEquipped("Red"));
  EXPECT_EQ(PreferenceManager::CurrentSkinNo(), 1);
  EXPECT_TRUE(Sent("MainMenu:Skins:Green:Skin:Equipped"));
  EXPECT_FALSE(ui->ClaimSkin_Button->ActiveSelf());
  EXPECT_TRUE(ui->DoubleReward_Button->ActiveSelf());

  // The next completion starts the skin still to be had.
  Play();
  ui->LevelComplete();
  Run(4.2);
  // Green is now owned, which leaves only Red at index 0. Progress starts over too: 0.35, not 1.05
  // + 0.35.
  EXPECT_EQ(PreferenceManager::CurrentSkinOnComplete(), 0);
  EXPECT_NEAR(PreferenceManager::CurrentSkinProgress(), 0.35f, 1e-4);
}

TEST_F(PanelsFixture, WithEverySkinOwnedTheSkinPictureIsHiddenAndProgressKept) {
  PreferenceManager::SetIsSkinPurchased("Red");
  PreferenceManager::SetIsSkinPurchased("Green");
  PreferenceManager::SetCurrentSkinProgress(0.35f);
  Play();
  ui->LevelComplete();
  Run(4.2);
  EXPECT_FALSE(ui->SkinOutline->GetGameObject().ActiveSelf());
  // One more step would have made this 0.70.
  EXPECT_NEAR(PreferenceManager::CurrentSkinProgress(), 0.35f, 1e-6);
}

// A saved skin index the list no longer has starts a new skin instead of reading past it.
TEST_F(PanelsFixture, ASavedSkinIndexBeyondTheListStartsANewSkin) {
  // The fixture's list holds two skins, so 7 is well past its end.
  PreferenceManager::SetCurrentSkinOnComplete(7);
  PreferenceManager::SetCurrentSkinProgress(0.35f);
  Play();
  ui->LevelComplete();
  Run(4.2);
  EXPECT_LT(PreferenceManager::CurrentSkinOnComplete(), 2);
  // Progress saved for the lost skin is dropped: carrying it over would give 0.70.
  EXPECT_NEAR(PreferenceManager::CurrentSkinProgress(), 0.35f, 1e-4);
}

// The countdown's first end offers a revive; the second fails the level after 0.5 s of
// slowed game time (2.5 s of real time at 0.2) without the offer.
TEST_F(PanelsFixture, TheSecondTimeOutFailsAfterHalfASecondOfSlowedTime) {
  Play();
  int revives = 0;
  // Counts revives, so that the second time-out can be shown not to cause another.
  hub->EOnRevive.Add(*ui, [&] { ++revives; });
  hub->TimerEnded();
  EXPECT_TRUE(ui->TimeOutPanel->ActiveSelf());
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(Sent("Gameplay:Level1:TimeOut"));

  ui->Revive();
  EXPECT_EQ(revives, 1);
  EXPECT_FALSE(ui->TimeOutPanel->ActiveSelf());
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(Logged("revived"), 1);

  hub->TimerEnded();
  EXPECT_FALSE(ui->TimeOutPanel->ActiveSelf());
  EXPECT_FLOAT_EQ(TimeScale(), 0.2f);
  // 2.3 s at a scale of 0.2 is 0.46 s of game time, just short of the half second. The 0.4 s that
  // follows brings it to 0.54 s.
  Run(2.3);
  EXPECT_FALSE(ui->FailPanel->ActiveSelf());
  Run(0.4);
  EXPECT_TRUE(ui->FailPanel->ActiveSelf());
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_TRUE(Sent("Gameplay:Level1:Failed"));
  EXPECT_EQ(revives, 1);
}

TEST_F(PanelsFixture, DecliningTheReviveFailsTheLevel) {
  Play();
  hub->TimerEnded();
  ui->CloseTimeOutPanel();
  EXPECT_FALSE(ui->TimeOutPanel->ActiveSelf());
  // The same 2.7 s in total that the second time-out is given above.
  Run(2.7);
  EXPECT_TRUE(ui->FailPanel->ActiveSelf());
  EXPECT_EQ(TimeScale(), 0);
}

TEST_F(PanelsFixture, PauseStopsTimeAndTheKeyOnlyOpensItInPlay) {
  Play();
  ui->TogglePausePanel();
  EXPECT_TRUE(ui->PausePanel->ActiveSelf());
  EXPECT_EQ(TimeScale(), 0);
  ui->TogglePausePanel();
  EXPECT_FALSE(ui->PausePanel->ActiveSelf());
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_TRUE(Sent("Gameplay:Level1:PausePanel:Open"));
  EXPECT_TRUE(Sent("Gameplay:Level1:PausePanel:Close"));

  ui->PauseOnFocusLoss();
  // Unlike the toggle, a second focus loss must leave the pause panel open.
  ui->PauseOnFocusLoss();
  EXPECT_TRUE(ui->PausePanel->ActiveSelf());
  // Closes the pause first, so that the time-out below starts from play.
  ui->OpenPausePanel(false);

  // Over the time-out panel neither the key nor a focus loss may pause (and later resume).
  hub->TimerEnded();
  ui->TogglePausePanel();
  ui->PauseOnFocusLoss();
  EXPECT_FALSE(ui->PausePanel->ActiveSelf());
  // The zero here comes from the time-out, and the refused pause must not have lifted it.
  EXPECT_EQ(TimeScale(), 0);
}

TEST_F(PanelsFixture, InterstitialsAreAskedOnlyWhileTheAutomaticOnesAreOff) {
  // Only -1 means the automatic interstitials are off; 0 counts as on, just like 30.
  for (int period : {-1, 30, 0}) {
    SCOPED_TRACE(period);
    game::Constants::AutoIadDuration = period;
    // Cleared so that the counts below belong to this period alone.
    runLog.clear();
    Play();
    ui->OpenPausePanel(true);
    ui->OpenPausePanel(false);
    ui->RestartLevel();
    ui->NextLevel();
    ui->HomeBtnClick();
    // The same manager serves every period, so the flag is put back before the next pass.
    ui->OneTime = false;
    EXPECT_EQ(Logged("interstitial-asked"), period == -1 ? 4 : 0);
    if (period == -1) {
      for (const char* placement : {"GameResume", "RestartLevel", "LevelComplete", "GoToHome"}) {
        // The prefix ends inside the JSON, so it matches only if placement is the first argument
        // of the row.
        EXPECT_EQ(Logged(std::string("interstitial-asked {\"placement\":\"") + placement), 1);
      }
    }
  }
}

TEST_F(PanelsFixture, NextLevelActsOnlyOnce) {
  Play();
  ui->LevelComplete();
  ui->NextLevel();
  ui->NextLevel();
  EXPECT_EQ(Logged("next-level"), 1);
  // Counted directly, since Sent could not tell one event from two.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Gameplay:Level1:Next"), 1);
}

TEST_F(PanelsFixture, ButtonEventsNameThePanelTheyBelongTo) {
  Play();
  size_t before = events.size();
  ui->GaLogForBtns("home");
  // With no result or pause flag set, the button belongs to no panel and nothing is sent.
  EXPECT_EQ(events.size(), before);
  ui->IsFail = true;
  ui->GaLogForBtns("Restart");
  ui->IsComplete = true;
  ui->GaLogForBtns("Restart");
  // The flags stay on from call to call, so this one must name the pause panel although IsFail and
  // IsComplete are set as well.
  ui->IsPaused = true;
  ui->GaLogForBtns("home");
  EXPECT_TRUE(Sent("Gameplay:Level1:Failed:Restart"));
  EXPECT_TRUE(Sent("Gameplay:Level1:Completed:Restart"));
  EXPECT_TRUE(Sent("Gameplay:Level1:PausePanel:home"));
}

// Task lines open with their text; four tasks hide the first line; a tick beyond the lines
// does nothing.
TEST_F(PanelsFixture, TaskLinesFollowTheTasksOfTheLevel) {
  Play(game::LevelType::Task);
  std::vector<game::Task> tasks(4);
  for (int i = 0; i < 4; ++i) tasks[i].TaskDescription = "Task " + std::to_string(i);
  ui->SetTaskInfo(tasks);
  EXPECT_FALSE(ui->TaskImages[0]->ActiveSelf());
  for (int i = 1; i < 4; ++i) {
    EXPECT_TRUE(ui->TaskImages[i]->ActiveSelf());
    EXPECT_EQ(ui->TaskText[i]->text, tasks[i].TaskDescription);
  }
  // The first task is shown as the main objective, which is why its line above is hidden.
  EXPECT_EQ(ui->MainObjective->text, "Task 0");
  ui->OnTaskComplete(2);
  ui->OnTaskComplete(4);
  ui->OnTaskComplete(-1);
  EXPECT_TRUE(ui->TikImages[2]->ActiveSelf());
  // Only index 2 has a line; 4 and -1 fall outside 0 to 3 and log no row.
  EXPECT_EQ(Logged("taskTicked"), 1);

  // A fifth task has index 4, one past the last line, and is reported in the log.
  tasks.resize(5);
  ui->SetTaskInfo(tasks);
  EXPECT_TRUE(log.Contains("Task line 4 has no place on the task panel"));
}

TEST_F(PanelsFixture, ASequenceLevelListsItsBloodAsTheOnlyTask) {
  Play();
  // With an empty task list the first line carries the level's blood target instead.
  ui->SetTaskInfo({});
  EXPECT_TRUE(ui->TaskImages[0]->ActiveSelf());
  EXPECT_EQ(ui->TaskText[0]->text, "Collect 50 ml Blood");
  EXPECT_FALSE(ui->TaskImages[1]->ActiveSelf());
}

TEST_F(PanelsFixture, TheTaskButtonOpensAndClosesTheTaskPanel) {
  Play();
  ui->OpenTaskPanel();
  EXPECT_TRUE(ui->TaskPanel->ActiveSelf());
  // The same call closes the panel when it is already open.
  ui->OpenTaskPanel();
  EXPECT_FALSE(ui->TaskPanel->ActiveSelf());
  EXPECT_TRUE(Sent("Gameplay:Level1:TaskPanel:Open"));
  EXPECT_TRUE(Sent("Gameplay:Level1:TaskPanel:Close"));
}

}  // namespace

namespace {

TEST_F(PanelsFixture, EachLevelTypeShowsItsOwnElements) {
  struct Case {
    game::LevelType type;
    int index;
    bool bloodBar, taskButton, objective;
  };
  using T = game::LevelType;
  // The task button depends on type and index together: index 5 shows it for Task but not for
  // Sequence, which has it at 6. The objective goes with Task alone.
  for (Case c :
       {Case{T::Task, 2, false, false, true}, Case{T::Task, 5, false, true, true},
        Case{T::Sequence, 5, true, false, false}, Case{T::Sequence, 6, true, true, false},
        Case{T::Tutorial, 0, false, false, false}, Case{T::Tutorial, 1, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << game::EnumName(c.type) << " " << c.index);
    gameManager->CurrentLevel = c.index;
    // Turned on before each case so that hiding it is a visible change. The blood bar and task
    // button keep their state from the case before, so Sequence 5 must switch off the button that
    // Task 5 left on.
    ui->MainObjectiveContainer->SetActive(true);
    ui->AdjustUiAccordingToLevel(c.type);
    EXPECT_EQ(ui->BloodBar->ActiveSelf(), c.bloodBar);
    EXPECT_EQ(ui->TaskButton->ActiveSelf(), c.taskButton);
    EXPECT_EQ(ui->MainObjectiveContainer->ActiveSelf(), c.objective);
  }
}

}  // namespace
