/*
 * Checks which blood points of a human can be sat on while it performs a task, after it leaves the
 * task, and when a point is drained or a list entry is empty. The human is put together by hand in
 * a small built level, because the kind of level decides whether the task's side counts at all.
 * Each test calls Build first, since the human and the task are null until then, and most read the
 * result through States.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../levels/LevelFixture.h"
#include "engine/core/GameObject.h"
#include "game/humans/body/Human.h"
#include "game/humans/tasks/EnemyAiTask.h"
#include "game/mosquito/BloodSuckingPoint.h"

namespace {

// A human with two points on its front and one on its back, in a built level of the given
// kind, and a task spot whose side the cases set.
class HumanSides : public leveltest::LevelFixture {
 protected:
  void Build(const std::string& levelFile) {
    Start({levelFile}, 0);
    auto* body = world.CreateObject("Body");
    human = body->AddComponent<game::Human>();
    // This order is the order of bloodSuckingPoints, and so of the strings from States and of
    // SideCase::expected. Each point also goes into exactly one of the two side lists.
    for (const char* name : {"Chest", "Belly", "Back"}) {
      auto* pointObject = world.CreateObject(name, &body->GetTransform());
      auto* glow = world.CreateObject("Glow", &pointObject->GetTransform());
      glow->SetActive(false);
      auto* point = pointObject->AddComponent<game::BloodSuckingPoint>();
      // The blood is above zero so that the points do not count as drained; the rash test empties
      // one on purpose.
      point->BloodAvailableInPoint = 50;
      point->GlowingCircle = glow;
      point->ToggleCanSitOnPoint(false);
      human->bloodSuckingPoints.push_back(point);
      (std::string(name) == "Back" ? human->backBloodSuckingPoints : human->frontBloodSuckingPoints)
          .push_back(point);
    }
    task = world.CreateObject("Spot")->AddComponent<game::EnemyAiTask>();
    world.RunFrame(0.02);
  }

  // "open" or "shut" for each point in order, glow included: open means it can be sat on
  // and shows its circle.
  std::vector<std::string> States() const {
    // Reading the states also checks them: a point whose circle disagrees with its seat fails
    // here, in whichever test made the call.
    std::vector<std::string> out;
    for (const auto& point : human->bloodSuckingPoints) {
      bool glowing = point->GlowingCircle->ActiveSelf();
      EXPECT_EQ(glowing, point->CanSitOnPoint()) << point->Name();
      out.push_back(point->CanSitOnPoint() ? "open" : "shut");
    }
    return out;
  }

  game::Human* human = nullptr;
  game::EnemyAiTask* task = nullptr;
};

struct SideCase {
  const char* level;
  const char* side;
  std::vector<std::string> expected;  // chest, belly, back
};

// The parameter is added through an interface, so HumanSides itself stays free of it and can still
// serve the plain TEST_F cases below.
class HumanSideCases : public HumanSides, public ::testing::WithParamInterface<SideCase> {};

TEST_P(HumanSideCases, TheTaskNamesTheOpenSideExceptInTaskLevels) {
  const SideCase& c = GetParam();
  Build(c.level);
  // Every point starts in the state opposite to the expected one, so each must be set.
  for (size_t i = 0; i < c.expected.size(); ++i) {
    // An expected "open" starts as shut and the other way round. For "Front" in the sequence level
    // the points start shut, shut, open and must all flip.
    human->bloodSuckingPoints[i]->ToggleCanSitOnPoint(c.expected[i] == "shut");
  }
  task->BloodSuckingDirection = c.side;
  human->HandleSuckingPointsWhenPerformingTask(task);
  EXPECT_EQ(States(), c.expected);
}

// In the sequence level a side that matches neither word leaves all three points open. In the task
// level the points are shut whatever the side says.
INSTANTIATE_TEST_SUITE_P(
    Sides, HumanSideCases,
    ::testing::Values(SideCase{"SequenceBox.json", "Front", {"open", "open", "shut"}},
                      SideCase{"SequenceBox.json", "Back", {"shut", "shut", "open"}},
                      SideCase{"SequenceBox.json", "", {"open", "open", "open"}},
                      // The sides are exact words.
                      SideCase{"SequenceBox.json", "front", {"open", "open", "open"}},
                      SideCase{"TaskBox.json", "Front", {"shut", "shut", "shut"}},
                      SideCase{"TaskBox.json", "", {"shut", "shut", "shut"}}));

TEST_F(HumanSides, LeavingWorkOpensTheOtherSideAgain) {
  Build("SequenceBox.json");
  task->BloodSuckingDirection = "Back";
  human->HandleSuckingPointsWhenPerformingTask(task);
  // The task has shut the chest and the belly, so these two must be opened again while the back
  // stays open.
  human->EnableAllBloodSuckingPoints();
  EXPECT_EQ(States(), (std::vector<std::string>{"open", "open", "open"}));
}

TEST_F(HumanSides, AnEmptyPointIsSkippedAndARashShowsOnADrainedOne) {
  Build("SequenceBox.json");
  // The empty entry goes first, so the method meets it before the real points; stopping there
  // would leave the rash hidden.
  human->frontBloodSuckingPoints.insert(human->frontBloodSuckingPoints.begin(), nullptr);
  auto* drained = human->bloodSuckingPoints[0].Get();
  auto* rash = world.CreateObject("Rash", &drained->GetTransform());
  rash->SetActive(false);
  drained->Rash = rash;
  drained->SetBloodToZero();
  task->BloodSuckingDirection = "Front";
  human->HandleSuckingPointsWhenPerformingTask(task);
  EXPECT_TRUE(rash->ActiveSelf());
  EXPECT_FALSE(drained->GlowingCircle->ActiveSelf());
  // The belly comes after both the empty entry and the drained chest, so its opening shows that
  // neither ends the loop.
  EXPECT_TRUE(human->bloodSuckingPoints[1]->CanSitOnPoint());
}

TEST_F(HumanSides, ARandomPointComesFromAllPointsAndNoneFromNone) {
  Build("SequenceBox.json");
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 300; ++i) {
    auto* point = human->GetRandomSuckingPoint();
    for (size_t k = 0; k < 3; ++k) seen[k] += human->bloodSuckingPoints[k].Get() == point;
  }
  // With an even choice each point is expected about 100 times in 300 draws. The standard
  // deviation is about 8, so a limit of 50 is far from chance failures yet catches a point that is
  // hardly picked.
  for (int n : seen) EXPECT_GT(n, 50);
  human->bloodSuckingPoints.clear();
  EXPECT_EQ(human->GetRandomSuckingPoint(), nullptr);
}

}  // namespace
