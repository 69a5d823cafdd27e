/*
 * Makes component callbacks, scheduled calls, a system's update and a routine throw, and checks
 * that the world catches the exception, logs it and still runs the rest of the frame. A test
 * builds a quiet world, attaches a log capture before anything can throw, adds the throwing code,
 * often beside a counting component, and steps frames by hand. The counter shows that the frame
 * went on, Enabled() shows who was switched off, and the log shows what was reported.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/TestWorld.h"

using engine::World;
using testing_support::LogCapture;
using testing_support::QuietWorld;

namespace {

// Throws from the one callback it is told to; counts the frames it gets otherwise.
struct Thrower : engine::Component {
  SKEETER_TYPE(Thrower, engine::Component)
 public:
  // Static because Awake and OnEnable run inside AddComponent, before a test holds a pointer to
  // the component it could set up.
  static inline std::string throwIn;
  int updates = 0;

 protected:
  void Awake() override { Maybe("Awake"); }
  void OnEnable() override { Maybe("OnEnable"); }
  void Start() override { Maybe("Start"); }
  void FixedUpdate() override { Maybe("FixedUpdate"); }
  void Update() override {
    Maybe("Update");
    ++updates;
  }
  void LateUpdate() override { Maybe("LateUpdate"); }

 private:
  void Maybe(const char* callback) {
    if (throwIn == callback) throw std::runtime_error("boom");
  }
};

SKEETER_REGISTER(Thrower) {}

struct Counter : engine::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

}  // namespace

TEST(CallbackIsolation, AThrowSwitchesOffOnlyThatComponentAndTheFrameGoesOn) {
  for (const char* callback :
       {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}) {
    Thrower::throwIn = callback;
    World world = QuietWorld();
    LogCapture log(world.GetLog());
    auto* o = world.CreateObject("t");
    auto* thrower = o->AddComponent<Thrower>();
    auto* counter = o->AddComponent<Counter>();
    world.RunFrame(0.02);
    world.RunFrame(0.02);
    EXPECT_FALSE(thrower->Enabled()) << callback;
    EXPECT_EQ(counter->updates, 2) << callback;
    // One error over two frames: once switched off, the component is not called again, so it can't
    // throw a second time.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << callback;
    EXPECT_TRUE(log.Contains(std::string(callback) + " of Thrower on 't' threw: boom")) << callback;
  }
  // The name is static and would outlast this test.
  Thrower::throwIn.clear();
}

namespace {
struct Alarm : engine::Component {
  SKEETER_TYPE(Alarm, engine::Component)
 public:
  int rings = 0;
  void Ring() {
    ++rings;
    throw std::runtime_error("bell cracked");
  }
  engine::Routine Chime() {
    co_await engine::NextFrame{};
    throw std::runtime_error("chime cracked");
  }
};
SKEETER_REGISTER(Alarm) {
  t.Method("Ring", &Alarm::Ring);
}

// Runs a callback of the test's choosing in its Update, as a tween or physics system does.
struct CallbackSystem : engine::WorldSystem {
  using WorldSystem::WorldSystem;
  std::function<void()> callback;
  void Update() override {
    if (callback) callback();
  }
};
}  // namespace

TEST(CallbackIsolation, ScheduledCallsAndSystemCallbacksAreIsolatedToo) {
  World world = QuietWorld();
  LogCapture log(world.GetLog());
  auto* alarm = world.CreateObject("a")->AddComponent<Alarm>();
  // Due at once and again every 0.02 seconds, so both frames below would ring it if the first
  // throw did not end the repetition.
  alarm->InvokeRepeating("Ring", 0, 0.02f);
  world.GetSystem<CallbackSystem>().callback = [] { throw std::runtime_error("tween done"); };
  auto* counter = world.CreateObject("c")->AddComponent<Counter>();
  world.RunFrame(0.02);
  world.RunFrame(0.02);
  EXPECT_EQ(counter->updates, 2);
  EXPECT_FALSE(alarm->Enabled());
  EXPECT_EQ(alarm->rings, 1);  // a repeating call that threw ends
  EXPECT_TRUE(log.Contains("Scheduled call 'Ring' threw: bell cracked"));
  EXPECT_TRUE(log.Contains("CallbackSystem threw: tween done"));
}

TEST(CallbackIsolation, AThrowingRoutineStopsAndSwitchesOffItsComponent) {
  World world = QuietWorld();
  LogCapture log(world.GetLog());
  auto* alarm = world.CreateObject("a")->AddComponent<Alarm>();
  auto handle = alarm->StartRoutine(&Alarm::Chime);
  // One frame takes Chime past its NextFrame wait to the throw.
  world.RunFrame(0.02);
  EXPECT_FALSE(alarm->IsRoutineRunning(handle));
  EXPECT_FALSE(alarm->Enabled());
  EXPECT_TRUE(log.Contains("of Alarm stopped by an exception: chime cracked"));
}
