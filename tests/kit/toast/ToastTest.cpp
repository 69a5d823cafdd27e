/*
 * Drives the world's toast system in 0.1 s frames and checks replacement, expiry and rejected
 * durations. The toast reference is bound from the world, so the world has to be declared before
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "kit/toast/Toast.h"
#include "support/LogCapture.h"

class ToastTest : public ::testing::Test {
 protected:
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  kit::Toast& toast = world.GetSystem<kit::Toast>();

  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.1f + 0.5f); ++i) world.RunFrame(0.1);
  }
  size_t Canvases() const { return world.FindObjectsOfType<engine::Canvas>(true).size(); }
};

TEST_F(ToastTest, ANewMessageReplacesTheOldOneAndRestartsTheTimer) {
  toast.Show("Coins added", 1.5f);
  Run(1.0f);
  ASSERT_TRUE(toast.IsShowing());
  toast.Show("Revived", 1.0f);
  EXPECT_EQ(toast.TextElement()->text, "Revived");
  EXPECT_EQ(Canvases(), 1u) << "one toast at a time";
  Run(0.8f);  // 1.8 s after the first: the first would have gone, the second stays
  EXPECT_TRUE(toast.IsShowing());
  EXPECT_EQ(toast.Message(), "Revived");
  // This reaches 1.1 s after the second Show, just past its 1.0 s duration.
  Run(0.3f);
  EXPECT_FALSE(toast.IsShowing());
  EXPECT_FALSE(toast.TextElement()->GetGameObject().ActiveInHierarchy());
}

TEST_F(ToastTest, RunsOnRealTimeAndRefusesABadDuration) {
  // With game time stopped, the toast can expire only if it counts unscaled time; 0.6 s of frames
  // outlasts its 0.5 s.
  world.GetTime().SetTimeScale(0);
  toast.Show("Paused", 0.5f);
  Run(0.6f);
  EXPECT_FALSE(toast.IsShowing());

  testing_support::LogCapture log(world.GetLog());
  // A zero duration shows nothing and logs a line instead.
  toast.Show("Never", 0);
  EXPECT_FALSE(toast.IsShowing());
  EXPECT_TRUE(log.Contains("duration 0"));
}
