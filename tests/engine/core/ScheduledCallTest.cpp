/*
 * Checks calls scheduled by method name: when they run, how often, and what cancels or refuses
 * them. Lamp counts its calls in flashes, and the tests advance game time with RunFrame and
 * compare that count. A call belongs to its component, so it goes when the component is destroyed,
 * while deactivating the object leaves it pending.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"
#include "support/TestWorld.h"

using testing_support::QuietWorld;

using engine::World;

namespace {

struct Lamp : engine::Component {
  SKEETER_TYPE(Lamp, engine::Component)
 public:
  int flashes = 0;
  void Flash() { ++flashes; }
};

SKEETER_REGISTER(Lamp) {
  // Invoke finds the method by this string, and a name that is not registered, such as "Flsh"
  // below, is refused with an error.
  t.Method("Flash", &Lamp::Flash);
}

}  // namespace

TEST(ScheduledCalls, RunAfterTheirDelayInGameTime) {
  World world = QuietWorld();
  auto* lamp = world.CreateObject("l")->AddComponent<Lamp>();
  lamp->Invoke("Flash", 0.3f);
  EXPECT_TRUE(lamp->IsInvoking("Flash"));
  world.RunFrame(0.1);
  world.RunFrame(0.1);
  EXPECT_EQ(lamp->flashes, 0);
  // With 0.2 s gone, five frames at scale zero add no game time; the next 0.1 s brings the call
  // due.
  world.GetTime().SetTimeScale(0);
  for (int i = 0; i < 5; ++i) world.RunFrame(0.1);
  EXPECT_EQ(lamp->flashes, 0);
  world.GetTime().SetTimeScale(1);
  world.RunFrame(0.1);
  EXPECT_EQ(lamp->flashes, 1);
  EXPECT_FALSE(lamp->IsInvoking("Flash"));
}

TEST(ScheduledCalls, CancelAndRepeat) {
  World world = QuietWorld();
  auto* lamp = world.CreateObject("l")->AddComponent<Lamp>();
  lamp->Invoke("Flash", 0.1f);
  lamp->CancelInvoke("Flash");
  world.RunFrame(0.2);
  EXPECT_EQ(lamp->flashes, 0);
  lamp->InvokeRepeating("Flash", 0.0f, 0.25f);
  for (int i = 0; i < 10; ++i) world.RunFrame(0.1);  // due at 0.2, 0.45, 0.7, 0.95, 1.2
  EXPECT_EQ(lamp->flashes, 5);
  EXPECT_TRUE(lamp->IsInvoking());
  lamp->CancelInvoke();
  EXPECT_FALSE(lamp->IsInvoking());
}

TEST(ScheduledCalls, EndWithTheirOwnerButSurviveDeactivation) {
  World world = QuietWorld();
  auto* o = world.CreateObject("l");
  auto* lamp = o->AddComponent<Lamp>();
  lamp->Invoke("Flash", 0.1f);
  o->SetActive(false);
  world.RunFrame(0.2);
  EXPECT_EQ(lamp->flashes, 1);  // an inactive object still gets its scheduled calls
  lamp->Invoke("Flash", 0.5f);
  world.Destroy(o);
  // The call is due at 0.7 s and this frame ends at 0.3 s, so a count of zero comes from the
  // owner's destruction, not from the call having run.
  world.RunFrame(0.1);
  EXPECT_EQ(world.Calls().Count(), 0u);
  world.RunFrame(1.0);  // nothing left to call into a freed object
}

TEST(ScheduledCalls, UnknownMethodIsReportedWithTypeAndName) {
  World world = QuietWorld();
  std::string error;
  world.GetLog().AddSink([&](engine::LogLevel, std::string_view t) { error = t; });
  auto* lamp = world.CreateObject("l")->AddComponent<Lamp>();
  lamp->Invoke("Flsh", 0.1f);
  EXPECT_FALSE(lamp->IsInvoking());
  EXPECT_NE(error.find("Lamp"), std::string::npos);
  EXPECT_NE(error.find("Flsh"), std::string::npos);
}

TEST(ScheduledCalls, NonFiniteDelaysAndRatesAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float delay, rate;
  } cases[] = {{nan, 0}, {inf, 0}, {0, nan}, {nan, 0.1f}};
  for (const Case& c : cases) {
    World world = QuietWorld();
    int errors = 0;
    world.GetLog().AddSink(
        [&](engine::LogLevel l, std::string_view) { errors += l == engine::LogLevel::Error; });
    auto* lamp = world.CreateObject("l")->AddComponent<Lamp>();
    // NaN equals nothing, zero included, so the {0, nan} case takes the repeating branch as it
    // must.
    if (c.rate == 0) {
      lamp->Invoke("Flash", c.delay);
    } else {
      lamp->InvokeRepeating("Flash", c.delay, c.rate);
    }
    EXPECT_FALSE(lamp->IsInvoking()) << c.delay << " " << c.rate;
    EXPECT_EQ(errors, 1) << c.delay << " " << c.rate;
  }
}

TEST(ScheduledCalls, RepeatsFasterThanTheFrameRateCatchUpWithinTheFrame) {
  struct Case {
    float rate;
    double frame;
    int frames;
    int expected;
  } cases[] = {
      {0.005f, 0.02, 50, 200},  // four a frame at 50 fps
      {0.1f, 0.02, 50, 10},     // one every fifth frame
  };
  for (const Case& c : cases) {
    World world = QuietWorld();
    auto* lamp = world.CreateObject("l")->AddComponent<Lamp>();
    // The first call comes after one full rate, so one second at 0.005 s gives 200 calls, not 201.
    lamp->InvokeRepeating("Flash", c.rate, c.rate);
    for (int i = 0; i < c.frames; ++i) world.RunFrame(c.frame);
    EXPECT_EQ(lamp->flashes, c.expected) << c.rate;
  }
}

TEST(ScheduledCalls, AHitchIsMadeUpInOneFrameAndABigBacklogIsDropped) {
  World world = QuietWorld();
  auto* lamp = world.CreateObject("l")->AddComponent<Lamp>();
  lamp->InvokeRepeating("Flash", 0.1f, 0.1f);
  world.RunFrame(0.3);  // a hitch: due at 0.1, 0.2 and 0.3
  EXPECT_EQ(lamp->flashes, 3);
  // This frame ends at 0.32 s, and the next call is due at 0.4 s.
  world.RunFrame(0.02);
  EXPECT_EQ(lamp->flashes, 3);  // not one more a frame for frames after

  auto* fast = world.CreateObject("f")->AddComponent<Lamp>();
  fast->InvokeRepeating("Flash", 0.0f, 0.001f);
  world.RunFrame(0.3);  // 300 due
  EXPECT_EQ(fast->flashes, engine::ScheduledCalls::kMaxRepeatsPerFrame);
  // About ten calls fall due in this 0.01 s; had the rest of the 300 been carried over, they would
  // be added to the count as well.
  world.RunFrame(0.01);
  EXPECT_NEAR(fast->flashes, engine::ScheduledCalls::kMaxRepeatsPerFrame + 10, 1);
}
