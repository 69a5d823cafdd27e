#pragma once

#include "engine/core/Math.h"

namespace engine {

// The size of the screen (or window) in pixels. Screen coordinates everywhere in the engine
// are pixels from the bottom-left corner, x to the right and y up.
struct Screen {
  int width = 1280;
  int height = 720;

  Vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  float Aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

}  // namespace engine
