#pragma once

#include "engine/core/World.h"
#include "support/LogCapture.h"

namespace testing_support {

// A world that keeps its log off the terminal (tests read it through a LogCapture).
inline engine::World QuietWorld(engine::WorldOptions options = {}) {
  options.echoLogToStderr = false;
  return engine::World(options);
}

inline void RunFrames(engine::World& world, int frames, double frameTime = 0.02) {
  for (int i = 0; i < frames; ++i) world.RunFrame(frameTime);
}

// Frames of `frameTime` until at least `seconds` have been driven.
inline void RunSeconds(engine::World& world, double seconds, double frameTime = 0.02) {
  for (double t = 0; t < seconds; t += frameTime) world.RunFrame(frameTime);
}

// A quiet world whose log lines are recorded, for tests that build a scene in code.
class TestWorld {
 public:
  engine::World world = QuietWorld();
  LogCapture log{world.GetLog()};

  void Run(double seconds, double frameTime = 0.02) { RunSeconds(world, seconds, frameTime); }
};

}  // namespace testing_support
