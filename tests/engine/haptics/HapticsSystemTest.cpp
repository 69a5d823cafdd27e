/*
 * Sends valid, out-of-range and disabled impacts to the haptics system, then compares the recorded
 * pulses and logged warnings.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/NullHapticsBackend.h"
#include "support/LogCapture.h"

namespace {

TEST(HapticsSystemTest, ImpactsPlayTheirPresetsAndBadStrengthsAreRefused) {
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  testing_support::LogCapture log(world.GetLog());
  auto& haptics = world.GetSystem<engine::HapticsSystem>();
  haptics.Impact(0);
  haptics.Impact(1);
  haptics.Impact(2);
  haptics.Impact(3);
  haptics.Impact(-1);
  haptics.SetEnabled(false);
  haptics.Impact(2);
  ASSERT_NE(haptics.Recorder(), nullptr);
  using P = engine::HapticPulse;
  // Strengths 0, 1 and 2 gave one pulse each, 3 and -1 one warning each, and the impact after
  // SetEnabled(false) neither.
  EXPECT_EQ(haptics.Recorder()->Played(), (std::vector<P>{{0.3f, 40}, {0.6f, 70}, {1.0f, 110}}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("strength 3"));
}

}  // namespace
