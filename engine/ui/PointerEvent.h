#pragma once

#include "engine/core/Math.h"

namespace engine {

// One pointer (a finger or the mouse) as the UI sees it; positions in screen pixels from the
// bottom-left corner.
struct PointerEvent {
  int pointerId = 0;
  Vec2 position{0};
  Vec2 pressPosition{0};  // where it went down
  Vec2 delta{0};          // since its previous event
};

}  // namespace engine
