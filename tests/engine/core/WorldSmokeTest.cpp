/*
 * Smoke test: a new world can step one frame, and an object made in it stays active.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

TEST(WorldSmoke, CreatesAndRuns) {
  engine::World world;
  auto* o = world.CreateObject("a");
  world.RunFrame(0.016);
  EXPECT_TRUE(o->ActiveInHierarchy());
}
