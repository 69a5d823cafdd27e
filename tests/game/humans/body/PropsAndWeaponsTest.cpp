/*
 * Checks what a human holds and what a prop cut-scene does to the level around it. The first tests
 * switch props on by task and off again, watching both the objects and the recorded events; the
 * next ones show weapons by index and keep a torch flame aimed at a moving target. The last one
 * plays a whole cut-scene and compares the level during and after it. Small builder structs set up
 * the objects hidden, so whatever shows later was switched on by the code under test.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../levels/LevelFixture.h"
#include "engine/anim/Animator.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/core/GameObject.h"
#include "game/core/AiTasks.h"
#include "game/core/RunLog.h"
#include "game/humans/body/EnemyPropsHandler.h"
#include "game/humans/body/OnPropAnimationStart.h"
#include "game/humans/body/WeaponsContainer.h"
#include "game/humans/states/EnemyStateController.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

namespace {

using testing_support::TestWorld;

// A human holding every prop, all hidden; the handler's list is built when it wakes.
struct PropsHuman {
  // The body stays inactive until its fields are filled, because the handler collects its props on
  // waking. Activating it earlier would give a list of empty places.
  explicit PropsHuman(engine::World& world) {
    auto* body = world.CreateObject("Wife");
    body->SetActive(false);
    handler = body->AddComponent<game::EnemyPropsHandler>();
    for (auto field :
         {&game::EnemyPropsHandler::book, &game::EnemyPropsHandler::newspaper,
          &game::EnemyPropsHandler::spoon, &game::EnemyPropsHandler::Cloth,
          &game::EnemyPropsHandler::ShowerHead, &game::EnemyPropsHandler::JacquizeEffect,
          &game::EnemyPropsHandler::BowlSpoon}) {
      // The number is taken before the prop is added, so the book is Prop0, the spoon Prop2 and
      // the shower head Prop4. The names map below and the log test rely on this order.
      auto* prop = world.CreateObject("Prop" + std::to_string(all.size()), &body->GetTransform());
      prop->SetActive(false);
      handler->*field = prop;
      all.push_back(prop);
    }
    names = {{all[0], "book"},     {all[1], "newspaper"},  {all[2], "spoon"},
             {all[3], "Cloth"},    {all[4], "ShowerHead"}, {all[5], "JacquizeEffect"},
             {all[6], "BowlSpoon"}};
    body->SetActive(true);
  }

  // Returns the field names of the visible props as a set, so the comparison does not depend on
  // the order in which they were shown.
  std::set<std::string> Shown() const {
    std::set<std::string> out;
    for (auto* prop : all) {
      if (prop->ActiveSelf()) out.insert(names.at(prop));
    }
    return out;
  }

  game::EnemyPropsHandler* handler = nullptr;
  std::vector<engine::GameObject*> all;
  std::map<engine::GameObject*, std::string> names;
};

TEST(EnemyPropsHandler, EachTaskShowsItsPropsAndLeavingHidesThemAll) {
  const std::map<game::AiTasks, std::set<std::string>> table = {
      {game::AiTasks::None, {}},
      {game::AiTasks::Sleeping, {}},
      {game::AiTasks::ReadingNewspaper, {"newspaper"}},
      {game::AiTasks::ReadingBook, {"book"}},
      {game::AiTasks::LookingInWardrobe, {}},
      {game::AiTasks::Cooking, {"spoon"}},
      {game::AiTasks::SittingOnToilet, {}},
      {game::AiTasks::TakingShowerStanding, {}},
      {game::AiTasks::Cleaning, {"Cloth"}},
      {game::AiTasks::ShowerInJacquize, {"ShowerHead", "JacquizeEffect"}},
      {game::AiTasks::SleepingOnSide, {}},
      {game::AiTasks::EatingSoup, {"BowlSpoon"}},
  };
  TestWorld t;
  PropsHuman human(t.world);
  for (const auto& [task, expected] : table) {
    SCOPED_TRACE(game::EnumName(task));
    human.handler->ActivateProp(task);
    EXPECT_EQ(human.Shown(), expected);
    // Hiding everything between tasks keeps one task's props from being counted for the next, and
    // tests the leaving step for each task.
    human.handler->DeactivateAllProps();
    EXPECT_TRUE(human.Shown().empty());
  }
}

TEST(EnemyPropsHandler, MissingPropsAreSkippedAndTheListKeepsItsPlaces) {
  TestWorld t;
  PropsHuman human(t.world);
  // A second handler with only a spoon: its list still has seven places.
  auto* other = t.world.CreateObject("Child");
  other->SetActive(false);
  auto* handler = other->AddComponent<game::EnemyPropsHandler>();
  auto* spoon = t.world.CreateObject("Spoon", &other->GetTransform());
  handler->spoon = spoon;
  other->SetActive(true);
  // Six of the seven fields are null, yet they keep their places, so the spoon stays at index 2.
  // Dropping the empty ones would move it to index 0.
  ASSERT_EQ(handler->props.size(), 7u);
  EXPECT_EQ(handler->props[2].Get(), spoon);
  // This handler has no book, so the call must pass without effect and leave the handler able to
  // show the spoon next.
  handler->ActivateProp(game::AiTasks::ReadingBook);
  handler->ActivateProp(game::AiTasks::Cooking);
  EXPECT_TRUE(spoon->ActiveSelf());
  handler->DeactivateAllProps();
  EXPECT_FALSE(spoon->ActiveSelf());
}

TEST(EnemyPropsHandler, ThePlayerSeesPropsShownAndHiddenInTheLog) {
  TestWorld t;
  std::vector<std::string> seen;
  t.world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
      [&](const engine::RecordedEvent& e) {
        // Only events of the "human" kind are kept, so other things recorded in the world cannot
        // upset the exact list expected below.
        if (e.kind == "human") seen.push_back(e.name + " " + e.args.value("prop", ""));
      });
  PropsHuman human(t.world);
  human.handler->DeactivateAllProps();  // nothing was shown: nothing to tell
  human.handler->ActivateProp(game::AiTasks::ShowerInJacquize);
  human.handler->DeactivateAllProps();
  // Prop4 and Prop5 are the shower head and the JacquizeEffect. The events carry the object's own
  // name, not the field's, and props that did not change leave no event.
  EXPECT_EQ(seen, (std::vector<std::string>{"prop-shown Prop4", "prop-shown Prop5",
                                            "prop-hidden Prop4", "prop-hidden Prop5"}));
}

struct Weapons {
  explicit Weapons(engine::World& world) {
    auto* holder = world.CreateObject("Holder");
    container = holder->AddComponent<game::WeaponsContainer>();
    swatter = world.CreateObject("Swatter", &holder->GetTransform());
    torch = world.CreateObject("Torch", &holder->GetTransform());
    // The flame is a child of the torch, so swinging the torch both turns and moves it, which the
    // aiming test makes use of.
    flame = world.CreateObject("Flame", &torch->GetTransform());
    for (auto* o : {swatter, torch, flame}) o->SetActive(false);
    container->Weapons = {swatter, torch};
    container->SprayVFX = flame;
  }
  game::WeaponsContainer* container = nullptr;
  engine::GameObject* swatter = nullptr;
  engine::GameObject* torch = nullptr;
  engine::GameObject* flame = nullptr;
};

TEST(WeaponsContainer, ShowsTheChosenWeaponAndLeavesTheOthersAsTheyWere) {
  TestWorld t;
  Weapons w(t.world);
  w.container->ActivateWeapon(1);
  EXPECT_TRUE(w.torch->ActiveSelf());
  EXPECT_FALSE(w.swatter->ActiveSelf());
  w.container->ActivateWeapon(0);
  EXPECT_TRUE(w.swatter->ActiveSelf());
  EXPECT_TRUE(w.torch->ActiveSelf());  // not hidden by the other's choice
  // The list holds two weapons, so index 2 is the first one past the end; it must be reported in
  // the log rather than read.
  w.container->ActivateWeapon(2);
  EXPECT_TRUE(t.log.Contains("no weapon at index 2"));
}

TEST(WeaponsContainer, OnlyTheFireTorchHasAFlame) {
  TestWorld t;
  Weapons w(t.world);
  w.container->PlayWeaponVFX(0);
  EXPECT_FALSE(w.flame->ActiveSelf());
  // The torch itself is still hidden here. ActiveSelf reads the flame's own flag, so the check
  // holds without showing the weapon first.
  w.container->PlayWeaponVFX(1);
  EXPECT_TRUE(w.flame->ActiveSelf());
  w.container->SprayVFX = nullptr;
  w.container->PlayWeaponVFX(1);  // no effect object: nothing to show, no crash
}

TEST(WeaponsContainer, TheFlameKeepsTurnedToItsTargetWhileItShows) {
  TestWorld t;
  Weapons w(t.world);
  auto* target = t.world.CreateObject("Mosquito");
  engine::Transform& flame = w.flame->GetTransform();
  // Worked out afresh on each call, because both ends move: the target by itself and the flame
  // along with the torch.
  auto towardsTarget = [&] {
    return glm::normalize(target->GetTransform().Position() - flame.Position());
  };
  target->GetTransform().SetPosition({1, 1, 3});
  w.torch->SetActive(true);
  w.torch->GetTransform().SetEulerAngles({150, 30, 0});  // the hand's pose, whatever it is
  // Set after the torch is turned, so the flame ends up at this point whatever the pose. The
  // target is then 2 units away along z, which gives the forward direction (0, 0, 1).
  flame.SetPosition({1, 1, 1});
  w.container->AimSpray(&target->GetTransform());
  w.container->PlayWeaponVFX(1);
  // No frame has run yet, so the flame must be turned by the calls above and not wait for the next
  // update.
  testing_support::ExpectNear(flame.Forward(), {0, 0, 1});

  // The arm swings and the mosquito moves: the next frame follows both.
  w.torch->GetTransform().SetEulerAngles({20, -70, 10});
  target->GetTransform().SetPosition({4, 5, 1});
  t.world.RunFrame(1.0 / 60);
  testing_support::ExpectNear(flame.Forward(), towardsTarget(), 1e-4f);

  engine::Vec3 before = flame.Forward();
  // With both at the same spot the direction has zero length and cannot be normalized, so the
  // flame has to keep its last direction.
  target->GetTransform().SetPosition(flame.Position());  // on it: no NaN, no turn
  t.world.RunFrame(1.0 / 60);
  testing_support::ExpectNear(flame.Forward(), before, 1e-4f);
  t.world.Destroy(target);
  t.world.RunFrame(1.0 / 60);  // a target gone is simply no longer followed
  testing_support::ExpectNear(flame.Forward(), before, 1e-4f);
}

// A prop cut-scene in a built level: while it plays the interface and the pointer are hidden,
// then it ends by itself and puts everything back.
class PropScene : public leveltest::LevelFixture {};

TEST_F(PropScene, HidesTheInterfaceAndStopsTheHumansWhileItPlaysAndEndsByItself) {
  auto* levels = Start({"TaskBox.json"}, 0);
  engine::GameObject* human = levels->GetCurrentLevel()->Humans.at(0).Get();
  auto* model = world.CreateObject("Model", &human->GetTransform());
  auto* animator = model->AddComponent<engine::Animator>();
  human->AddComponent<game::EnemyStateController>();
  // The human is activated only after its model, animator and state controller are in place, so
  // they are all there when it wakes.
  human->SetActive(true);
  auto* canvas = world.CreateObject("Canvas");
  levels->playerCanvas = canvas;
  arrow->ToggleArrow(true);
  // The pointer must be visible beforehand, or finding it hidden during the scene would prove
  // nothing.
  ASSERT_TRUE(pointer->ActiveSelf());
  // The two variables are named for their state during the scene, not now: the Tv is visible at
  // first, is hidden while the scene plays and comes back at the end, and TvOff does the opposite.
  auto* hidden = world.CreateObject("Tv");
  auto* shown = world.CreateObject("TvOff");
  shown->SetActive(false);
  auto* sceneObject = world.CreateObject("PropScene");
  // The scene starts when its object is activated, so the object is kept inactive until the lists
  // and the time are set.
  sceneObject->SetActive(false);
  auto* scene = sceneObject->AddComponent<game::OnPropAnimationStart>();
  // The null entry must be skipped both when the scene starts and when it ends.
  scene->ObjectsToEnable = {hidden, nullptr};
  scene->ObjectsToDisable = {shown};
  scene->DisableTime = 1;
  sceneObject->SetActive(true);
  EXPECT_FALSE(canvas->ActiveSelf());
  EXPECT_FALSE(pointer->ActiveSelf());
  EXPECT_FALSE(hidden->ActiveSelf());
  EXPECT_TRUE(shown->ActiveSelf());
  // A speed of 0 freezes the human's animation in place; the end of the scene has to set it back
  // to 1.
  EXPECT_EQ(animator->speed, 0);
  // The scene lasts 1 s. After 0.9 s it must still be playing, and after 1.1 s in total it must
  // have ended without any call from the test.
  Run(0.9);
  EXPECT_TRUE(sceneObject->ActiveSelf());
  Run(0.2);
  EXPECT_FALSE(sceneObject->ActiveSelf());
  EXPECT_TRUE(canvas->ActiveSelf());
  EXPECT_TRUE(pointer->ActiveSelf());
  EXPECT_TRUE(hidden->ActiveSelf());
  EXPECT_FALSE(shown->ActiveSelf());
  EXPECT_EQ(animator->speed, 1);
}

}  // namespace
