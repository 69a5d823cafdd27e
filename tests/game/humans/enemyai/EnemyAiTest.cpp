#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/humans/enemyai/EnemyAi.h"
#include "game/humans/sight/LineOfSight.h"
#include "game/humans/tasks/EnemyAiTask.h"
#include "game/mosquito/MosquitoHealthManager.h"
#include "kit/locomotion/CreatureController.h"
#include "support/TestWorld.h"

namespace {

using game::AIState;
using ::testing::ElementsAre;

// One EnemyAi human on a 40 x 40 m floor with two task spots 12 m apart, and a mosquito
// with health and locomotion. The human's eyes do not scan: a test says what they see.
class EnemyAiTest : public ::testing::Test {
 protected:
  EnemyAiTest() {
    surface = world.CreateObject("Floor")->AddComponent<engine::NavMeshSurface>();
    Slab({0, -0.5f, 0}, 40);
    world.RunFrame(0.02);  // baked
    auto* m = world.CreateObject("Mosquito");
    mosquito = &m->GetTransform();
    health = m->AddComponent<game::MosquitoHealthManager>();
    locomotion = m->AddComponent<kit::CreatureController>();
    m->GetTransform().SetPosition({0, 1, 15});
    stove = Spot("Stove", {-6, 0, 0}, game::AiTasks::Cooking, 2);
    wardrobe = Spot("Wardrobe", {6, 0, 0}, game::AiTasks::LookingInWardrobe, 1);
    damagePanel = world.CreateObject("DamagePanel");
    damagePanel->SetActive(false);

    human = world.CreateObject("Husband");
    human->SetActive(false);
    agent = human->AddComponent<engine::NavMeshAgent>();
    agent->acceleration = 50;
    ai = human->AddComponent<game::EnemyAi>();
    auto* eyes = world.CreateObject("Eyes", &human->GetTransform());
    eyes->GetTransform().SetLocalPosition({0, 1.6f, 0});
    sight = eyes->AddComponent<game::LineOfSight>();
    sight->EnableDetection = false;
    ai->lineOfSight = sight;
    ai->roamingPoints = {stove, wardrobe};
    ai->DamagePanel = damagePanel;
    ai->walkSpeed = 4;
    world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
        [this](const engine::RecordedEvent& e) {
          if (e.kind == "enemyai") events.push_back({e.name, e.args, world.GetTime().GameTime()});
        });
  }

  // A walkable slab 1 m thick and `size` m square, its centre at `at`.
  void Slab(engine::Vec3 at, float size) {
    auto* slab = world.CreateObject("Slab", &surface->GetTransform());
    slab->GetTransform().SetPosition(at);
    slab->GetTransform().SetLocalScale({size, 1, size});
    slab->AddComponent<engine::NavMeshSource>()->kind = engine::NavSourceKind::Walkable;
  }
  game::EnemyAiTask* Spot(const char* name, engine::Vec3 at, game::AiTasks task, float seconds) {
    auto* o = world.CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* spot = o->AddComponent<game::EnemyAiTask>();
    spot->MyTask = task;
    spot->MyTaskDuration = seconds;
    return spot;
  }
  void Wake() {
    human->SetActive(true);
    world.RunFrame(0.02);
  }
  void See(bool seen) {
    sight->visibleTargets.clear();
    if (seen) sight->visibleTargets.push_back(mosquito);
  }
  // Runs until the human is in `state`, for at most `seconds`; false when it never got there.
  bool RunUntil(AIState state, double seconds) {
    for (double s = 0; s < seconds; s += 0.02) {
      if (ai->currentState == state) return true;
      world.RunFrame(0.02);
    }
    return ai->currentState == state;
  }
  void Run(double seconds) { testing_support::RunSeconds(world, seconds); }

  struct Event {
    std::string name;
    nlohmann::json args;
    double time;
  };
  std::vector<std::string> States() const {
    std::vector<std::string> out;
    for (auto& e : events) {
      if (e.name == "state") {
        std::string to = e.args["to"];
        out.push_back(e.args.contains("spot") ? to + "@" + e.args["spot"].get<std::string>() : to);
      }
    }
    return out;
  }
  // Why the last search ended, or "" when none did.
  std::string SearchOver() const {
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
      if (e->name == "search-over") return e->args["why"];
    }
    return "";
  }
  std::vector<double> Times(const std::string& name) const {
    std::vector<double> out;
    for (auto& e : events) {
      if (e.name == name) out.push_back(e.time);
    }
    return out;
  }

  testing_support::TestWorld t;
  engine::World& world = t.world;
  engine::NavMeshSurface* surface = nullptr;
  engine::Transform* mosquito = nullptr;
  game::MosquitoHealthManager* health = nullptr;
  kit::CreatureController* locomotion = nullptr;
  game::EnemyAiTask* stove = nullptr;
  game::EnemyAiTask* wardrobe = nullptr;
  engine::GameObject* damagePanel = nullptr;
  engine::GameObject* human = nullptr;
  engine::NavMeshAgent* agent = nullptr;
  game::EnemyAi* ai = nullptr;
  game::LineOfSight* sight = nullptr;
  std::vector<Event> events;
};

