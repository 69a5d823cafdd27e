#pragma once

#include "engine/core/Math.h"

namespace app {

// The vertex of everything drawn flat with a texture and a colour: lines, particles and UI.
struct SpriteVertex {
  engine::Vec3 position{0};
  engine::Vec2 uv{0};
  engine::Vec4 color{1};
};

}  // namespace app
