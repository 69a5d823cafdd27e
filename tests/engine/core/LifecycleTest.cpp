/*
 * Pins down which callbacks a component gets, and in what order, as its object is created,
 * switched on and off, updated and destroyed. Recorder components append tagged entries to a
 * journal that the tests filter with Of and compare with the expected sequence. The tests step
 * time themselves: a first frame of 0.02 includes one fixed step and a frame of 0.0 none, while
 * both run updates and the sweep of destroyed objects. Later tests cover delayed and chained
 * destruction, world teardown, and overrides that call up to their base.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "support/TestWorld.h"

using testing_support::QuietWorld;

using engine::World;
using Journal = std::vector<std::string>;

namespace {

// Keeps only the entries of one tag, in order.
Journal Of(const Journal& j, const std::string& tag) {
  Journal out;
  for (auto& e : j) {
    // rfind from position 0 is a prefix test; the colon keeps tag a from matching an entry of tag
    // ab.
    if (e.rfind(tag + ":", 0) == 0) out.push_back(e.substr(tag.size() + 1));
  }
  return out;
}

}  // namespace

TEST(Lifecycle, CallbacksComeInFrameOrder) {
  Journal j;
  auto world = std::make_unique<World>(engine::WorldOptions{.echoLogToStderr = false});
  auto* o = world->CreateObject("a");
  o->AddComponent<Recorder>(&j, "a");
  // Both arrive inside AddComponent, before a frame has run.
  EXPECT_EQ(Of(j, "a"), (Journal{"Awake", "OnEnable"}));
  j.clear();
  world->RunFrame(0.02);  // exactly one fixed step
  EXPECT_EQ(Of(j, "a"), (Journal{"Start", "FixedUpdate", "Update", "LateUpdate"}));
  j.clear();
  world->Destroy(o);
  world->RunFrame(0.0);  // no fixed step this time
  // A queued object still gets its updates in that frame; the sweep comes after LateUpdate.
  EXPECT_EQ(Of(j, "a"), (Journal{"Update", "LateUpdate", "OnDisable", "OnDestroy"}));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
  Journal j;
  World world = QuietWorld();
  auto* o = world.CreateObject("a");
  o->SetActive(false);
  o->AddComponent<Recorder>(&j, "a");
  world.RunFrame(0.02);
  EXPECT_TRUE(j.empty());
  o->SetActive(true);
  EXPECT_EQ(Of(j, "a"), (Journal{"Awake", "OnEnable"}));
  o->SetActive(false);
  o->SetActive(true);
  // Awake comes once in a component's life; switching off and on repeats only OnDisable and
  // OnEnable.
  EXPECT_EQ(Of(j, "a"), (Journal{"Awake", "OnEnable", "OnDisable", "OnEnable"}));
  world.RunFrame(0.0);
  EXPECT_EQ(Of(j, "a").at(4), "Start");
}

TEST(Lifecycle, ChildOfInactiveParentWaitsForIt) {
  Journal j;
  World world = QuietWorld();
  auto* parent = world.CreateObject("p");
  parent->SetActive(false);
  auto* child = world.CreateObject("c", &parent->GetTransform());
  child->AddComponent<Recorder>(&j, "c");
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(j.empty());
  parent->SetActive(true);
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_EQ(Of(j, "c"), (Journal{"Awake", "OnEnable"}));
}

TEST(Lifecycle, ObjectsCreatedDuringAFrameJoinTheNextOne) {
  Journal j;
  World world = QuietWorld();
  auto* spawner = world.CreateObject("s")->AddComponent<Recorder>(&j, "s");
  bool spawned = false;
  spawner->onUpdate = [&] {
    // Without this guard the second frame would spawn another n and add its entries to the same
    // tag.
    if (spawned) return;
    spawned = true;
    world.CreateObject("n")->AddComponent<Recorder>(&j, "n");
  };
  world.RunFrame(0.0);
  // Woken on creation, but without even the LateUpdate of the frame it was made in.
  EXPECT_EQ(Of(j, "n"), (Journal{"Awake", "OnEnable"}));
  world.RunFrame(0.0);
  EXPECT_EQ(Of(j, "n"), (Journal{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
  Journal j;
  World world = QuietWorld();
  auto* o = world.CreateObject("a");
  auto* r = o->AddComponent<Recorder>(&j, "a");
  r->SetEnabled(false);
  world.RunFrame(0.02);
  // Start has not come: it waits for the first frame in which the component is enabled.
  EXPECT_EQ(Of(j, "a"), (Journal{"Awake", "OnEnable", "OnDisable"}));
  r->SetEnabled(true);
  world.RunFrame(0.0);
  EXPECT_EQ(Of(j, "a"), (Journal{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update",
                                 "LateUpdate"}));
}

TEST(Lifecycle, DestroyedObjectsReadAsAbsentAfterTheFrame) {
  Journal j;
  World world = QuietWorld();
  auto* parent = world.CreateObject("p");
  auto* child = world.CreateObject("c", &parent->GetTransform());
  auto* rec = child->AddComponent<Recorder>(&j, "c");
  engine::Ref<engine::GameObject> parentRef(parent), childRef(child);
  engine::Ref<Recorder> recRef(rec);
  world.Destroy(parent);
  EXPECT_TRUE(parentRef);  // still there until the end of the frame
  EXPECT_TRUE(parent->IsDestroyQueued());
  world.RunFrame(0.0);
  EXPECT_FALSE(parentRef);
  // The child and its component go with the parent, though only the parent was passed to Destroy.
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(recRef.Get(), nullptr);
  EXPECT_EQ(world.ObjectCount(), 0u);
  EXPECT_EQ(Of(j, "c").back(), "OnDestroy");
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  Journal j;
  World world = QuietWorld();
  auto* o = world.CreateObject("a");
  auto* r = o->AddComponent<Recorder>(&j, "a");
  engine::Ref<Recorder> ref(r);
  world.Destroy(r);
  world.RunFrame(0.0);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
  World world = QuietWorld();
  engine::Ref<engine::GameObject> o(world.CreateObject("a"));
  world.Destroy(o.Get(), 0.5f);
  // 0.4 seconds of the 0.5 have passed.
  for (int i = 0; i < 4; ++i) world.RunFrame(0.1);
  EXPECT_TRUE(o);
  world.GetTime().SetTimeScale(0);
  // A whole second of frames at scale 0 adds no game time, so the object stays.
  for (int i = 0; i < 10; ++i) world.RunFrame(0.1);
  EXPECT_TRUE(o);
  world.GetTime().SetTimeScale(1);
  // Two more frames reach 0.6, which leaves room for rounding at exactly 0.5.
  world.RunFrame(0.1);
  world.RunFrame(0.1);
  EXPECT_FALSE(o);
}

TEST(Lifecycle, DestroyInsideOnDestroyIsSweptTheSameFrame) {
  World world = QuietWorld();
  struct Chain : engine::Component {
    engine::GameObject* next = nullptr;
    void OnDestroy() override { GetWorld().Destroy(next); }
  };
  auto* a = world.CreateObject("a");
  engine::Ref<engine::GameObject> b(world.CreateObject("b"));
  // next is set before a dies; a's OnDestroy queues b while the sweep is running, and that same
  // sweep has to pick it up.
  a->AddComponent<Chain>()->next = b.Get();
  world.Destroy(a);
  world.RunFrame(0.0);
  EXPECT_FALSE(b);
}

TEST(Lifecycle, WorldTeardownDeliversDisableAndDestroy) {
  Journal j;
  {
    World world = QuietWorld();
    world.CreateObject("a")->AddComponent<Recorder>(&j, "a");
    world.RunFrame(0.0);
  }
  auto a = Of(j, "a");
  // Guards the index below: with fewer than two entries the subtraction would wrap.
  ASSERT_GE(a.size(), 2u);
  EXPECT_EQ(a[a.size() - 2], "OnDisable");
  EXPECT_EQ(a.back(), "OnDestroy");
}

namespace {
// A base with no updates of its own, and types that call up to it from theirs.
struct Plain : engine::Component {};
struct CallsUp : Plain {
  SKEETER_TYPE(CallsUp, Plain)
 public:
  int updates = 0, late = 0, fixed = 0;
  void Update() override {
    Plain::Update();
    ++updates;
  }
  void LateUpdate() override {
    Plain::LateUpdate();
    ++late;
  }
  void FixedUpdate() override {
    Plain::FixedUpdate();
    ++fixed;
  }
};
SKEETER_REGISTER(CallsUp) {}
// Has no SKEETER_TYPE of its own, so the test covers both a registered and an unregistered type.
struct CallsUpUnregistered : CallsUp {};
}  // namespace

TEST(Lifecycle, CallingABaseUpdateThatDoesNothingKeepsTheUpdatesComing) {
  World world = QuietWorld();
  auto* o = world.CreateObject("a");
  auto* registered = o->AddComponent<CallsUp>();
  auto* unregistered = o->AddComponent<CallsUpUnregistered>();
  for (int i = 0; i < 3; ++i) world.RunFrame(0.02);
  // The cast gives both elements one type, which the braced list needs.
  for (CallsUp* c : {registered, static_cast<CallsUp*>(unregistered)}) {
    EXPECT_EQ(c->updates, 3);
    EXPECT_EQ(c->late, 3);
    EXPECT_EQ(c->fixed, 3);
  }
}
