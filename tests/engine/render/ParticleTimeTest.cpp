/*
 * Runs the same particle effect with game time stopped, once on scaled and once on unscaled time,
 * and expects movement just in the second case.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "support/TestWorld.h"

using engine::ParticleSystem;
using testing_support::QuietWorld;

TEST(ParticleTime, OnlyRealTimeEffectsRunWhileTheGameIsPaused) {
  struct Case {
    bool unscaled;
    bool expectMoving;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    engine::World world = QuietWorld();
    auto* effect = world.CreateObject("confetti")->AddComponent<ParticleSystem>();
    effect->useUnscaledTime = c.unscaled;
    effect->rateOverTime = 50;
    world.GetTime().SetTimeScale(0);  // a result panel is up
    // Ten frames of 0.02 s make 0.2 s of real time, well past the 0.1 checked below.
    testing_support::RunFrames(world, 10, 0.02);
    EXPECT_EQ(effect->Time() > 0.1f, c.expectMoving) << c.unscaled;
    EXPECT_EQ(effect->ParticleCount() > 0, c.expectMoving) << c.unscaled;
  }
}
