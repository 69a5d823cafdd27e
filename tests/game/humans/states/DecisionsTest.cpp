#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "HumanFixture.h"
#include "game/humans/states/decisions/EnemyAttackDecision.h"
#include "game/humans/states/decisions/EnemyChaseDecision.h"
#include "game/humans/states/decisions/EnemyInvestigationCompleteDecision.h"
#include "game/humans/states/decisions/EnemySearchCompleted.h"

namespace humanstest {
namespace {

class Decisions : public HumanFixture {
 protected:
  // A human that could strike: the mosquito 1.5 away (reach 2), seen, out in the open,
  // flying, and the level running.
  void ReadyToStrike() {
    Wake();
    humanObject->GetTransform().SetPosition({0, 0, 0});
    area->GetTransform().SetPosition({0, 1.5f, 0.1f});
    sight->visibleTarget = &area->GetTransform();
    area->SetMosquitoArea(game::MosquitoArea::Outside);
    sucking->CurrentState = game::MosquitoState::DoingOtherStuff;
    gameManager->IsLvlCompleteOrFail = false;
  }
  // One frame of 1/32 s (sums stay exact), then the decision asked once.
  bool Ask(game::EnemyDecision& decision) {
    world.RunFrame(1.0 / 32);
    return decision.Decide(*controller);
  }
};

TEST_F(Decisions, TheAttackNeedsAllFiveConditions) {
  struct Case {
    const char* broken;
    std::function<void()> breakIt;
  };
  const Case cases[] = {
      {"out of reach",
       [this] {
         area->GetTransform().SetPosition({0, 1.5f, 2.5f});
       }},
      {"not seen", [this] { sight->visibleTarget = nullptr; }},
      {"level over", [this] { gameManager->IsLvlCompleteOrFail = true; }},
      {"in a safe area", [this] { area->SetMosquitoArea(game::MosquitoArea::SafeArea); }},
      {"sucking blood", [this] { sucking->CurrentState = game::MosquitoState::SuckingBlood; }},
  };
  game::EnemyAttackDecision attack;
  ReadyToStrike();
  EXPECT_TRUE(attack.Decide(*controller));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.broken);
    ReadyToStrike();
    c.breakIt();
    EXPECT_FALSE(attack.Decide(*controller));
  }
}

TEST_F(Decisions, SearchAndInvestigationShareOneLookAroundClock) {
  game::EnemySearchCompleted search;
  game::EnemyInvestigationCompleteDecision investigation;
  Wake();
  // 3 s of searching, cut short (by a chase, say): the time stays.
  for (int i = 0; i < 96; ++i) ASSERT_FALSE(Ask(search));
  EXPECT_EQ(controller->CurrentSearchingTime, 3);
  // The investigation that follows ends 7 s later, not 10.
  for (int i = 0; i < 224; ++i) ASSERT_FALSE(Ask(investigation)) << i;
  EXPECT_TRUE(Ask(investigation));
  EXPECT_EQ(controller->CurrentSearchingTime, 0);
  // Completing resets it: the next search takes its full 5 s.
  for (int i = 0; i < 160; ++i) ASSERT_FALSE(Ask(search)) << i;
  EXPECT_TRUE(Ask(search));
}

TEST_F(Decisions, SeenAgainTheChaseDecisionDropsAHeardObject) {
  game::EnemyChaseDecision chase;
  Wake();
  controller->HeardThrowable = true;
  controller->PatienceMeterEmpty = false;
  EXPECT_FALSE(chase.Decide(*controller));
  EXPECT_TRUE(controller->HeardThrowable);
  controller->PatienceMeterEmpty = true;
  EXPECT_TRUE(chase.Decide(*controller));
  EXPECT_FALSE(controller->HeardThrowable);
}

}  // namespace
}  // namespace humanstest