// The rounds: walk to a spot, work there for its duration, walk on to the next, and back to
// the first once the list is done.
TEST_F(EnemyAiTest, WalksItsRoundsFromSpotToSpot) {
  Wake();
  EXPECT_EQ(ai->currentState, AIState::Roaming);
  EXPECT_FLOAT_EQ(agent->speed, 4);
  ASSERT_TRUE(RunUntil(AIState::DoingTask, 5));
  EXPECT_LT(glm::distance(human->GetTransform().Position(), stove->GetTransform().Position()), 3);
  double started = world.GetTime().GameTime();
  ASSERT_TRUE(RunUntil(AIState::Roaming, 5));
  EXPECT_NEAR(world.GetTime().GameTime() - started, 2, 0.05);
  EXPECT_EQ(ai->currentRoamingIndex, 1);
  ASSERT_TRUE(RunUntil(AIState::DoingTask, 8));
  ASSERT_TRUE(RunUntil(AIState::Roaming, 5));
  ASSERT_TRUE(RunUntil(AIState::DoingTask, 8));
  EXPECT_THAT(States(), ElementsAre("Roaming@Stove", "DoingTask@Stove", "Roaming@Wardrobe",
                                    "DoingTask@Wardrobe", "Roaming@Stove", "DoingTask@Stove"));
}

// Seen at work the mosquito is chased; within grab range the human stops and strikes, the
// first blow 0.3 s in and then one a second for as long as it stays in reach.
TEST_F(EnemyAiTest, ChasesWhatItSeesAndStrikesOnceASecondWithinReach) {
  Wake();
  ASSERT_TRUE(RunUntil(AIState::DoingTask, 5));
  mosquito->SetPosition(human->GetTransform().Position() + engine::Vec3(4, 1, 0));
  See(true);
  world.RunFrame(0.02);
  EXPECT_EQ(ai->currentState, AIState::Chase);
  EXPECT_FLOAT_EQ(agent->speed, ai->runSpeed);
  // It keeps running until it has the mosquito within reach.
  ASSERT_TRUE(RunUntil(AIState::Attack, 3));
  EXPECT_LE(glm::length(engine::Vec2(mosquito->Position().x - human->GetTransform().Position().x,
                                     mosquito->Position().z - human->GetTransform().Position().z)),
            ai->grabRange);
  EXPECT_TRUE(agent->IsStopped());
  double attackFrom = world.GetTime().GameTime();
  Run(0.34);
  ASSERT_EQ(Times("blow").size(), 1u);
  EXPECT_TRUE(damagePanel->ActiveSelf());
  EXPECT_EQ(locomotion->CurrentMode(), game::EnemyAi::kHitReactionMode);
  Run(3.06);
  std::vector<double> blows = Times("blow");
  ASSERT_EQ(blows.size(), 4u);
  EXPECT_NEAR(blows[0] - attackFrom, 0.3, 0.05);
  for (size_t i = 1; i < blows.size(); ++i) EXPECT_NEAR(blows[i] - blows[i - 1], 1, 0.03);
  EXPECT_EQ(ai->currentState, AIState::Attack);
  EXPECT_EQ(health->CurrentHealth, 100) << "the blows' damage comes from the attack clip";

  // Out of reach the blows stop and the overlay goes; still seen, the chase resumes.
  mosquito->SetPosition(human->GetTransform().Position() + engine::Vec3(3, 1, 0));
  Run(0.04);
  EXPECT_EQ(Times("blow").size(), 4u);
  EXPECT_FALSE(damagePanel->ActiveSelf());
  std::vector<std::string> states = States();
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states[states.size() - 2], "Search");
  EXPECT_EQ(states.back(), "Chase");
}

