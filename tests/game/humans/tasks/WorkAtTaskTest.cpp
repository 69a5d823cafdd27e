/*
 * Checks what happens to a human's body, props, sound and sucking points when it starts and leaves
 * work at a spot, and how the controller picks its next spot and spaces its voice lines. The
 * fixture completes the human while it is inactive, then wakes it; StartWorkAt stands in for the
 * walk by setting the task fields itself. The placement tests compare the body with the spot and
 * its end position after one frame and again once the movements must be over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/core/RunLog.h"
#include "game/humans/body/EnemyPropsHandler.h"
#include "game/humans/states/HumanFixture.h"
#include "game/humans/tasks/EnemyAiTask.h"
#include "game/mosquito/BloodSuckingPoint.h"
#include "game/sound/SoundManager.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Turns about the upward axis; a positive angle swings +Z towards +X, so Yaw(90) faces along +X.
Quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}

// inverse(a) * b is the turn that leads from a to b, and its angle is the result: Yaw(0) and
// Yaw(90) give 90. Normalizing keeps rounding in the product from distorting the angle.
float DegreesBetween(Quat a, Quat b) {
  return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

// The fixture's human on a floor, with an agent, a collider, a front and a back sucking point
// and a props handler holding a book; a task spot 3 m away turned 90 degrees, whose end
// position stands 0.5 m further on and turned 45 degrees more, so the three places differ.
class WorkAtTask : public humanstest::HumanFixture {
 protected:
  WorkAtTask() {
    BuildFloor();
    agent = humanObject->AddComponent<engine::NavMeshAgent>();
    collider = humanObject->AddComponent<engine::CapsuleCollider>();
    props = humanObject->AddComponent<game::EnemyPropsHandler>();
    book = world.CreateObject("Book", &humanObject->GetTransform());
    book->SetActive(false);
    props->book = book;
    for (const char* side : {"Front", "Back"}) {
      auto* o = world.CreateObject(side, &humanObject->GetTransform());
      auto* point = o->AddComponent<game::BloodSuckingPoint>();
      point->BloodAvailableInPoint = 40;
      // A point goes into the common list and into the list of its side, since the task closes and
      // opens points by side.
      body->bloodSuckingPoints.push_back(point);
      (std::string(side) == "Front" ? body->frontBloodSuckingPoints : body->backBloodSuckingPoints)
          .push_back(point);
    }
    auto* spotObject = world.CreateObject("Spot");
    spotObject->GetTransform().SetPositionAndRotation({3, 0, 0}, Yaw(90));
    // Inactive until its sound, task and end position are in place, so the task wakes complete.
    spotObject->SetActive(false);
    auto* sound = spotObject->AddComponent<engine::AudioSource>();
    sound->playOnAwake = false;
    sound->loop = true;
    sound->clip = stir.get();
    spot = spotObject->AddComponent<game::EnemyAiTask>();
    auto* end = world.CreateObject("EndPos", &spotObject->GetTransform());
    // The spot's 90 degree turn carries local +Z to world +X, so this lands at (3.5, 0, 0); with
    // the 45 degrees below it faces 135 degrees.
    end->GetTransform().SetLocalPosition({0, 0, 0.5f});
    end->GetTransform().SetLocalRotation(Yaw(45));
    spot->EndPos = &end->GetTransform();
    spotObject->SetActive(true);
    world.CreateObject("Sound")->AddComponent<game::SoundManager>();
    // Comes after all the parts are attached, so that the human's start-up finds them.
    Wake();
    Run(0.1);  // the floor is baked
  }

  // What the perform-task action does when the human arrives.
  void StartWorkAt(game::AiTasks task) {
    spot->MyTask = task;
    // The transform and the task are set as a pair, and before DoingTask, which works on the spot
    // they name.
    controller->CurrentTaskTransform = &spot->GetTransform();
    controller->enemyAiTask = spot;
    controller->DoingTask(true);
  }

  Vec3 Here() const { return humanObject->GetTransform().Position(); }
  Quat Facing() const { return humanObject->GetTransform().Rotation(); }

  engine::NavMeshAgent* agent = nullptr;
  engine::CapsuleCollider* collider = nullptr;
  game::EnemyPropsHandler* props = nullptr;
  engine::GameObject* book = nullptr;
  game::EnemyAiTask* spot = nullptr;
  std::shared_ptr<engine::AudioClip> stir = engine::AudioClip::Tone("stir", 300, 1);
};

// Where the body ends up and which way it faces are chosen separately: Sleeping lies at the end
// position but takes the spot's rotation, while ShowerInJacquize takes both from the end position.
enum class Place { EndPos, Spot };
enum class Turn { Spot, EndPos };

// One row of expectations. The two switches are checked straight after work starts, before any
// frame has run; the place and the turn after one frame and again after the longest movement.
struct PlacementCase {
  game::AiTasks task;
  bool agentOn;
  bool colliderOn;
  Place place;
  bool moveTweened;  // over 2 s, else at once
  Turn turn;
  bool turnTweened;  // over 1 s, else at once
};

class Placement : public WorkAtTask, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, TheTaskPutsTheBodyWhereItWorks) {
  const PlacementCase& c = GetParam();
  const Vec3 start = Here();
  const Quat startFacing = Facing();
  StartWorkAt(c.task);
  const Vec3 target =
      c.place == Place::EndPos ? spot->EndPos->Position() : spot->GetTransform().Position();
  const Quat facing =
      c.turn == Turn::EndPos ? spot->EndPos->Rotation() : spot->GetTransform().Rotation();
  EXPECT_EQ(agent->Enabled(), c.agentOn);
  EXPECT_EQ(collider->Enabled(), c.colliderOn);
  // One frame of 0.02 s is 1% of a 2 s move and 2% of a 1 s turn. What happens at once is finished
  // by now, while a gradual change has barely begun: some 3.5 m or 90 degrees remain.
  world.RunFrame(0.02);
  if (c.moveTweened) {
    EXPECT_GT(glm::distance(Here(), target), 1.0f) << "the move takes its time";
    EXPECT_LT(glm::distance(Here(), target), glm::distance(start, target));
  } else {
    EXPECT_LT(glm::distance(Here(), target), 0.01f);
  }
  if (c.turnTweened) {
    EXPECT_GT(DegreesBetween(Facing(), facing), 45.0f) << "the turn takes its time";
    EXPECT_LT(DegreesBetween(Facing(), facing), DegreesBetween(startFacing, facing));
  } else {
    EXPECT_LT(DegreesBetween(Facing(), facing), 0.5f);
  }
  // Longer than the 2 s move, so every case must have arrived, whether by steps or at once.
  Run(2.2);
  EXPECT_LT(glm::distance(Here(), target), 0.01f);
  EXPECT_LT(DegreesBetween(Facing(), facing), 0.5f);
}

using game::AiTasks;
// The agent stays on in just the two rows that work at the spot itself; the rows that use the end
// position switch it off. The task's name becomes the test's name, and test names must be unique,
// so a task can have one row here.
INSTANTIATE_TEST_SUITE_P(
    Tasks, Placement,
    ::testing::Values(
        PlacementCase{AiTasks::Sleeping, false, false, Place::EndPos, true, Turn::Spot, false},
        PlacementCase{AiTasks::ReadingNewspaper, false, true, Place::EndPos, false, Turn::Spot,
                      false},
        PlacementCase{AiTasks::ReadingBook, false, true, Place::EndPos, true, Turn::Spot, false},
        PlacementCase{AiTasks::LookingInWardrobe, true, true, Place::Spot, false, Turn::Spot, true},
        PlacementCase{AiTasks::Cooking, true, true, Place::Spot, false, Turn::Spot, true},
        PlacementCase{AiTasks::SittingOnToilet, false, false, Place::EndPos, false, Turn::Spot,
                      true},
        PlacementCase{AiTasks::TakingShowerStanding, false, false, Place::EndPos, false, Turn::Spot,
                      true},
        PlacementCase{AiTasks::ShowerInJacquize, false, false, Place::EndPos, false, Turn::EndPos,
                      false},
        PlacementCase{AiTasks::Cleaning, false, false, Place::EndPos, false, Turn::Spot, false},
        PlacementCase{AiTasks::SleepingOnSide, false, false, Place::EndPos, false, Turn::Spot,
                      false},
        PlacementCase{AiTasks::EatingSoup, false, false, Place::EndPos, false, Turn::Spot, false}),
    [](const auto& info) { return game::EnumName(info.param.task); });

TEST_F(WorkAtTask, ATaskNumberOutsideTheListPlacesNobody) {
  const Vec3 start = Here();
  const Quat facing = Facing();
  StartWorkAt(static_cast<AiTasks>(42));
  // Long enough for a 2 s move to finish, so a movement started by mistake would show up in the
  // distance.
  Run(2.2);
  EXPECT_LT(glm::distance(Here(), start), 0.01f);
  EXPECT_LT(DegreesBetween(Facing(), facing), 0.5f);
  EXPECT_TRUE(agent->Enabled());
  EXPECT_TRUE(collider->Enabled());
}

// Starting work opens only the task's side, shows its prop, plays its sound and its clip;
// leaving undoes all of it.
TEST_F(WorkAtTask, WorkShowsThePropPlaysTheSoundAndOpensOneSideUntilTheHumanLeaves) {
  // Back is chosen so that the front point has to close, and ReadingBook because the book is the
  // prop this fixture provides.
  spot->BloodSuckingDirection = "Back";
  StartWorkAt(AiTasks::ReadingBook);
  world.RunFrame(0.02);
  EXPECT_TRUE(book->ActiveSelf());
  EXPECT_TRUE(spot->Sound->IsPlaying());
  EXPECT_FALSE(body->frontBloodSuckingPoints[0]->CanSitOnPoint());
  EXPECT_TRUE(body->backBloodSuckingPoints[0]->CanSitOnPoint());
  EXPECT_EQ(Count("human", "task-started"), 1);
  EXPECT_EQ(Count("human", "prop-shown"), 1);

  controller->DoingTask(false);
  world.RunFrame(0.02);
  EXPECT_FALSE(book->ActiveSelf());
  EXPECT_FALSE(spot->Sound->IsPlaying());
  // The front point was shut during work, so this shows that leaving opens the other side again.
  EXPECT_TRUE(body->frontBloodSuckingPoints[0]->CanSitOnPoint());
  EXPECT_EQ(Count("human", "task-ended"), 1);
  EXPECT_EQ(Count("human", "prop-hidden"), 1);
}

// A spot without a task of its own leaves the last task in force: working there repeats it.
TEST_F(WorkAtTask, ASpotWithoutATaskKeepsThePreviousOne) {
  auto* bare = world.CreateObject("Bare");
  bare->GetTransform().SetPosition({-2, 0, 1});
  // Other has no task component either, so the remembered task stays the same whichever spots are
  // drawn on the way to the bare one.
  controller->Waypoints = {&spot->GetTransform(), &bare->GetTransform(),
                           &world.CreateObject("Other")->GetTransform()};
  controller->CurrentTaskTransform = &spot->GetTransform();
  controller->enemyAiTask = spot;
  // Draw until the bare spot comes up.
  for (int i = 0; i < 50 && controller->CurrentTaskTransform != &bare->GetTransform(); ++i) {
    // Each draw also updates CurrentTaskTransform, which the loop condition watches; the assertion
    // below catches 50 draws without the bare spot.
    controller->GetRandomTransform();
  }
  ASSERT_EQ(controller->CurrentTaskTransform.Get(), &bare->GetTransform());
  EXPECT_EQ(controller->enemyAiTask.Get(), spot);
}

TEST_F(WorkAtTask, WithThreeSpotsOrMoreTheNextIsNeverTheOneAtHandAndAllComeUp) {
  std::vector<engine::Transform*> spots;
  for (int i = 0; i < 4; ++i)
    spots.push_back(&world.CreateObject("S" + std::to_string(i))->GetTransform());
  controller->Waypoints.assign(spots.begin(), spots.end());
  std::vector<int> picked(spots.size(), 0);
  engine::Transform* at = nullptr;
  // at starts as null, so the first draw may be any spot; from then on each draw must differ from
  // the one before.
  for (int i = 0; i < 200; ++i) {
    engine::Transform* next = controller->GetRandomTransform();
    ASSERT_NE(next, at);
    at = next;
    for (size_t k = 0; k < spots.size(); ++k) picked[k] += spots[k] == next;
  }
  // 200 draws over 4 spots average 50 each. Asking for more than 20 leaves wide room for chance,
  // yet fails if a spot is hardly ever picked.
  for (int n : picked) EXPECT_GT(n, 20);
}

// At most one line in 2.5 s; a line asked for too soon is dropped, not kept for later.
TEST_F(WorkAtTask, AVoiceLineWithinTwoAndAHalfSecondsOfTheLastIsDropped) {
  auto found = engine::AudioClip::Tone("found", 500, 0.5f);
  auto lost = engine::AudioClip::Tone("lost", 400, 0.5f);
  controller->PlayVO(found.get());
  // Asked in the same instant as the first line, so it is refused and leaves no voice record.
  controller->PlayVO(lost.get());
  EXPECT_EQ(Count("human", "voice"), 1);
  Run(2.3);
  controller->PlayVO(lost.get());
  EXPECT_EQ(Count("human", "voice"), 1) << "still too soon";
  Run(0.3);
  EXPECT_EQ(Count("human", "voice"), 1) << "the dropped line does not come later";
  // 2.6 s after the first line this one is accepted, though another was refused 0.3 s ago: a
  // refused line does not restart the wait.
  controller->PlayVO(lost.get());
  EXPECT_EQ(Count("human", "voice"), 2);
  controller->PlayVO(nullptr);
  EXPECT_EQ(Count("human", "voice"), 2);
}

}  // namespace
