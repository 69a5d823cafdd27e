/*
 * Checks what becomes of objects, components and routines when destruction sets off more work:
 * cleanup code that touches its owner, OnDestroy that creates objects, OnDisable that adds
 * components, Awake that destroys its own object. Destroy only queues, so the tests run a frame to
 * have the object swept, then look at object counts or at a journal of callbacks. Where a journal
 * is used, components hold a bare pointer to it, so it is declared before the world and outlives
 * the callbacks sent at world teardown.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::World;
using testing_support::LogCapture;
using testing_support::QuietWorld;
using Journal = std::vector<std::string>;

namespace {

// A routine whose local cleans up on the component when the routine's frame goes.
struct Worker : engine::Component {
  Journal* journal = nullptr;
  int cleanups = 0;

  // Its destructor reads the owner's journal and name, so the routine's frame must be freed before
  // the component and its object are.
  struct Finally {
    Worker* owner;
    ~Finally() {
      ++owner->cleanups;
      owner->journal->push_back("cleanup:" + owner->Name());
    }
  };
  Routine Work() {
    Finally finally{this};
    while (true) co_await engine::NextFrame{};
  }
};

// Makes an object in OnDestroy: under itself, or as a new root.
struct Spawner : engine::Component {
  Journal* journal = nullptr;
  bool underItself = false;
  void OnDestroy() override {
    auto* made = GetWorld().CreateObject("spawned", underItself ? &GetTransform() : nullptr);
    made->AddComponent<Recorder>(journal, "spawned");
  }
};

// Adds a component to its own object when switched off.
struct Grower : engine::Component {
  void OnDisable() override { GetGameObject().AddComponent<Idle>(); }
};

// Destroys its own object in Awake, as a duplicate singleton does.
struct Duplicate : engine::Component {
  Journal* journal = nullptr;
  void Awake() override {
    journal->push_back("Awake");
    GetWorld().Destroy(&GetGameObject());
  }
  void Start() override { journal->push_back("Start"); }
  void Update() override { journal->push_back("Update"); }
  void OnDestroy() override { journal->push_back("OnDestroy"); }
};

}  // namespace

TEST(Destruction, RoutineCleanupRunsWhileItsOwnerStillExists) {
  Journal j;
  {
    World world = QuietWorld();
    auto* a = world.CreateObject("a")->AddComponent<Worker>();
    auto* b = world.CreateObject("b")->AddComponent<Worker>();
    // Set before the routines start, since Finally's destructor dereferences it.
    a->journal = b->journal = &j;
    a->StartRoutine(&Worker::Work);
    b->StartRoutine(&Worker::Work);
    world.Destroy(&a->GetGameObject());
    world.RunFrame(0.02);
    EXPECT_EQ(j, (Journal{"cleanup:a"}));
  }  // b's routine ends with the world
  EXPECT_EQ(j, (Journal{"cleanup:a", "cleanup:b"}));
}

TEST(Destruction, AChildMadeUnderADyingObjectGoesWithIt) {
  Journal j;
  World world = QuietWorld();
  auto* spawner = world.CreateObject("parent")->AddComponent<Spawner>();
  spawner->journal = &j;
  spawner->underItself = true;
  world.Destroy(&spawner->GetGameObject());
  world.RunFrame(0.02);
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_EQ(j.back(), "spawned:OnDestroy");
}

TEST(Destruction, ComponentsAddedInOnDisableDoNotUpsetTheWalk) {
  World world = QuietWorld();
  auto* o = world.CreateObject("g");
  for (int i = 0; i < 3; ++i) o->AddComponent<Grower>();
  o->SetActive(false);  // each OnDisable adds one while the list is walked
  // Seven is the transform, three Growers and the three Idles they added.
  EXPECT_EQ(o->Components().size(), 7u);
  // Active again, so the destroy below sends OnDisable once more and the Growers add components to
  // an object that is already going.
  o->SetActive(true);
  world.Destroy(o);
  world.RunFrame(0.02);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(Destruction, ObjectDestroyedInAwakeDuringABuildGetsNoStartOrUpdate) {
  Journal j;
  World world = QuietWorld();
  {
    auto batch = world.DeferActivation();  // as a scene load builds
    // The journal can be set after AddComponent only because the batch holds Awake back until it
    // goes out of scope; otherwise Awake would dereference null.
    world.CreateObject("dup")->AddComponent<Duplicate>()->journal = &j;
  }
  world.RunFrame(0.02);
  world.RunFrame(0.02);
  EXPECT_EQ(j, (Journal{"Awake", "OnDestroy"}));
}

TEST(Destruction, ObjectsMadeWhileTheirSceneIsTornDownGoWithIt) {
  Journal j;
  World world = QuietWorld();
  world.SetActiveScene(world.NewSceneId());
  auto* leaving = world.CreateObject("old")->AddComponent<Spawner>();
  leaving->journal = &j;
  world.DestroyScene(world.ActiveScene());
  world.RunFrame(0.02);
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_EQ(j.back(), "spawned:OnDestroy");
}

TEST(Destruction, AnEffectMadeByOneDepartingObjectOfALiveSceneStays) {
  Journal j;
  World world = QuietWorld();
  world.SetActiveScene(world.NewSceneId());
  world.CreateObject("stays");
  auto* bullet = world.CreateObject("bullet")->AddComponent<Spawner>();
  bullet->journal = &j;
  // Only the bullet is destroyed, not its scene, so what its OnDestroy makes as a root has to
  // survive.
  world.Destroy(&bullet->GetGameObject());
  world.RunFrame(0.02);
  EXPECT_NE(world.Find("spawned"), nullptr);
}

TEST(Destruction, MarkingAChildPersistentMovesItAloneToTheRoot) {
  World world = QuietWorld();
  LogCapture log(world.GetLog());
  world.SetActiveScene(world.NewSceneId());
  auto* parent = world.CreateObject("parent");
  parent->GetTransform().SetPosition({1, 2, 3});
  auto* keeper = world.CreateObject("keeper", &parent->GetTransform());
  keeper->GetTransform().SetLocalPosition({1, 0, 0});
  world.CreateObject("sibling", &parent->GetTransform());
  world.MarkPersistent(keeper);
  EXPECT_EQ(keeper->GetTransform().Parent(), nullptr);
  // Parent at (1, 2, 3) plus local offset (1, 0, 0): the world position is kept when the parent
  // link is cut.
  EXPECT_EQ(keeper->GetTransform().Position(), engine::Vec3(2, 2, 3));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

  world.DestroyScene(world.ActiveScene());
  world.RunFrame(0.02);
  // Asserted, because the next line indexes the list.
  ASSERT_EQ(world.Roots().size(), 1u);
  EXPECT_EQ(world.Roots()[0], keeper);
  EXPECT_EQ(world.ObjectCount(), 1u);
}