// The attack clip's striking frame costs 35 health only with the mosquito seen and in reach.
TEST_F(EnemyAiTest, TheStrikingFrameHurtsOnlyWithinReach) {
  Wake();
  mosquito->SetPosition(human->GetTransform().Position() + engine::Vec3(1, 1, 0));
  See(true);
  ai->enemyTarget = mosquito;
  ai->OnHitByHuman();
  EXPECT_EQ(health->CurrentHealth, 65);
  EXPECT_TRUE(damagePanel->ActiveSelf());

  mosquito->SetPosition(human->GetTransform().Position() + engine::Vec3(2, 1, 0));
  ai->OnHitByHuman();
  See(false);
  mosquito->SetPosition(human->GetTransform().Position() + engine::Vec3(1, 1, 0));
  ai->OnHitByHuman();
  EXPECT_EQ(health->CurrentHealth, 65);
  EXPECT_EQ(Times("hit").size(), 1u);
}

// Lost from sight, it runs to where it last saw the mosquito and, finding nothing there,
// goes back to its rounds; seen again on the way, the chase resumes.
TEST_F(EnemyAiTest, SearchesWhereTheMosquitoWasLastSeenThenGoesBackToWork) {
  Wake();
  mosquito->SetPosition({0, 1, 6});
  See(true);
  ASSERT_TRUE(RunUntil(AIState::Chase, 0.1));
  Run(0.2);
  engine::Vec3 lastSeen = ai->lastKnownPos;
  EXPECT_NEAR(lastSeen.x, 0, 0.1);
  EXPECT_NEAR(lastSeen.z, 6, 0.1);
  See(false);
  mosquito->SetPosition({0, 1, 18});
  world.RunFrame(0.02);
  EXPECT_EQ(ai->currentState, AIState::Search);
  ASSERT_TRUE(RunUntil(AIState::Roaming, 4));
  EXPECT_LT(glm::length(engine::Vec2(human->GetTransform().Position().x - lastSeen.x,
                                     human->GetTransform().Position().z - lastSeen.z)),
            ai->lastKnownDistance + 0.1f);
  EXPECT_EQ(SearchOver(), "arrived");

  ai->SetState(AIState::Search);
  See(true);
  world.RunFrame(0.02);
  EXPECT_EQ(ai->currentState, AIState::Chase);
}

// A place it cannot reach keeps no search going for ever: searchDuration after the mosquito
// was last seen the rounds go on.
TEST_F(EnemyAiTest, ASearchThatCannotArriveGivesUp) {
  Wake();
  ai->lastKnownPos = {0, 0, 60};  // off the floor
  ai->lastKnownTime = static_cast<float>(world.GetTime().GameTime());
  ai->SetState(AIState::Search);
  Run(ai->searchDuration - 0.2);
  EXPECT_EQ(ai->currentState, AIState::Search);
  ASSERT_TRUE(RunUntil(AIState::Roaming, 0.4));
  EXPECT_EQ(SearchOver(), "too long");
}

// A mosquito over another floor, farther above than HightThreshshold, is not chased from the
// rounds or the work; one over this floor is.
TEST_F(EnemyAiTest, ATargetOverAFarHigherFloorIsIgnored) {
  Slab({0, 29.5f, 0}, 10);  // an upper floor, 30 m up
  ASSERT_TRUE(surface->BuildNavMesh());
  Wake();
  mosquito->SetPosition({3, 31, 0});
  See(true);
  Run(5);
  EXPECT_NE(ai->currentState, AIState::Chase);
  EXPECT_THAT(States(), ::testing::Contains("DoingTask@Stove"));
  EXPECT_FALSE(ai->IsTargetOnNavMesh(mosquito->Position()));

  mosquito->SetPosition({3, 1, 0});
  world.RunFrame(0.02);
  EXPECT_EQ(ai->currentState, AIState::Chase);
}

// Confused, it pauses for ConfuseStateTimer and walks on, unless it sees the mosquito.
TEST_F(EnemyAiTest, AConfusedPauseEndsInTheRoundsOrAChase) {
  Wake();
  ai->SetState(AIState::Confuse);
  EXPECT_FLOAT_EQ(agent->speed, 0);
  Run(ai->ConfuseStateTimer - 0.1);
  EXPECT_EQ(ai->currentState, AIState::Confuse);
  ASSERT_TRUE(RunUntil(AIState::Roaming, 0.2));
  EXPECT_FLOAT_EQ(ai->currentConfuseStateTimer, ai->ConfuseStateTimer);

  ai->SetState(AIState::Confuse);
  See(true);
  world.RunFrame(0.02);
  EXPECT_EQ(ai->currentState, AIState::Chase);
}

}  // namespace
