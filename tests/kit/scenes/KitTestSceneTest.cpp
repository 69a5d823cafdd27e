/*
 * Loads the real scene from the assets directory, checks that its key objects exist and are wired
 * together, then drives it through the input system for 8 simulated seconds. The final checks look
 * at the outcome only: the creature flies, has moved, stays within bounds and no error was logged.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "kit/camera/CameraBrain.h"
#include "kit/camera/FollowCamera.h"
#include "kit/joystick/Joystick.h"
#include "kit/locomotion/CreatureController.h"
#include "support/LogCapture.h"

// The shipped test room loads cleanly and can be flown with the input axes.
TEST(KitTestScene, LoadsWithoutErrorsAndFlies) {
  engine::World world(engine::WorldOptions{.echoLogToStderr = false});
  // Attached before the load so that errors logged while loading are counted too.
  testing_support::LogCapture log(world.GetLog());
  world.GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
  auto op = world.GetSystem<engine::SceneManager>().LoadScene("KitTest");
  world.RunFrame(0.02);
  ASSERT_TRUE(op->Succeeded());
  // The streamed text is evaluated only on failure, when at least one line exists, so front()
  // isn't called on an empty list.
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << log.lines.front().text;

  auto* creature = world.FindFirstObjectOfType<kit::CreatureController>();
  auto* rig = world.FindFirstObjectOfType<kit::FollowCamera>();
  ASSERT_NE(creature, nullptr);
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(world.FindObjectsOfType<kit::Joystick>().size(), 2u);
  ASSERT_NE(creature->moveJoystick.Get(), nullptr);
  ASSERT_NE(rig->lookJoystick.Get(), nullptr);

  auto& input = world.GetSystem<engine::InputSystem>();
  input.SetAxis("Move", {0, 1});
  input.SetAxis("Look", {0.5f, 0});
  engine::Vec3 start = creature->GetTransform().Position();
  // 400 frames of 0.02 s make 8 s, with both axes set just once beforehand.
  for (int i = 0; i < 50 * 8; ++i) world.RunFrame(0.02);
  EXPECT_TRUE(creature->IsFlying());
  engine::Vec3 end = creature->GetTransform().Position();
  // This is the straight-line distance from start to end, not the length of the path flown.
  EXPECT_GT(glm::length(end - start), 1.0f);
  // Still inside the room's walls.
  EXPECT_LT(std::abs(end.x), 6.0f);
  EXPECT_LT(std::abs(end.z), 6.0f);
  EXPECT_GT(end.y, 0.0f);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.lines.back().text;
}
