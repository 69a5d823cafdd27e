#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks a place in the level; it has no behaviour of its own.
class Waypoint : public engine::Component {
  SKEETER_TYPE(Waypoint, engine::Component)
};

}  // namespace game
