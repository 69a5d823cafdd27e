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
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << callback;
    EXPECT_TRUE(log.Contains(std::string(callback) + " of Thrower on 't' threw: boom")) << callback;
  }
  Thrower::throwIn.clear();
}
