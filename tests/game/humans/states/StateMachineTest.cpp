/*
 * Drives the controller with hand-made states whose actions write to a journal and whose decisions
 * give fixed answers. Each test links its states and sets CurrentState before Wake, then compares
 * the journal with the order in which states were entered and acted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HumanFixture.h"

namespace humanstest {
namespace {

using ::testing::ElementsAre;

class StateMachine : public HumanFixture {};

TEST_F(StateMachine, TwoTransitionsFiringInOneFrameBothEnterAndTheLastStays) {
  auto* patrol = MakeState("Patrol", {Journal("Patrol")});
  auto* chase = MakeState("Chase", {Journal("Chase")});
  auto* search = MakeState("Search", {Journal("Search")});
  Link(patrol, Answer(true), chase, controller->RemainState.Get());
  // This one answers false and so takes its false side to Search. It belongs to Patrol, yet it
  // still fires after the first transition has moved the controller to Chase.
  Link(patrol, Answer(false), patrol, search);
  controller->CurrentState = patrol;

  Wake();

  // Start-up enters the first state; the frame's tick acts, then both transitions fire.
  EXPECT_THAT(journal, ElementsAre("start:Patrol", "act:Patrol", "start:Chase", "start:Search"));
  EXPECT_EQ(controller->GetCurrentState(), search);
  EXPECT_THAT(StatesEntered(), ElementsAre("Patrol", "Chase", "Search"));
  world.RunFrame(0.02);
  EXPECT_EQ(journal.back(), "act:Search");
}

TEST_F(StateMachine, TheRemainStateChangesNothingWhileTheCurrentStateIsEnteredAgain) {
  auto* remain = MakeState("Remain");
  auto* work = MakeState("Work", {Journal("Work")});
  auto* decision = Answer(true);
  Link(work, decision, remain, remain);
  controller->RemainState = remain;
  controller->CurrentState = work;
  Wake();
  world.RunFrame(0.02);
  EXPECT_EQ(controller->GetCurrentState(), work);
  EXPECT_THAT(journal, ElementsAre("start:Work", "act:Work", "act:Work"));
  // Asked once in the frame that Wake runs and once in the frame after it.
  EXPECT_EQ(decision->asked, 2);

  // Pointing the transition at the current state restarts it every frame.
  work->EnemyTransitions[0]._TrueState = work;
  journal.clear();
  world.RunFrame(0.02);
  EXPECT_THAT(journal, ElementsAre("act:Work", "start:Work"));
}

TEST_F(StateMachine, AFrozenHumanNeitherActsNorDecides) {
  auto* work = MakeState("Work", {Journal("Work")});
  auto* decision = Answer(false);
  // Both sides lead back to Work, so a running human would write to the journal in every frame.
  Link(work, decision, work, work);
  controller->CurrentState = work;
  Wake();
  controller->Freez(true, 1);
  journal.clear();
  int asked = decision->asked;
  Run(0.5);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(decision->asked, asked);
  // 0.5 + 0.6 = 1.1 s, just past the 1 s freeze.
  Run(0.6);
  EXPECT_FALSE(controller->IsFrozen());
  EXPECT_FALSE(journal.empty());
}

}  // namespace
}  // namespace humanstest
