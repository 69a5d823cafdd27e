/*
 * Checks how task spots are handed out and what a spot does while somebody works there. The
 * manager picks a row by the GameManager's current level and a list in it by family member. A spot
 * switches its sound through HandleSound, which heeds the effects preference, and its effects and
 * door through PlayTaskPropAnimation, whose changes are read back from recorded events.
 * Preferences live in memory and belong to the fixture, so no test sees another's settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/GameEventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceManager.h"
#include "game/humans/tasks/EnemyAiTask.h"
#include "game/humans/tasks/TasksManager.h"
#include "game/levels/props/DoorOpenClose.h"
#include "game/sound/SoundManager.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

class Tasks : public ::testing::Test {
 protected:
  // The store is put in place before any game object exists, so whatever reads a preference while
  // waking reads this one.
  Tasks() {
    game::PreferenceManager::UseStore(&store);
    hub = t.world.CreateObject("Hub")->AddComponent<game::GameEventHandler>();
    gameManager = t.world.CreateObject("GameManager")->AddComponent<game::GameManager>();
  }
  // The preference manager holds a static pointer to a member of this fixture. The destructor's
  // body runs before the members are destroyed, so the pointer is let go while the store is still
  // alive.
  ~Tasks() override { game::PreferenceManager::UseStore(nullptr); }

  game::EnemyAiTask* Spot(const std::string& name, game::AiTasks task) {
    auto* o = t.world.CreateObject(name);
    // Kept inactive until the source and the task are set up, so that waking finds them complete.
    // The tests use spot->Sound without assigning it: the spot picks up the audio source on its
    // own object.
    o->SetActive(false);
    auto* source = o->AddComponent<engine::AudioSource>();
    // Without this the source could start by itself on activation, and IsPlaying would say nothing
    // about HandleSound.
    source->playOnAwake = false;
    source->loop = true;
    source->clip = clip.get();
    auto* spot = o->AddComponent<game::EnemyAiTask>();
    spot->MyTask = task;
    o->SetActive(true);
    return spot;
  }

  TestWorld t;
  // Takes the world's log, so it has to be declared after t: members are built in the order of
  // declaration.
  engine::PreferenceStore store{engine::PreferenceStore::InMemory{}, t.world.GetLog()};
  game::GameEventHandler* hub = nullptr;
  game::GameManager* gameManager = nullptr;
  std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Tone("stir", 300, 1);
};

TEST_F(Tasks, EachFamilyMemberGetsItsListForTheCurrentLevel) {
  auto* bed = Spot("Sleeping", game::AiTasks::Sleeping);
  auto* stove = Spot("Cooking", game::AiTasks::Cooking);
  auto* sofa = Spot("ReadingBook", game::AiTasks::ReadingBook);
  auto* manager = t.world.CreateObject("Tasks")->AddComponent<game::TasksManager>();
  manager->levelTasks.resize(2);
  // The wife has a list in row 0 as well, so a lookup in the wrong row would return the bed in
  // place of the stove.
  manager->levelTasks[0].Wife_Tasks = {bed};
  manager->levelTasks[1].Husband_Tasks = {sofa, bed};
  manager->levelTasks[1].Wife_Tasks = {stove};
  gameManager->CurrentLevel = 1;
  using Spots = std::vector<engine::Ref<game::EnemyAiTask>>;
  EXPECT_EQ(manager->PlugInTasks(game::AIType::Husband), (Spots{sofa, bed}));
  EXPECT_EQ(manager->PlugInTasks(game::AIType::Wife), (Spots{stove}));
  EXPECT_TRUE(manager->PlugInTasks(game::AIType::Child).empty());
  // A value outside the family gives an empty list too, and as the next check shows, without
  // logging an error.
  EXPECT_TRUE(manager->PlugInTasks(static_cast<game::AIType>(7)).empty());
  EXPECT_EQ(t.log.Count(engine::LogLevel::Error), 0);
}

TEST_F(Tasks, ALevelTheTableDoesNotCoverGivesNoSpotsAndSaysWhy) {
  auto* manager = t.world.CreateObject("Tasks")->AddComponent<game::TasksManager>();
  manager->levelTasks.resize(2);
  manager->levelTasks[1].Child_Tasks = {Spot("Sleeping_Child", game::AiTasks::Sleeping)};
  // Rows 0 and 1 exist, so 2 is the first index past the end. Row 1 has a child's task, which
  // would show up here if the lookup fell back to the last row.
  gameManager->CurrentLevel = 2;
  EXPECT_TRUE(manager->PlugInTasks(game::AIType::Child).empty());
  EXPECT_TRUE(t.log.Contains("no tasks for level index 2")) << t.log.Text(engine::LogLevel::Error);
}

TEST_F(Tasks, ASecondManagerRemovesItselfWhileTheFirstLives) {
  auto* first = t.world.CreateObject("Tasks")->AddComponent<game::TasksManager>();
  auto* secondObject = t.world.CreateObject("MoreTasks");
  secondObject->AddComponent<game::TasksManager>();
  // A Ref tests false once its object is destroyed, which a raw pointer could not tell.
  engine::Ref<engine::GameObject> second = secondObject;
  t.world.RunFrame(0.02);
  EXPECT_FALSE(second);
  EXPECT_EQ(game::TasksManager::Instance.Get(), first);
  // Once the first is gone (a new scene), the next one takes over.
  t.world.Destroy(&first->GetGameObject());
  t.world.RunFrame(0.02);
  auto* third = t.world.CreateObject("Tasks")->AddComponent<game::TasksManager>();
  t.world.RunFrame(0.02);
  EXPECT_EQ(game::TasksManager::Instance.Get(), third);
}

TEST_F(Tasks, TheTaskSoundFollowsWork) {
  t.world.CreateObject("Sound")->AddComponent<game::SoundManager>();
  auto* stove = Spot("Cooking", game::AiTasks::Cooking);
  t.world.RunFrame(0.02);
  stove->HandleSound(true);
  EXPECT_TRUE(stove->Sound->IsPlaying());
  stove->HandleSound(false);
  EXPECT_FALSE(stove->Sound->IsPlaying());
}

TEST_F(Tasks, WithEffectsOffTheTaskSoundNeitherStartsNorStops) {
  // Has to come before the SoundManager is created: the assertion below expects the setting to be
  // in force at once, with no frame in between.
  game::PreferenceManager::SetIsSoundEnabled(false);
  t.world.CreateObject("Sound")->AddComponent<game::SoundManager>();
  ASSERT_FALSE(game::SoundManager::instance->EffectsEnabled());
  auto* stove = Spot("Cooking", game::AiTasks::Cooking);
  t.world.RunFrame(0.02);
  stove->HandleSound(true);
  EXPECT_FALSE(stove->Sound->IsPlaying());
  // Started directly on the source, past the task, so there is a playing sound for
  // HandleSound(false) to leave alone.
  stove->Sound->Play();
  stove->HandleSound(false);
  EXPECT_TRUE(stove->Sound->IsPlaying());
}

TEST_F(Tasks, TheLevelsEndSilencesEveryTaskSound) {
  auto* stove = Spot("Cooking", game::AiTasks::Cooking);
  auto* shower = Spot("TakingShowerStanding", game::AiTasks::TakingShowerStanding);
  t.world.RunFrame(0.02);  // Start: they listen to the hub
  stove->HandleSound(true);
  shower->HandleSound(true);
  // The sounds are checked right after this call, so they must stop within it and not in a later
  // frame.
  hub->LevelEnded();
  EXPECT_FALSE(stove->Sound->IsPlaying());
  EXPECT_FALSE(shower->Sound->IsPlaying());
}

TEST_F(Tasks, WorkShowsTheEffectsAndTellsTheLogOncePerChange) {
  std::vector<std::string> seen;
  t.world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
      [&](const engine::RecordedEvent& e) {
        // Human records without a task give an empty string here, where at() would throw.
        if (e.kind == "human") seen.push_back(e.name + " " + e.args.value("task", ""));
      });
  auto* tub = Spot("ShowerInJacquize", game::AiTasks::ShowerInJacquize);
  auto* steam = t.world.CreateObject("Steam");
  auto* bubbles = t.world.CreateObject("Bubbles");
  steam->SetActive(false);
  // The gap in the middle is deliberate: bubbles are hidden later only if the loop skips the null
  // entry and goes on. Steam starts hidden and bubbles start shown, so both starting points are
  // covered.
  tub->VFX = {steam, nullptr, bubbles};
  tub->PlayTaskPropAnimation(true);
  EXPECT_TRUE(steam->ActiveSelf());
  EXPECT_TRUE(bubbles->ActiveSelf());
  tub->PlayTaskPropAnimation(false);
  tub->PlayTaskPropAnimation(false);  // every change of behaviour ends work again
  EXPECT_FALSE(steam->ActiveSelf());
  EXPECT_FALSE(bubbles->ActiveSelf());
  EXPECT_EQ(seen, (std::vector<std::string>{"task-started ShowerInJacquize",
                                            "task-ended ShowerInJacquize"}));
}

// The task's door opens while somebody works there and shuts when they leave; the log tells
// each change once, as the end of work comes at every change of behaviour.
TEST_F(Tasks, TheTasksDoorOpensForWorkAndShutsAfter) {
  std::vector<std::string> seen;
  t.world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
      [&](const engine::RecordedEvent& e) {
        // dump writes the keys in alphabetical order, which fixes the order of door, open and spot
        // in the expected strings.
        if (e.kind == "human" && e.name == "task-door") seen.push_back(e.args.dump());
      });
  auto* toilet = Spot("SittingOnToilet", game::AiTasks::SittingOnToilet);
  auto* door = t.world.CreateObject("Door_HallBathroom")->AddComponent<game::DoorOpenClose>();
  toilet->doorOpenClose = door;
  toilet->PlayTaskPropAnimation(true);
  // IsOpen returns an optional; an empty one equals neither true nor false, so a door that has no
  // state yet fails both checks.
  EXPECT_EQ(door->IsOpen(), std::optional<bool>(true));
  toilet->PlayTaskPropAnimation(false);
  toilet->PlayTaskPropAnimation(false);
  EXPECT_EQ(door->IsOpen(), std::optional<bool>(false));
  EXPECT_EQ(seen, (std::vector<std::string>{
                      R"({"door":"Door_HallBathroom","open":true,"spot":"SittingOnToilet"})",
                      R"({"door":"Door_HallBathroom","open":false,"spot":"SittingOnToilet"})"}));
}

}  // namespace
