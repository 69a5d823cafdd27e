/*
 * Checks the human's controller: stuns, blows, hearing knocked objects, the drawn weapon and the
 * patience flag fed by the eyes. The fixtures share one base; a test wakes the human, often at a
 * chosen level index, sets the scene by hand and then calls the controller or raises a hub event.
 * Results are read from its fields, the mosquito's health and counts of logged events. Those
 * counts add up over a test, so a repeated check compares with the count taken before. The weapon
 * is drawn on waking, so the random seed has to be set before that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "HumanFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "game/humans/states/actions/EnemyChaseAction.h"
#include "game/humans/states/actions/EnemyPatrolAction.h"
#include "game/ui/panels/UiManager.h"

namespace humanstest {
namespace {

class Controller : public HumanFixture {
 protected:
  // Awake in the open, 1.5 from a seen mosquito (reach 2).
  void FaceMosquito() {
    Wake();
    humanObject->GetTransform().SetPosition({0, 0, 0});
    // About 1.503 away, nearly all of it height, so just within the reach of 2.
    area->GetTransform().SetPosition({0, 1.5f, 0.1f});
    // Set by hand, so a blow can be tested without waiting for the eyes to confirm a target.
    sight->visibleTarget = &area->GetTransform();
    area->SetMosquitoArea(game::MosquitoArea::Outside);
  }
};

TEST_F(Controller, AStunIsIgnoredAtLevelIndexOne) {
  Wake(1);
  controller->Freez(true, 2);
  EXPECT_FALSE(controller->IsFrozen());
  EXPECT_FALSE(sight->isFreez);
  EXPECT_EQ(Count("human", "frozen"), 0);
}

// The fill shows the share of the current stun still left: 1 s into 2 gives 0.5, the new stun of 4
// s puts it back to 1, and 3 s later it is 0.25.
TEST_F(Controller, ASecondStunRestartsTheCountdownWithItsOwnLength) {
  auto* fill = world.CreateObject("FreezeFill")->AddComponent<engine::Image>();
  controller->FreezFillImage = fill;
  Wake();
  controller->Freez(true, 2);
  EXPECT_TRUE(controller->IsFrozen());
  EXPECT_TRUE(sight->isFreez);
  Run(1);
  EXPECT_NEAR(fill->FillAmount(), 0.5f, 0.03f);
  controller->Freez(true, 4);
  world.RunFrame(0.02);
  EXPECT_NEAR(fill->FillAmount(), 1, 0.01f);
  Run(3);  // past the first stun's end
  EXPECT_TRUE(controller->IsFrozen());
  EXPECT_NEAR(fill->FillAmount(), 0.25f, 0.03f);
  // Brings the second stun to about 4.1 s, just past its end.
  Run(1.1);
  EXPECT_FALSE(controller->IsFrozen());
  EXPECT_FALSE(sight->isFreez);
  EXPECT_EQ(fill->FillAmount(), 0);
}

TEST_F(Controller, ABlowMissesInASafeAreaOutOfReachOrUnseenAndCostsNothing) {
  struct Case {
    const char* why;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"safe area", [this] { area->SetMosquitoArea(game::MosquitoArea::SafeArea); }},
      {"out of reach",
       [this] {
         area->GetTransform().SetPosition({0, 1.5f, 3});
       }},
      {"unseen", [this] { sight->visibleTarget = nullptr; }},
  };
  FaceMosquito();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Puts back what the previous case spoiled, so each miss has one cause.
    FaceMosquito();
    c.spoil();
    int missed = Count("hub", "EOnStrikeMissed");
    controller->OnHitByHuman();
    EXPECT_EQ(Count("hub", "EOnStrikeMissed"), missed + 1);
    EXPECT_EQ(Count("hub", "EOnHumanStrike"), 0);
    EXPECT_EQ(health->CurrentHealth, 100);
  }
}

TEST_F(Controller, ALandedBlowCosts35AndShakesTheMosquitoUnlessItKills) {
  FaceMosquito();
  controller->OnHitByHuman();
  EXPECT_EQ(health->CurrentHealth, 65);
  EXPECT_EQ(Count("hub", "EOnHumanStrike"), 1);
  EXPECT_EQ(Count("haptic", "impact"), 0) << "no sound manager in this scene";
  EXPECT_EQ(locomotion->CurrentMode(), game::EnemyStateController::kHitReactionMode);

  // Clears the reaction left by the first blow, so that it cannot be taken for one set by the
  // killing blow.
  locomotion->ResetMovement();
  health->CurrentHealth = 35;
  controller->OnHitByHuman();
  EXPECT_EQ(health->CurrentHealth, 0);
  EXPECT_NE(locomotion->CurrentMode(), game::EnemyStateController::kHitReactionMode);
}

TEST_F(Controller, NoBlowOnceTheLevelIsOver) {
  FaceMosquito();
  gameManager->IsLvlCompleteOrFail = true;
  controller->OnHitByHuman();
  // Counts cannot be negative, so a sum of 0 means neither event was raised: the call is dropped
  // before it is judged a hit or a miss.
  EXPECT_EQ(Count("hub", "EOnStrikeMissed") + Count("hub", "EOnHumanStrike"), 0);
  EXPECT_EQ(health->CurrentHealth, 100);
}

// The blow takes the path of a landed one, with its strike event, and only the loss of 35 health
// is left out.
TEST_F(Controller, InATutorialLevelAHitCostsNoHealthButStillStrikes) {
  Start({"TutorialBox.json"}, 0);
  FaceMosquito();
  controller->OnHitByHuman();
  EXPECT_EQ(health->CurrentHealth, 100);
  EXPECT_EQ(Count("hub", "EOnHumanStrike"), 1);
  EXPECT_EQ(Count("hub", "EOnStrikeMissed"), 0);
}

// The far knock has to come first, while HeardThrowable is still false. At about 6 m it lies
// beyond the radius of 5, the second at about 4 m within it.
TEST_F(Controller, AKnockedObjectIsHeardWithinTheRadiusMeasuredToWhereItLanded) {
  BuildFloor();
  controller->HearThrowableRadius = 5;
  Wake();
  humanObject->GetTransform().SetPosition({0, 0, 0});

  hub->ThrowableCollided({6, 0.5f, 0});
  EXPECT_FALSE(controller->HeardThrowable);
  EXPECT_EQ(controller->ThrowablePosition, engine::Vec3(6, 0.5f, 0)) << "the raw point is kept";

  hub->ThrowableCollided({4, 0.5f, 0});
  EXPECT_TRUE(controller->HeardThrowable);
  EXPECT_NEAR(controller->ThrowablePosition.x, 4, 0.1f);
  EXPECT_NEAR(controller->ThrowablePosition.y, 0, 0.2f) << "snapped onto the floor";
}

TEST_F(Controller, AnObjectFarFromAnyFloorIsNotHeard) {
  BuildFloor();
  // Wide enough that distance cannot be the reason for the silence; what is missing is floor near
  // the point.
  controller->HearThrowableRadius = 100;
  Wake();
  hub->ThrowableCollided({50, 0, 0});
  EXPECT_FALSE(controller->HeardThrowable);
  EXPECT_EQ(Count("human", "heard"), 0);
}

}  // namespace
}  // namespace humanstest

namespace humanstest {
namespace {

// The first seed whose first weapon draw gives `weapon`.
uint64_t SeedDrawing(game::EnemyWeaponType weapon) {
  // Has no upper limit, so the weapon must be one that Range(0, 2) can return. The seed works only
  // if the weapon is the first thing drawn after seeding, which is why the tests seed right before
  // waking.
  for (uint64_t seed = 1;; ++seed) {
    engine::Random random(seed);
    if (random.Range(0, 2) == static_cast<int>(weapon)) return seed;
  }
}

class Weapons : public HumanFixture {
 protected:
  // Adds an agent with a known stopping distance of 0.5 and two states, one patrolling and one
  // chasing. Patrol is assigned directly, so the human begins there without a transition.
  Weapons() {
    agent = humanObject->AddComponent<engine::NavMeshAgent>();
    agent->stoppingDistance = 0.5f;
    controller->WeaponsContainer = world.CreateObject("Weapons");
    patrol = MakeState("Patrol", {&patrolAction});
    chase = MakeState("Chase", {&chaseAction});
    controller->CurrentState = patrol;
  }
  engine::NavMeshAgent* agent = nullptr;
  game::EnemyPatrolAction patrolAction;
  game::EnemyChaseAction chaseAction;
  game::EnemyState* patrol = nullptr;
  game::EnemyState* chase = nullptr;
};

// The torch adds 7.5 to both distances, but at different times: the reach is 9.5 from waking on,
// while the stopping distance becomes 8 on entering the chase and must return to 0.5 on leaving
// it.
TEST_F(Weapons, AFireTorchStrikesAndStopsFromFartherOnlyWhileHunting) {
  world.GetRandom().Seed(SeedDrawing(game::EnemyWeaponType::FireTorch));
  Wake(4);
  ASSERT_EQ(controller->WeaponType, game::EnemyWeaponType::FireTorch);
  EXPECT_EQ(controller->AttackRadius, 2 + 7.5f);
  EXPECT_EQ(agent->stoppingDistance, 0.5f) << "walking to a task stops where it always does";
  controller->TransitionToState(chase);
  EXPECT_EQ(agent->stoppingDistance, 0.5f + 7.5f);
  controller->TransitionToState(patrol);
  EXPECT_EQ(agent->stoppingDistance, 0.5f);
}

// Entering the chase here shows that the longer stopping distance belongs to the torch and not to
// the state.
TEST_F(Weapons, ASwatterKeepsTheDesignersReach) {
  world.GetRandom().Seed(SeedDrawing(game::EnemyWeaponType::Swatter));
  Wake(4);
  ASSERT_EQ(controller->WeaponType, game::EnemyWeaponType::Swatter);
  controller->TransitionToState(chase);
  EXPECT_EQ(controller->AttackRadius, 2);
  EXPECT_EQ(agent->stoppingDistance, 0.5f);
}

// Index 3 is the last one without a weapon; the tests above wake at 4 to get one. The eyes' object
// is switched off as well.
TEST_F(Weapons, UpToLevelIndexThreeTheHumanIsUnarmedAndBlind) {
  Wake(3);
  EXPECT_FALSE(controller->WeaponsContainer->ActiveSelf());
  EXPECT_FALSE(sight->GetGameObject().ActiveSelf());
  EXPECT_EQ(Count("human", "weapon"), 0);
}

}  // namespace
}  // namespace humanstest

namespace humanstest {
namespace {

// The human's own eyes, scanning for real: a patience bar in the interface and the mosquito
// a body on its layer 3 m in front of them.
class Eyes : public HumanFixture {
 protected:
  // The bar is required, since the eyes do not scan without one, and the collider gives the
  // physics query a body to find. The mask is built from the same layer name as the mosquito's, so
  // the two cannot drift apart.
  Eyes() {
    auto* ui = world.CreateObject("Ui")->AddComponent<game::UiManager>();
    ui->PateinceBar = world.CreateObject("Bar")->AddComponent<engine::Image>();
    auto& mosquito = area->GetGameObject();
    mosquito.SetLayer(engine::Physics::NameToLayer(world, "Animal"));
    mosquito.AddComponent<engine::SphereCollider>()->radius = 0.05f;
    area->GetTransform().SetPosition({0, 1.5f, 3});
    sight->viewRadius = 6;
    sight->viewAngle = 90;
    sight->heightThreshold = 1;
    sight->targetMask = engine::LayerMask{1u << engine::Physics::NameToLayer(world, "Animal")};
  }
};

// Filling takes 5 s, so 4.8 s falls just short and 5.2 s is past it. The flag must clear as soon
// as the meter leaves full, after two frames, and not wait for it to drain.
TEST_F(Eyes, RunOutOfPatienceAfterFiveSecondsInViewAndRegainItTheFrameTheyLoseSight) {
  Wake();
  Run(4.8);
  EXPECT_FALSE(controller->PatienceMeterEmpty);
  Run(0.4);
  EXPECT_TRUE(controller->PatienceMeterEmpty);
  area->GetTransform().SetPosition({0, 1.5f, -3});  // behind the human
  world.RunFrame(0.02);
  world.RunFrame(0.02);
  EXPECT_FALSE(controller->PatienceMeterEmpty);
}

}  // namespace
}  // namespace humanstest
