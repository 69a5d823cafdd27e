#include <gtest/gtest.h>

#include <limits>

#include "Recorder.h"

using engine::World;

namespace {
struct FixedCounter : engine::Component {
  int fixed = 0;
  float seenDelta = 0;
  void FixedUpdate() override {
    ++fixed;
    seenDelta = GetWorld().GetTime().DeltaTime();
  }
};
}  // namespace

TEST(Time, FixedStepsFollowScaledTimeAndTheCap) {
  struct Case {
    double frame;
    float scale;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {0.02, 1, 10, 10},      // one per frame
      {0.05, 1, 2, 5},        // 0.1 s of game time: five steps, remainder carried
      {1.0 / 60, 1, 60, 50},  // one second at 60 Hz
      {0.02, 0, 20, 0},       // paused: none
      {0.02, 0.5f, 10, 5},    // half speed
      {5.0, 1, 1, 16},        // a 5 s stall counts as 1/3 s
      {1.0, 10, 1, 16},       // a large scale on a stall is capped after scaling
      {0.1, 10, 3, 50},       // scale 10 at 10 fps: 1/3 s of game time a frame at most
      {0.02, 1e12f, 2, 33},   // an absurd scale still takes at most the cap's worth
  };
  for (const Case& c : cases) {
    World world(engine::WorldOptions{.echoLogToStderr = false});
    world.GetTime().SetTimeScale(c.scale);
    auto* counter = world.CreateObject("t")->AddComponent<FixedCounter>();
    for (int i = 0; i < c.frames; ++i) world.RunFrame(c.frame);
    EXPECT_EQ(counter->fixed, c.expectedSteps) << "frame " << c.frame << " scale " << c.scale;
    if (c.expectedSteps > 0) {
      EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f);
    }
  }
}

TEST(Time, GameTimeScalesAndRealTimeDoesNot) {
  World world(engine::WorldOptions{.echoLogToStderr = false});
  world.RunFrame(0.1);
  world.GetTime().SetTimeScale(0);
  world.RunFrame(0.1);
  EXPECT_FLOAT_EQ(world.GetTime().DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(world.GetTime().UnscaledDeltaTime(), 0.1f);
  world.GetTime().SetTimeScale(2);
  world.RunFrame(0.1);
  EXPECT_NEAR(world.GetTime().GameTime(), 0.3, 1e-9);
  EXPECT_NEAR(world.GetTime().RealTime(), 0.3, 1e-9);
  EXPECT_EQ(world.GetTime().FrameCount(), 3);
  world.GetTime().SetTimeScale(-1);
  EXPECT_EQ(world.GetTime().TimeScale(), 0.0f);
}

TEST(Time, InjectedClockDrivesRunFrame) {
  auto clock = std::make_shared<engine::ManualClock>();
  World world(engine::WorldOptions{.clock = clock, .echoLogToStderr = false});
  world.RunFrame();  // first frame has no length
  clock->Advance(0.25);
  world.RunFrame();
  EXPECT_NEAR(world.GetTime().GameTime(), 0.25, 1e-9);
}

TEST(Time, NonFiniteFrameTimesAndScalesAreRefused) {
  World world(engine::WorldOptions{.echoLogToStderr = false});
  auto* counter = world.CreateObject("t")->AddComponent<FixedCounter>();
  const double bad[] = {std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN(), -1.0};
  for (double frame : bad) world.RunFrame(frame);
  EXPECT_EQ(world.GetTime().RealTime(), 0.0);
  EXPECT_EQ(world.GetTime().GameTime(), 0.0);
  EXPECT_EQ(counter->fixed, 0);

  EXPECT_FALSE(world.GetTime().SetTimeScale(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(world.GetTime().SetTimeScale(std::numeric_limits<float>::infinity()));
  EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
  world.RunFrame(0.1);  // time goes on as before
  EXPECT_NEAR(world.GetTime().RealTime(), 0.1, 1e-9);
  EXPECT_EQ(counter->fixed, 5);
}
