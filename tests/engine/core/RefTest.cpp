/*
 * Checks that a Ref reaches a live object, and that dereferencing it once the object is destroyed,
 * or when never set, dies with a message.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

using engine::Ref;
using engine::World;

TEST(RefDeathTest, DereferencingAnAbsentTargetStopsWithAMessage) {
  World world(engine::WorldOptions{.echoLogToStderr = false});
  auto* o = world.CreateObject("gone");
  Ref<engine::GameObject> ref(o);
  EXPECT_EQ((*ref).Name(), "gone");
  world.Destroy(o);
  world.RunFrame(0.0);
  EXPECT_DEATH((void)(*ref).Name(), "absent or destroyed");
  Ref<engine::GameObject> never;
  EXPECT_DEATH((void)(*never).Name(), "absent or destroyed");
}
