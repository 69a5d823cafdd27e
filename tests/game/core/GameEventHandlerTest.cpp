/*
 * Checks the event hub: which hub becomes the shared Instance, how subscriptions behave around a
 * raise, and what the recorder is told. MakeHub puts a hub into a quiet world, and Drain
 * components subscribe to it and keep the amounts they receive. Instance is static state shared by
 * the tests, so it has to let go of hubs that are destroyed. Raises are made through hub methods
 * or directly on the event objects.
 */
#include <gtest/gtest.h>

#include "engine/automation/RecorderSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/GameEventHandler.h"
#include "support/TestWorld.h"

using testing_support::QuietWorld;

using game::GameEventHandler;

namespace {

// The handler's signature has to match the event's (float, std::string), though only the amount is
// kept. The size of `seen` therefore counts the calls.
struct Drain : engine::Component {
  std::vector<float> seen;
  void Handle(float amount, std::string) { seen.push_back(amount); }
};

GameEventHandler* MakeHub(engine::World& world) {
  return world.CreateObject("Hub")->AddComponent<GameEventHandler>();
}

}  // namespace

TEST(GameEventHandler, FirstLiveHubIsTheInstanceAndAReloadedSceneTakesOver) {
  engine::World world = QuietWorld();
  auto* first = MakeHub(world);
  auto* second = MakeHub(world);
  EXPECT_EQ(GameEventHandler::Instance.Get(), first);
  world.Destroy(&first->GetGameObject());
  world.Destroy(&second->GetGameObject());
  // Instance is checked only after a frame has run, so that both Destroy calls have taken effect.
  // Destroying the second hub too keeps it from being a candidate for Instance.
  world.RunFrame(0.0);
  EXPECT_FALSE(GameEventHandler::Instance);
  auto* reloaded = MakeHub(world);
  EXPECT_EQ(GameEventHandler::Instance.Get(), reloaded);
}

TEST(GameEventHandler, RaiseWithNobodyListeningDoesNothing) {
  engine::World world = QuietWorld();
  auto* hub = MakeHub(world);
  hub->TimerEnded();
  hub->BloodDrainedFromHuman(3, "NULL");
  // Raising must not leave a subscription behind either.
  EXPECT_TRUE(hub->EOnTimerEnded.Empty());
}

TEST(GameEventHandler, TwoSubscriptionsRunTwiceAndOneRemovalLeavesOne) {
  engine::World world = QuietWorld();
  auto* hub = MakeHub(world);
  auto* d = world.CreateObject("d")->AddComponent<Drain>();
  hub->EOnBloodDraiedFromHuman.Add(d, &Drain::Handle);
  // The same object and method are added twice on purpose, since duplicates are not merged. The
  // first raise makes 2 calls, Remove takes away one entry, and the second raise adds 1 more,
  // which gives 3.
  hub->EOnBloodDraiedFromHuman.Add(d, &Drain::Handle);
  hub->BloodDrainedFromHuman(2, "NULL");
  EXPECT_EQ(d->seen.size(), 2u);
  hub->EOnBloodDraiedFromHuman.Remove(d, &Drain::Handle);
  hub->BloodDrainedFromHuman(2, "NULL");
  EXPECT_EQ(d->seen.size(), 3u);
}

TEST(GameEventHandler, AHandlerSubscribedDuringARaiseMissesThatRaise) {
  engine::World world = QuietWorld();
  auto* hub = MakeHub(world);
  auto* next = world.CreateObject("next")->AddComponent<Drain>();
  // The first objective completes on this amount and starts the next one from its handler.
  hub->EOnBloodDraiedFromHuman.Add(
      [&](float, std::string) { hub->EOnBloodDraiedFromHuman.Add(next, &Drain::Handle); });
  // The lambda subscribes `next` while this raise is running, so 50 must not reach it.
  hub->BloodDrainedFromHuman(50, "NULL");
  EXPECT_TRUE(next->seen.empty());
  // Now `next` is called once with 5. The lambda runs again and adds a second subscription, but
  // that one misses this raise as well, so `seen` holds a single 5.
  hub->BloodDrainedFromHuman(5, "NULL");
  EXPECT_EQ(next->seen, (std::vector<float>{5}));
}

TEST(GameEventHandler, HandlersOfTheOldSceneAreNotCalledAfterReload) {
  engine::World world = QuietWorld();
  auto* hub = MakeHub(world);
  auto* old = world.CreateObject("old")->AddComponent<Drain>();
  hub->EOnBloodDraiedFromHuman.Add(old, &Drain::Handle);
  // The raw pointer must not be used once the scene is gone, whereas the Ref turns false when its
  // target is destroyed.
  engine::Ref<Drain> oldRef(old);
  world.DestroyScene(world.ActiveScene());
  world.RunFrame(0.0);
  auto* fresh = MakeHub(world);
  fresh->BloodDrainedFromHuman(1, "NULL");
  EXPECT_FALSE(oldRef);
  EXPECT_TRUE(fresh->EOnBloodDraiedFromHuman.Empty());
}

// Every raise reaches the world's recorder, whether made through the hub's method or straight
// on the event, with its arguments as text.
TEST(GameEventHandler, EveryRaiseIsRecordedWithItsArgumentsWhicheverWayItIsMade) {
  engine::World world = QuietWorld();
  auto* hub = MakeHub(world);
  auto* cup = world.CreateObject("Cup");
  std::vector<std::string> seen;
  world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
      [&](const engine::RecordedEvent& e) {
        // Builds one line per record as kind:name(args), which lets a single vector comparison
        // check the order, names and arguments together.
        seen.push_back(e.kind + ":" + e.name + "(" + e.args["args"].get<std::string>() + ")");
      });
  hub->BloodDrainedFromHuman(12.5f, "NULL");
  hub->SitOnHuman(game::AIType::Wife);
  hub->CoilTriggered(true);
  hub->EOnLevelInitialized.Raise();
  hub->EOnThrowableCollided.Raise(engine::Vec3{1, 2, 3});
  // A transform is written as the name of its object, here Cup, and a null one as "null". In the
  // EOnPatienceChanged raise below, the null second argument adds nothing to the text.
  hub->EOnTaskInitialized.Raise(&cup->GetTransform());
  hub->EOnLookAtTransform.Raise(nullptr);
  hub->EOnPatienceChanged.Raise(false, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "hub:EOnBloodDraiedFromHuman(12.5,NULL)", "hub:EOnSitOnHuman(Wife)",
                      "hub:EOnCoilTriggered(true)", "hub:EOnLevelInitialized()",
                      "hub:EOnThrowableCollided(1,2,3)", "hub:EOnTaskInitialized(Cup)",
                      "hub:EOnLookAtTransform(null)", "hub:EOnPatienceChanged(false)"}));
}
