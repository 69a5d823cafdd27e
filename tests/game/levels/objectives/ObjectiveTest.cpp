/*
 * Drives level objectives through the event hub and counts their completions. An objective is not
 * handed the hub: Init finds it and subscribes, hub events then feed the objective, and completion
 * runs the OnCompleted handlers and resets it to idle. The tests look at the edges of that cycle:
 * exact thresholds, events after completion, a new objective started from inside a handler,
 * repeated completion and a world with no hub.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/levels/objectives/AnnoyHumanObjective.h"
#include "game/levels/objectives/AvoidStrikes_Objective.h"
#include "game/levels/objectives/DrainAmountOfBlood_Objective.h"
#include "game/levels/objectives/SitOnHuman.h"

using namespace game;

namespace {

class ObjectiveTest : public ::testing::Test {
 protected:
  // The world has to be declared before the hub, because the hub's initialiser creates an object
  // in it.
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  GameEventHandler* hub = world.CreateObject("Hub")->AddComponent<GameEventHandler>();
};

}  // namespace

TEST_F(ObjectiveTest, AvoidStrikesCompletesOnTheNthMiss) {
  struct Case {
    int toAvoid;
    int completesOn;
  };
  // A requirement of 0 still needs one miss, since the check happens only when a miss arrives.
  // Four misses go past each target and show that the count stays at one completion.
  for (Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}}) {
    AvoidStrikes_Objective o;
    o.StrikesToAvoid = c.toAvoid;
    int completions = 0;
    o.Init();
    o.OnCompleted.Add([&] { ++completions; });
    for (int i = 1; i <= 4; ++i) {
      hub->StrikeMissed();
      EXPECT_EQ(completions, i >= c.completesOn ? 1 : 0) << c.toAvoid << " miss " << i;
    }
    EXPECT_EQ(o._currentStrikes, 0);  // reset itself on completion, then deaf
  }
}

TEST_F(ObjectiveTest, DrainCompletesAtExactlyTheRequiredAmountAndThenGoesIdle) {
  DrainAmountOfBlood_Objective o;
  o.RequiredBloodAmount = 50;
  int completions = 0;
  o.Init();
  o.OnCompleted.Add([&] { ++completions; });
  // 30 and 20 reach 50 exactly, so meeting the amount is enough. The two reports carry different
  // names and both count.
  hub->BloodDrainedFromHuman(30, "NULL");
  EXPECT_EQ(o.currentBloodAmount, 30);
  hub->BloodDrainedFromHuman(20, "Wife");
  EXPECT_EQ(completions, 1);
  // Completion ends in a reset, so the flag is already false again and only the handler's count
  // shows that it happened.
  EXPECT_FALSE(o.IsCompleted);
  EXPECT_EQ(o.currentBloodAmount, 0);
  hub->BloodDrainedFromHuman(50, "NULL");  // no longer listening
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(hub->EOnBloodDraiedFromHuman.Empty());
}

TEST_F(ObjectiveTest, DrainIgnoresAmountsWhileCompleted) {
  DrainAmountOfBlood_Objective o;
  o.RequiredBloodAmount = 10;
  // The flag is set by hand and DrainBlood called directly, without the hub, because a normal
  // completion clears the flag at once.
  o.IsCompleted = true;
  o.DrainBlood(5, "NULL");
  EXPECT_EQ(o.currentBloodAmount, 0);
}

TEST_F(ObjectiveTest, NextObjectiveStartedInsideACompletionDoesNotSeeThatAmount) {
  DrainAmountOfBlood_Objective first, second;
  first.RequiredBloodAmount = second.RequiredBloodAmount = 40;
  first.Init();
  // The second objective subscribes while the hub is still handing out the 40. If it were called
  // in that same round it would complete at once; it must start at 0 and count only the later 15.
  first.OnCompleted.Add([&] { second.Init(); });
  hub->BloodDrainedFromHuman(40, "NULL");
  EXPECT_EQ(second.currentBloodAmount, 0);
  hub->BloodDrainedFromHuman(15, "NULL");
  EXPECT_EQ(second.currentBloodAmount, 15);
}

TEST_F(ObjectiveTest, SitOnHumanIgnoresOtherHumansAndResetsToIdle) {
  SitOnHuman o;
  o.HumanTarget = AIType::Child;
  int completions = 0;
  o.Init();
  o.OnCompleted.Add([&] { ++completions; });
  hub->SitOnHuman(AIType::Wife);
  EXPECT_EQ(completions, 0);
  hub->SitOnHuman(AIType::Child);
  EXPECT_EQ(completions, 1);
  hub->SitOnHuman(AIType::Child);
  EXPECT_EQ(completions, 1);  // idle after completing, like every other kind
  // Started again but not completed, so it is ResetValues alone that has to remove both the hub
  // subscription and the completion handlers.
  o.Init();
  o.ResetValues();
  EXPECT_TRUE(hub->EOnSitOnHuman.Empty());
  EXPECT_TRUE(o.OnCompleted.Empty());
}

TEST_F(ObjectiveTest, CompletionColoursItsLineAndIgnoresASecondCompletion) {
  AnnoyHumanObjective o;
  auto* text = world.CreateObject("line")->AddComponent<engine::Text>();
  o.TextInScene = text;
  int completions = 0;
  o.Init();
  o.OnCompleted.Add([&] {
    ++completions;
    // Without a guard this call would run the handlers again, and they would call Complete once
    // more without end.
    o.Complete();  // re-entrant completion while handlers run: ignored
  });
  hub->HumanDetectedMosquito();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(text->color, (engine::Color{0, 1, 0, 1}));
}

TEST_F(ObjectiveTest, StartingWithoutAHubIsHarmless) {
  world.Destroy(&hub->GetGameObject());
  // The frame runs between destroying the hub and Init, so that the objective starts in a world
  // without one.
  world.RunFrame(0);
  AnnoyHumanObjective o;
  o.Init();
  o.ResetValues();
  EXPECT_FALSE(o.IsCompleted);
}
