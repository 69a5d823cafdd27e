/*
 * Exercises two kinds of callback list: Event, which holds subscriptions made in code, and
 * CallList, which adds persistent calls bound by method name to its runtime listeners. The Event
 * tests fix the order of calls, which entry a removal takes, and what a raise does when its own
 * handlers change the list. The CallList tests bind to Target, whose registered methods write down
 * what they received, so one journal shows both order and arguments. Both lists must skip
 * subscribers or targets that are gone, which takes a Destroy followed by a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/CallList.h"
#include "engine/core/Event.h"
#include "engine/core/World.h"

using engine::Event;

namespace {

struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void On(int v) { log->push_back(name + std::to_string(v)); }
};

}  // namespace

TEST(Event, RaisesInOrderAndTwiceForTwoSubscriptions) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<int> e;
  e.Add(&a, &Listener::On);
  e.Add(&b, &Listener::On);
  e.Add(&a, &Listener::On);
  e.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));
}

TEST(Event, RemoveTakesTheMostRecentEqualEntry) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Event<int> e;
  e.Add(&a, &Listener::On);
  e.Add(&b, &Listener::On);
  e.Add(&a, &Listener::On);
  // a is subscribed at both ends, and the later entry goes: what remains is a, b and not b, a.
  e.Remove(&a, &Listener::On);
  e.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
  e.Remove(&b, &Listener::On);
  e.Remove(&b, &Listener::On);  // nothing left to remove: no effect
  log.clear();
  e.Raise(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a3"}));
}

TEST(Event, ARaiseWalksTheListAsItWasWhenItBegan) {
  Event<> e;
  std::vector<std::string> log;
  // Captured by reference, since the first handler is added before the second one's id exists; it
  // is filled in before the raise.
  engine::ListenerId second = 0;
  e.Add([&] {
    log.push_back("first");
    e.Add([&] { log.push_back("added during raise"); });
    e.Remove(second);
  });
  second = e.Add([&] { log.push_back("second"); });
  e.Raise();
  // The first handler has already removed second and added another, yet this raise still calls
  // second and not the newcomer.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  log.clear();
  e.Raise();
  // The newcomer runs now. The first handler adds yet another during this raise, which again has
  // to wait.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added during raise"}));
}

TEST(Event, HandlersOfDestroyedObjectsAreSkipped) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  struct Counter : engine::Component {
    int hits = 0;
    void Hit() { ++hits; }
  };
  auto* o = world.CreateObject("c");
  auto* c = o->AddComponent<Counter>();
  Event<> e;
  int lambdaHits = 0;
  e.Add(c, &Counter::Hit);
  // Passing the component ties the lambda to its life. The lambda itself never touches c, so only
  // that link can stop it after the destroy.
  e.Add(*c, [&] { ++lambdaHits; });
  e.Raise();
  EXPECT_EQ(c->hits, 1);
  world.Destroy(o);
  world.RunFrame(0.0);
  e.Raise();  // would touch freed memory if not skipped (ASan watches)
  EXPECT_EQ(lambdaHits, 1);
}

TEST(Event, DestroyedSubscribersAreNeitherCountedNorKept) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  struct Listener : engine::Component {
    void Hit() {}
  };
  Event<> e;  // outlives every level, as an asset's or a static event does
  int stays = 0;
  e.Add([&] { ++stays; });
  for (int level = 0; level < 3; ++level) {
    auto* o = world.CreateObject("level");
    auto* l = o->AddComponent<Listener>();
    e.Add(l, &Listener::Hit);
    e.Add(*l, [] {});
    // Three on each pass: the plain lambda plus this level's two. If dead entries were kept and
    // counted, the second pass would give five.
    EXPECT_EQ(e.Count(), 3u);
    world.Destroy(o);
    world.RunFrame(0.0);
    EXPECT_EQ(e.Count(), 1u);
  }
  e.Raise();
  EXPECT_EQ(stays, 1);
  EXPECT_FALSE(e.Empty());
}

namespace {
struct Target : engine::Component {
  SKEETER_TYPE(Target, engine::Component)
 public:
  std::vector<std::string> calls;
  // Static so that it can still be read after the Target has been freed.
  static inline int totalPings = 0;
  void Ping() {
    calls.push_back("ping");
    ++totalPings;
  }
  void SetFlag(bool b) { calls.push_back(b ? "true" : "false"); }
  void SetCount(int n) { calls.push_back("int" + std::to_string(n)); }
  void HandleSprintButton(bool down) { calls.push_back(down ? "sprint down" : "sprint up"); }
  void HandleSprintButton(int level) { calls.push_back("sprint " + std::to_string(level)); }
  // Tenfold, so that 1.5 is written as float15 and a lost fraction would show.
  void SetSpeed(float f) { calls.push_back("float" + std::to_string(static_cast<int>(f * 10))); }
  void Say(const std::string& s) { calls.push_back("say " + s); }
  void Point(engine::Object* o) { calls.push_back(o ? "object" : "null"); }
};
SKEETER_REGISTER(Target) {
  // The two HandleSprintButton overloads share one name; the casts pick which function each
  // registration takes, as the bare name would be ambiguous.
  t.Method("Ping", &Target::Ping)
      .Method("SetFlag", &Target::SetFlag)
      .Method("SetCount", &Target::SetCount)
      .Method("SetSpeed", &Target::SetSpeed)
      .Method("Say", &Target::Say)
      .Method("Point", &Target::Point)
      .Method("HandleSprintButton",
              static_cast<void (Target::*)(bool)>(&Target::HandleSprintButton))
      .Method("HandleSprintButton",
              static_cast<void (Target::*)(int)>(&Target::HandleSprintButton));
}
}  // namespace

TEST(CallList, PersistentCallsRunFirstWithEachArgumentKind) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  auto* o = world.CreateObject("t");
  auto* t = o->AddComponent<Target>();
  engine::CallList list;
  std::vector<std::string>& calls = t->calls;
  // Added before the persistent calls, yet expected last.
  list.AddListener([&] { calls.push_back("runtime"); });
  ASSERT_TRUE(list.AddPersistent(t, "Ping"));
  ASSERT_TRUE(list.AddPersistent(t, "SetFlag", true));
  ASSERT_TRUE(list.AddPersistent(t, "SetCount", 7));
  ASSERT_TRUE(list.AddPersistent(t, "SetSpeed", 1.5f));
  ASSERT_TRUE(list.AddPersistent(t, "Say", std::string("hi")));
  ASSERT_TRUE(list.AddPersistent(t, "Point", engine::Ref<engine::Object>(o)));
  list.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"ping", "true", "int7", "float15", "say hi", "object",
                                             "runtime"}));
}

TEST(CallList, RemoveAllListenersKeepsPersistentCalls) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  auto* t = world.CreateObject("t")->AddComponent<Target>();
  engine::CallList list;
  int runtime = 0;
  list.AddPersistent(t, "Ping");
  list.AddListener([&] { ++runtime; });
  list.RemoveAllListeners();
  list.Invoke();
  EXPECT_EQ(runtime, 0);
  EXPECT_EQ(t->calls, (std::vector<std::string>{"ping"}));
}

TEST(CallList, BadCallsAreRefusedWithAReason) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  auto* t = world.CreateObject("t")->AddComponent<Target>();
  engine::CallList list;
  std::string error;
  EXPECT_FALSE(list.AddPersistent(t, "Pong", {}, &error));
  EXPECT_NE(error.find("Pong"), std::string::npos);
  EXPECT_FALSE(list.AddPersistent(t, "SetCount", std::string("x"), &error));
  EXPECT_NE(error.find("int"), std::string::npos);
  EXPECT_FALSE(list.AddPersistent(nullptr, "Ping", {}, &error));
  // The refused calls must leave nothing behind that a later Invoke could run.
  EXPECT_TRUE(list.Persistent().empty());
}

TEST(CallList, DestroyedTargetIsSkipped) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  auto* o = world.CreateObject("t");
  auto* t = o->AddComponent<Target>();
  engine::CallList list;
  list.AddPersistent(t, "Ping");
  list.Invoke();
  // Taken after the first Invoke, so the count already includes that ping and must not move again.
  int before = Target::totalPings;
  world.Destroy(o);
  world.RunFrame(0.0);
  list.Invoke();
  EXPECT_EQ(Target::totalPings, before);
}

TEST(CallList, OverloadsOfOneNameAreBoundByTheirArgument) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  auto* t = world.CreateObject("t")->AddComponent<Target>();
  engine::CallList list;
  ASSERT_TRUE(list.AddPersistent(t, "HandleSprintButton", 2));
  // An int 2 goes to the int overload and true to the bool one; 1.5f below matches neither and is
  // refused rather than converted.
  ASSERT_TRUE(list.AddPersistent(t, "HandleSprintButton", true));
  std::string error;
  EXPECT_FALSE(list.AddPersistent(t, "HandleSprintButton", 1.5f, &error));
  list.Invoke();
  EXPECT_EQ(t->calls, (std::vector<std::string>{"sprint 2", "sprint down"}));
  EXPECT_TRUE(t->SendMessage("HandleSprintButton", false));
  EXPECT_EQ(t->calls.back(), "sprint up");
}
